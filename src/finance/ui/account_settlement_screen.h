#pragma once

#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/search_query.h"
#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "pos/account_adjustment.h"
#include "pos/discount_mode.h"

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QSpinBox;
class QStatusBar;
class QTableView;

namespace forms {
class FrozenColumns;
class ScreenCatalog;
} // namespace forms

namespace finance {

// The sums of the rows a list shows ("Somar Tudo").
struct AccountSums {
    core::Money charged; // VLCOBRADO
    core::Money paid;    // VLPG
    core::Money due;     // SLDDEV
};

// What a settlement screen lists: its table's columns, the grid and the
// details panel, and the statements of its context menu.
struct AccountSettlementTable {
    pos::AccountKind kind;
    QString table;       // CAR, CAP
    QString key;         // CODCAR, CODCAP
    QString state;       // SITCAR, SITCAP
    QString instalment;  // NRPARC, NRPARCATU
    QString instalments; // QTDPARC, TOTPARC
    QString party;       // CODCLI, CODFORN
    QList<data::GridColumn> grid;
    // The details panel: caption and the column it shows ("" for the instalment "n de m").
    QList<std::pair<QString, QString>> details;
    QString payCaption;    // the button that opens the payment dialog
    QString payName;       // its object name
    QString adjustCaption; // the discount and surcharge button
    std::function<data::SearchStatement(qint64 key)> one;
    std::function<data::SearchStatement(const QString& document, const QVariant& party)> instalmentsOf;
    std::function<AccountSums(data::Connection&, const data::SearchStatement&)> sums;
};

struct AccountSettlementServices {
    forms::ScreenServices services;
    forms::ScreenCatalog& screens;           // the discount dialog
    std::unique_ptr<data::Dataset> accounts; // of the table
    // The search opened to choose what the list shows; nothing when the user
    // left it without choosing.
    std::function<std::optional<data::SearchStatement>(QWidget* parent)> find;
    // The payment receipt over the rows listed.
    std::function<void(data::Dataset& rows, QWidget* parent)> printReceipt;
    std::function<QDate()> today;
};

// A settlement screen: the accounts found, with the current one's details,
// the sums of the list and of the selection, the due-date status, and the
// payment, "Desc./Acrés." and "Imprimir" over the rows selected or listed.
class AccountSettlementScreen : public forms::ScreenShell, public pos::DiscountCaller {
    Q_OBJECT
public:
    ~AccountSettlementScreen() override;

    data::Dataset& accounts() const { return *m_context.accounts; }
    QTableView* grid() const { return m_grid; }
    // Shows the rows a statement lists and sums them ("Somar Tudo").
    void showRows(const data::SearchStatement& rows);

    std::unique_ptr<pos::DiscountMode> discountMode() override;

protected:
    AccountSettlementScreen(AccountSettlementTable table, AccountSettlementServices context, QWidget* parent);

    // The payment asked for over the selected rows (in selection order; at
    // least one).
    virtual void pay(const QList<int>& rows) = 0;
    // Once the details show the current row (-1: none).
    virtual void detailsShown(int) {}

    const AccountSettlementTable& table() const { return m_table; }
    bool closed(int row) const;
    QList<qint64> keysOf(const QList<int>& rows) const;
    // Reads the rows again after a payment.
    void reload();
    void showSelectionTotal(core::Money total);

private:
    void find();
    void sumAll();
    void payChosen();
    void adjust();
    void print();
    void selectionChanged();
    void showDetails();
    void instalmentsOfThisAccount();
    void onlyThisInstalment();
    // The selected rows, in the order they were selected; refuses an empty
    // list or selection with the texts both buttons share.
    QList<int> requireSelection();

    AccountSettlementTable m_table;
    AccountSettlementServices m_context;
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
