#pragma once

#include "forms/register_screen.h"

#include <QDate>

#include <functional>
#include <optional>

class QPushButton;
class QStatusBar;

namespace stock {

class StockAdjustment;

// "AJUSTE DE ESTOQUE": manual stock movements of one product at a time,
// each an AJESTQ row recorded with the change of the product's stock
// through the stock adjustment (they are never changed or deleted here).
// The product comes from the product search; the status bar shows the hint
// of the field that has the focus.
class TFAjusEstq final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // adjustments: a dataset of AJESTQ, owned by the screen.
    TFAjusEstq(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> adjustments,
               StockAdjustment& operation, std::function<QDate()> today, QWidget* parent = nullptr);

    QStatusBar* statusBar() const { return m_status; }

protected:
    void rowStarted() override;
    std::optional<Refusal> validateRow() override;
    void writeRow() override;
    void controlsUpdated() override;

private:
    void findProduct();

    StockAdjustment& m_operation;
    std::function<QDate()> m_today;
    std::optional<qint64> m_key; // drawn by an attempt that failed
    QPushButton* m_findProduct;
    QStatusBar* m_status;
};

} // namespace stock
