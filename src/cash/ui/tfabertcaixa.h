#pragma once

#include "forms/screen_shell.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace cash {

class ShiftOpening;
struct OpenShift;

// The opening of a shift ("ABERTURA DO CAIXA"): today's date, the last
// closing's balance, and the opening balance (proposed from it) the user
// confirms. Confirmed, the shift is open, the details are shown and the
// opening report is presented; closed any other way, nothing is opened.
class TFAbertCaixa final : public forms::ScreenShell {
    Q_OBJECT
public:
    // Presents the opening report of the shift just opened.
    using ReportPresenter = std::function<void(const OpenShift&)>;

    TFAbertCaixa(platform::MessageService& messages, ShiftOpening& opening, ReportPresenter presentReport,
                 QWidget* parent = nullptr);

    QLineEdit* openingDate() const { return m_date; }
    QLineEdit* openingTime() const { return m_time; }
    QLineEdit* lastClosing() const { return m_lastClosing; }
    QLineEdit* balance() const { return m_balance; }
    QPushButton* confirmButton() const { return m_confirm; }

protected:
    void showEvent(class QShowEvent* event) override;

private:
    void confirm();

    ShiftOpening& m_opening;
    ReportPresenter m_presentReport;
    QLineEdit* m_date;
    QLineEdit* m_time;
    QLineEdit* m_lastClosing;
    QLineEdit* m_balance;
    QPushButton* m_confirm;
};

} // namespace cash
