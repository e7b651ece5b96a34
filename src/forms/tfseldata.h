#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QCalendarWidget;

namespace forms {

// "Selecione uma Data": a month calendar that opens on today. Every day the
// user picks is handed at once to the opener (which writes it where it
// belongs); the picker stays open, so the last pick stands. Esc closes it.
class TFSelData final : public QDialog {
    Q_OBJECT
public:
    using Picked = std::function<void(const QDate&)>;

    TFSelData(Picked picked, std::function<QDate()> today, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Picked m_picked;
    std::function<QDate()> m_today;
    QCalendarWidget* m_calendar;
};

} // namespace forms
