#pragma once

#include "data/dataset.h"
#include "data/search_query.h"
#include "finance/ui/tffechacontas.h"
#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "pos/discount_mode.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QSpinBox;
class QStatusBar;
class QTableView;

namespace data {
class DatasetModel;
}
namespace forms {
class FrozenColumns;
class ScreenCatalog;
} // namespace forms

namespace finance {

struct SettlementScreenContext {
    forms::ScreenServices services;
    forms::ScreenCatalog& screens;              // the discount dialog
    std::unique_ptr<data::Dataset> receivables; // CAR
    // The receivables search opened to choose what the list shows; nothing
    // when the user left it without choosing.
    std::function<std::optional<data::SearchStatement>(QWidget* parent)> findReceivables;
    // The payment dialog over the proposal; true when it paid.
    std::function<bool(const SettlementProposal& proposal, QWidget* parent)> pay;
    // The items of the sale a receivable came from.
    std::function<void(const QString& sale, const QString& customer, QWidget* parent)> showSale;
    // The settlement receipt over the rows listed.
    std::function<void(data::Dataset& rows, QWidget* parent)> printReceipt;
    std::function<QDate()> today;
};

// "FECHAMENTO DE CONTAS A RECEBER": the receivables found, with the current
// one's details, the sums of the list and of the selection, the due-date
// status, and "Receber Pgto", "Desc/Acrésc." and "Imprimir" over the rows
// selected or listed.
class TFBxCAR final : public forms::ScreenShell, public pos::DiscountCaller {
    Q_OBJECT
public:
    explicit TFBxCAR(SettlementScreenContext context, QWidget* parent = nullptr);
    ~TFBxCAR() override;

    data::Dataset& receivables() const { return *m_context.receivables; }
    QTableView* grid() const { return m_grid; }
    // Shows the rows a statement lists and sums them ("Somar Tudo").
    void showRows(const data::SearchStatement& rows);

    std::unique_ptr<pos::DiscountMode> discountMode() override;

private:
    void find();
    void sumAll();
    void receive();
    void adjust();
    void print();
    void selectionChanged();
    void showDetails();
    void instalmentsOfThisAccount();
    void onlyThisInstalment();
    void reload();
    // The selected rows, in the order they were selected; refuses an empty
    // list or selection with the texts both buttons share.
    QList<int> requireSelection();
    QList<qint64> selectedKeys();

    SettlementScreenContext m_context;
    std::optional<data::SearchStatement> m_rows;

    QTableView* m_grid;
    data::DatasetModel* m_model;
    std::unique_ptr<forms::FrozenColumns> m_frozen;
    QSpinBox* m_fixed;
    QList<QLabel*> m_details;
    QStatusBar* m_status;
    QLabel* m_panels[4];
};

} // namespace finance
