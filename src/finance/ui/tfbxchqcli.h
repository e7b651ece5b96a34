#pragma once

#include "data/dataset.h"
#include "data/search_query.h"
#include "finance/cheque_settlement.h"
#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "pos/sale_payment.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace data {
class DatasetModel;
}
namespace forms {
class FrozenColumns;
class RecordNavigator;
} // namespace forms

namespace finance {

// What the cheque search hands back to the settlement: the rows it listed
// and the cheque chosen among them.
struct FoundCheques {
    data::SearchStatement rows;
    QVariant chosen; // COD_CHQ
};

struct ChequeSettlementContext {
    forms::ScreenServices services;
    std::unique_ptr<data::Dataset> cheques; // CHQCLI
    std::function<void(const ChequeSettlementOrder& order)> settle;
    // The bank accounts a cheque may be deposited into.
    std::function<QList<pos::BankAccount>()> bankAccounts;
    // The cheque search; nothing when it was left without choosing.
    std::function<std::optional<FoundCheques>(QWidget* parent)> find;
    // ppRCHQCLI over the rows shown.
    std::function<void(data::Dataset& rows, QWidget* parent)> print;
};

// "BAIXA DE CHEQUES RECEBIDOS": the cheques, the current one's details, and
// "Dar baixa" into the till ("No Caixa") or to the bank account chosen in
// the list ("Em Conta Bancária"), of the cheques selected (the current one
// when no other is), all at once; then the grid moves to the next cheque.
class TFBxCHQCLI final : public forms::ScreenShell {
    Q_OBJECT
public:
    explicit TFBxCHQCLI(ChequeSettlementContext context, QWidget* parent = nullptr);
    ~TFBxCHQCLI() override;

    data::Dataset& cheques() const { return *m_context.cheques; }
    QTableView* grid() const { return m_grid; }
    QComboBox* accountList() const { return m_accounts; }

private:
    void find();
    void settle();
    void print();
    void showDetails();
    void targetChosen();
    // The selected rows in order, or the current one.
    QList<int> chosenRows() const;

    ChequeSettlementContext m_context;
    QList<pos::BankAccount> m_bankAccounts;
    QTableView* m_grid;
    data::DatasetModel* m_model;
    std::unique_ptr<forms::FrozenColumns> m_frozen;
    QSpinBox* m_fixed;
    QList<std::pair<QString, QLabel*>> m_details; // column, its value
    QRadioButton* m_toCash;
    QRadioButton* m_toBank;
    QComboBox* m_accounts;
    forms::RecordNavigator* m_navigator;
};

} // namespace finance
