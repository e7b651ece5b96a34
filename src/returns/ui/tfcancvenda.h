#pragma once

#include "data/dataset.h"
#include "data/search_query.h"
#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "returns/sale_cancellation.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;

namespace data {
class DatasetModel;
}

namespace returns {

struct CancellationScreenContext {
    forms::ScreenServices services;
    SaleCancellation& cancellation;
    std::unique_ptr<data::Dataset> sales;       // VENDAS
    std::unique_ptr<data::Dataset> receivables; // CAR
    std::function<QDate()> today;
    // Opens the confirmation for a sale that may be cancelled; true when it
    // was cancelled there.
    std::function<bool(const RefundPresets& presets, const CancellationOrder& order, QWidget* parent)> confirm;
};

// "CANCELAMENTO DE VENDAS (BETA)": finds recorded sales by number, shift or
// date, shows one sale (its payment, totals, items and receivables, the
// cancelled rows struck through) and cancels it through the confirmation
// screen.
class TFCancVenda final : public forms::ScreenShell {
    Q_OBJECT
public:
    explicit TFCancVenda(CancellationScreenContext context, QWidget* parent = nullptr);
    ~TFCancVenda() override;

    data::Dataset& sales() const { return *m_context.sales; }
    data::Dataset& receivables() const { return *m_context.receivables; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fieldChosen(int position);
    void search();
    void showAll();
    void showOnlyThisSale();
    void cancelSale();
    void runSearch(const data::SearchStatement& statement);
    void showSale(qint32 number);
    void clearSale();
    void showReceivable();
    void setReceivablesShown(bool shown);

    CancellationScreenContext m_context;
    std::optional<SaleForCancellation> m_sale;

    QComboBox* m_field;
    QLabel* m_valueLabel;
    QLineEdit* m_value;
    QLabel* m_fromLabel;
    QLineEdit* m_from;
    QLabel* m_toLabel;
    QLineEdit* m_to;
    QPushButton* m_cancel;
    QPushButton* m_onlyThis;

    QLabel* m_number;
    QLabel* m_date;
    QLabel* m_shift;
    QLabel* m_cash;
    QLabel* m_credit;
    QLabel* m_debit;
    QLabel* m_pix;
    QLabel* m_creditCard;
    QLabel* m_cancelShift;
    QLabel* m_cancelDate;
    QLabel* m_charged;
    QLabel* m_exchanged;
    QLabel* m_cancellable;

    QTableView* m_items;
    data::DatasetModel* m_itemModel;
    QLabel* m_footers;

    QToolButton* m_receivablesToggle;
    QFrame* m_receivablesBox;
    QLabel* m_receivableDate;
    QLabel* m_receivableShift;
    QLabel* m_receivableDocument;
    QLabel* m_receivableCustomer;
    QLabel* m_receivablesCharged;
    QLabel* m_receivablesPaid;
    QLabel* m_receivablesDue;
    QTableView* m_receivableGrid;
    data::DatasetModel* m_receivableModel;

    QStatusBar* m_status;
    QLabel* m_count;
};

} // namespace returns
