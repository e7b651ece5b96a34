/*
 * Collects the card part of a sale. The card operator is looked up as it is typed, from the server
 * or from the terminal's local copy, and is chosen from a match grid or by leaving the field. A
 * debit operator then needs a bank account, found the same way. One grid shows either list, and
 * m_listing records which list it holds. generate turns the base screen's terms into a plan, a
 * single entry due today for debit, and confirmPlan packs operator, card number, authorisation,
 * plan and account into the outcome that ask returns after the modal run.
 */
#include "pos/ui/tfcadparccartao.h"

#include "data/connection.h"
#include "forms/screen_shell.h"
#include "platform/operation_error.h"
#include "pos/card_lookup.h"
#include "pos/receipt_payment_lines.h"
#include "pos/sale_databases.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pos {

using platform::MessageIcon;

namespace {

// Read-only boxes also lose keyboard focus, so tabbing skips the bank and agency fields, which
// only a chosen account fills.
QLineEdit* textBox(const char* name, bool readOnly = false)
{
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(readOnly);
    if (readOnly)
        box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// The warning that generate throws when the operator or the account is missing.
platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

} // namespace

TFCadParcCartao::TFCadParcCartao(const forms::ScreenServices& services, SaleDatabases& databases, Clock clock,
                                 PlanRequest request, QWidget* parent)
    : InstalmentScreen(services, std::move(clock), std::move(request), parent), m_databases(databases)
{
    setObjectName(QStringLiteral("FCadParcCartao"));
    setTitle(QStringLiteral("PAGAMENTO CARTÃO"));

    m_operatorName = textBox("edNMBANDEIRA");
    // Clears any minimum width makeButton may have set, so the "..." button can stay narrow beside
    // the field.
    auto* operators = makeButton(QStringLiteral("..."), "btListaBandeira");
    operators->setMinimumWidth(0);
    m_cardNumber = textBox("edNrCartao");
    m_authorisation = textBox("edAutorizacao");
    m_accountNumber = textBox("edNrConta");
    auto* accounts = makeButton(QStringLiteral("..."), "btListaConta");
    accounts->setMinimumWidth(0);
    m_bank = textBox("edBanco", true);
    m_agency = textBox("edAgencia", true);
    // Rows 0 to 3 hold the operator, the card number and authorisation, the account, and the
    // read-only bank and agency; row 4 spans the match grid across all five columns.
    QGridLayout* grid = ownFields();
    grid->addWidget(new QLabel(QStringLiteral("Bandeira")), 0, 0);
    grid->addWidget(m_operatorName, 0, 1, 1, 3);
    grid->addWidget(operators, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Nº do Cartão")), 1, 0);
    grid->addWidget(m_cardNumber, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Autorização/Operação")), 1, 2);
    grid->addWidget(m_authorisation, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Nº da Conta")), 2, 0);
    grid->addWidget(m_accountNumber, 2, 1);
    grid->addWidget(accounts, 2, 4);
    grid->addWidget(new QLabel(QStringLiteral("Banco")), 3, 0);
    grid->addWidget(m_bank, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Agência")), 3, 2);
    grid->addWidget(m_agency, 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Two columns serve both lists; showList sets the headers and rows for whichever list is
    // shown.
    m_matches = new QTableWidget(0, 2);
    m_matches->setObjectName(QStringLiteral("grdLista"));
    m_matches->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_matches->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_matches->setSelectionMode(QAbstractItemView::SingleSelection);
    // With no focus of its own, the grid leaves the cursor in the field being typed; a row is
    // taken by double-click or by leaving the field while that row is current.
    m_matches->setFocusPolicy(Qt::NoFocus);
    m_matches->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_matches->verticalHeader()->setVisible(false);
    m_matches->setMinimumHeight(120);
    m_matches->setVisible(false);
    grid->addWidget(m_matches, 4, 0, 1, 5);
    m_accountList = accounts;
    // The account fields start disabled, and chooseOperator enables them only for a debit
    // operator.
    m_accountNumber->setEnabled(false);
    m_accountList->setEnabled(false);

    // textEdited fires only for the user's typing, not for setText in chooseOperator, so choosing
    // a match starts no new lookup.
    connect(m_operatorName, &QLineEdit::textEdited, this,
            [this](const QString& t) { run([this, t] { operatorEdited(t); }); });
    connect(m_operatorName, &QLineEdit::editingFinished, this, [this] { run([this] { operatorLeft(); }); });
    // The "..." button looks up with an empty text; which operators that returns is left to
    // CardLookup.
    connect(operators, &QPushButton::clicked, this, [this] { run([this] { operatorEdited({}); }); });
    connect(m_accountNumber, &QLineEdit::textEdited, this,
            [this](const QString& t) { run([this, t] { accountEdited(t); }); });
    connect(m_accountNumber, &QLineEdit::editingFinished, this, [this] { run([this] { accountLeft(); }); });
    connect(accounts, &QPushButton::clicked, this, [this] { run([this] { accountEdited({}); }); });
    connect(m_matches, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { run([this, row] { pickFromList(row); }); });
    m_operatorName->setFocus();
}

std::optional<PlanOutcome<CardPayment>> TFCadParcCartao::ask(const forms::ScreenServices& services,
                                                             SaleDatabases& databases, const Clock& clock,
                                                             const PlanRequest& request, QWidget* parent)
{
    // Runs the screen modally; the outcome is empty unless confirmPlan ran before it closed.
    TFCadParcCartao screen(services, databases, clock, request, parent);
    screen.exec();
    return screen.outcome();
}

void TFCadParcCartao::showList(Listing listing)
{
    // Remembered so that pickFromList and the *Left methods know whether the grid rows stand for
    // operators or accounts.
    m_listing = listing;
    // clearContents keeps the row count; setRowCount below resizes the grid for the list shown,
    // while None keeps the emptied rows and only hides the grid.
    m_matches->clearContents();
    if (listing == Listing::Operators) {
        m_matches->setHorizontalHeaderLabels({QStringLiteral("Bandeira"), QStringLiteral("Tipo")});
        m_matches->setRowCount(int(m_operators.size()));
        for (int r = 0; r < m_operators.size(); ++r) {
            m_matches->setItem(r, 0, new QTableWidgetItem(m_operators[r].name));
            m_matches->setItem(r, 1, new QTableWidgetItem(cardTypeText(m_operators[r].type)));
        }
    } else if (listing == Listing::Accounts) {
        m_matches->setHorizontalHeaderLabels({QStringLiteral("Nº da Conta"), QStringLiteral("Banco")});
        m_matches->setRowCount(int(m_accounts.size()));
        for (int r = 0; r < m_accounts.size(); ++r) {
            m_matches->setItem(r, 0, new QTableWidgetItem(m_accounts[r].number));
            m_matches->setItem(r, 1, new QTableWidgetItem(m_accounts[r].bank));
        }
    }
    // Preselecting row 0 means that leaving the field with several matches takes the first one
    // unless another row was made current.
    if (m_matches->rowCount() > 0)
        m_matches->selectRow(0);
    m_matches->setVisible(listing != Listing::None);
}

// Falls back to row 0 when no row is current; callers clamp the row to their list's size.
int TFCadParcCartao::currentRow() const { return m_matches->currentRow() >= 0 ? m_matches->currentRow() : 0; }

void TFCadParcCartao::pickFromList(int row)
{
    // The row is checked against the list the grid was filled from, which m_listing names.
    if (m_listing == Listing::Operators && row < m_operators.size())
        chooseOperator(m_operators[row]);
    else if (m_listing == Listing::Accounts && row < m_accounts.size())
        chooseAccount(m_accounts[row]);
}

// The operators and accounts come from the server, or from the terminal's copy
// of them while it cannot reach the server.
data::Connection& TFCadParcCartao::lookupSource()
{
    return m_databases.clientOffline() ? m_databases.local() : m_databases.connection(data::Role::Server);
}

void TFCadParcCartao::operatorEdited(const QString& text)
{
    // Each keystroke replaces the previous matches with a new lookup and shows them at once.
    m_operators = CardLookup(lookupSource()).operators(text);
    showList(Listing::Operators);
}

void TFCadParcCartao::operatorLeft()
{
    // An emptied name only hides the list; any operator chosen earlier stays in m_operator, which
    // generate checks against the empty field.
    if (m_operatorName->text().trimmed().isEmpty()) {
        showList(Listing::None);
        return;
    }
    // The chosen operator's name, unchanged and with no list open, needs no new lookup when focus
    // merely passes through.
    if (m_operator && m_operatorName->text() == m_operator->name && m_listing != Listing::Operators)
        return;
    // Without operator matches on show, the typed text is looked up here, so leaving the field
    // still resolves it.
    if (m_listing != Listing::Operators)
        operatorEdited(m_operatorName->text());
    // No match clears both the name and the choice before throwing, so a failed name never keeps
    // an earlier operator behind it.
    if (m_operators.isEmpty()) {
        showList(Listing::None);
        m_operatorName->clear();
        m_operator.reset();
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Bandeira não localizada!"));
    }
    // Takes the current row clamped to the last match: a current row of 5 with 3 matches gives
    // index 2.
    chooseOperator(m_operators[qMin(currentRow(), int(m_operators.size()) - 1)]);
}

void TFCadParcCartao::chooseOperator(const CardOperator& op)
{
    showList(Listing::None);
    m_operator = op;
    m_operatorName->setText(op.name);
    // The first due date comes from cardFirstDue, worked out from the operator and today's date.
    setFirstDue(cardFirstDue(op, today()));
    // Only CardType::Debit counts as debit; every other type is paid in instalments.
    const bool debit = op.type == CardType::Debit;
    m_accountNumber->setEnabled(debit);
    m_accountList->setEnabled(debit);
    // Switching to a non-debit operator drops any account chosen before, so none is kept with a
    // credit card.
    if (!debit) {
        m_account.reset();
        for (QLineEdit* e : {m_accountNumber, m_bank, m_agency})
            e->clear();
    }
    // Debit takes no instalment terms, and the generate button's caption says what it will do.
    setTermsEnabled(!debit);
    generateButton()->setText(debit ? QStringLiteral("Lançar em Conta") : QStringLiteral("Gerar Parcelas"));
}

void TFCadParcCartao::accountEdited(const QString& text)
{
    // Same pattern as operatorEdited: each keystroke replaces the account matches.
    m_accounts = CardLookup(lookupSource()).accounts(text);
    showList(Listing::Accounts);
}

void TFCadParcCartao::accountLeft()
{
    if (m_accountNumber->text().trimmed().isEmpty()) {
        showList(Listing::None);
        return;
    }
    // An unchanged chosen account with no list open needs no new lookup.
    if (m_account && m_accountNumber->text() == m_account->number && m_listing != Listing::Accounts)
        return;
    if (m_listing != Listing::Accounts)
        accountEdited(m_accountNumber->text());
    // No account matches: the account and its bank and agency are all cleared before the error is
    // thrown.
    if (m_accounts.isEmpty()) {
        showList(Listing::None);
        m_account.reset();
        for (QLineEdit* e : {m_accountNumber, m_bank, m_agency})
            e->clear();
        throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Conta bancária não localizada!"));
    }
    // Current row clamped to the last account, as for operators.
    chooseAccount(m_accounts[qMin(currentRow(), int(m_accounts.size()) - 1)]);
}

void TFCadParcCartao::chooseAccount(const BankAccount& account)
{
    showList(Listing::None);
    m_account = account;
    m_accountNumber->setText(account.number);
    m_bank->setText(account.bank);
    m_agency->setText(account.agency);
}

void TFCadParcCartao::generate()
{
    // Checks the field as well as m_operator, because emptying the field in operatorLeft keeps the
    // earlier choice.
    if (!m_operator || m_operatorName->text().trimmed().isEmpty())
        throw warning(QStringLiteral("Informe a bandeira!"));
    if (m_operator->type == CardType::Debit) {
        // The bank text is filled only by chooseAccount and cleared with the account, so an empty
        // bank also means no account.
        if (!m_account || m_bank->text().trimmed().isEmpty())
            throw warning(QStringLiteral("Informe a conta bancária!"));
        // Debit ignores the count and first due date from the terms: one entry, due today.
        PaymentPlan::Terms t = terms();
        t.count = 1;
        t.firstDue = today();
        // Booked into the account as one entry: nothing to correct.
        generated(PaymentPlan::generate(t), false);
        return;
    }
    // The credit plan is built before the customer question; answering No discards it.
    const PaymentPlan plan = PaymentPlan::generate(terms());
    // With no customer name and no pre-sale, the operator must confirm going on; No calls
    // leaveForCustomer and nothing is generated.
    if (request().customerName.trimmed().isEmpty() && !request().fromPreSale &&
        !messages().ask(MessageIcon::Question, QStringLiteral("Atenção"),
                        QStringLiteral("O Cliente não foi informado.\r\nDeseja prosseguir sem informar o cliente?"),
                        platform::DefaultButton::No)) {
        leaveForCustomer();
        return;
    }
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Parcelamento efetuado com sucesso!"));
    generated(plan);
}

void TFCadParcCartao::confirmPlan()
{
    // Dereferences m_operator and plan(), so it relies on generate having set both.
    CardPayment card{.cardOperator = *m_operator,
                     .cardNumber = m_cardNumber->text().trimmed(),
                     .authorisation = m_authorisation->text().trimmed(),
                     .plan = *plan(),
                     .account = std::nullopt};
    // The account travels with the payment only when the card itself reports debit.
    card.account = card.debit() ? m_account : std::nullopt;
    m_outcome = PlanOutcome<CardPayment>{card, receipt::cardPlanLines(card, request().kind, request().customerName)};
    // Once confirmed, these fields are disabled, so what is shown stays what m_outcome holds.
    for (QLineEdit* e : {m_operatorName, m_cardNumber, m_authorisation, m_accountNumber})
        e->setEnabled(false);
}

} // namespace pos
