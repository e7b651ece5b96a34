/*
 * Runs the last step of an exchange: the customer pays the difference in cash, on credit or by
 * card in instalments, and the screen records it once and then prints. The payment kind combo
 * picks one of three stacked pages, and each change of kind starts m_payment over. "Gerar
 * Parcelas" fills the plan through the context's instalment screens. "Ok" validates and calls the
 * desk's record(), then locks every input and appends the customer and instalment lines to the
 * receipt copy. After that, "Imprimir" can print as often as wanted and "Encerrar" offers the
 * return note and accepts the dialog.
 */
#include "returns/ui/tffinavendasnovo.h"

#include "core/ptbr.h"
#include "platform/message_service.h"
#include "platform/operation_error.h"
#include "pos/receipt_builder.h"
#include "pos/ui/money_box.h"
#include "returns/exchange_receipt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace returns {

namespace {

using core::Money;
using platform::MessageIcon;

// Builds an empty group box for the stacked pages and hands back its grid through grid, so the
// caller fills the page it has just added.
QWidget* page(const char* objectName, QGridLayout*& grid)
{
    auto* w = new QGroupBox;
    w->setObjectName(QString::fromLatin1(objectName));
    grid = new QGridLayout(w);
    return w;
}

// A money box for a value shown on a page, set to value and capped at 160 pixels wide.
QLineEdit* shown(const char* objectName, Money value)
{
    QLineEdit* box = pos::moneyBox(objectName, true);
    box->setMaximumWidth(160);
    pos::showMoney(box, value);
    return box;
}

// Shared form of the "Atenção" warnings that generatePlan() and record() throw.
platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

} // namespace

// m_charge is read from m_ctx.exchange, which is safe only because m_ctx is declared, and so
// built, before m_charge. m_receipt starts as a copy of the context's receipt, so lines added here
// never reach m_ctx.receipt.
TFFinaVendasNovo::TFFinaVendasNovo(ExchangeFinishingContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_ctx(std::move(context)), m_charge(m_ctx.exchange.charge()),
      m_receipt(m_ctx.receipt)
{
    setObjectName(QStringLiteral("FFinaVendasNovo"));
    setTitle(QStringLiteral("FINALIZAÇÃO DE VENDA"));

    auto* top = new QGridLayout;
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("cbFormaPgto"));
    // kind() casts the current index straight to ExchangePaymentKind, and kindChosen() shows the
    // page with the same index. The item order must therefore match the enum and the order in
    // which pages are added below.
    m_kind->addItems({QStringLiteral("0 - Dinheiro"), QStringLiteral("1 - À Prazo"), QStringLiteral("2 - Cartão")});
    top->addWidget(new QLabel(QStringLiteral("Nº da Venda:")), 0, 0);
    auto* number = new QLabel(QString::number(m_ctx.exchange.saleNumber()));
    number->setObjectName(QStringLiteral("lblNrVenda"));
    top->addWidget(number, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Emissão:")), 0, 2);
    top->addWidget(new QLabel(core::ptbr::date(m_ctx.clock().date())), 0, 3);
    auto* kindCaption = new QLabel(QStringLiteral("Forma de Pagamento:"));
    kindCaption->setBuddy(m_kind);
    top->addWidget(kindCaption, 1, 0);
    top->addWidget(m_kind, 1, 1);
    m_customerButton = new QPushButton(QStringLiteral("Cliente"));
    m_customerButton->setObjectName(QStringLiteral("btCliente"));
    m_customer = new QLabel;
    m_customer->setObjectName(QStringLiteral("lblCliente"));
    m_customer->setMinimumWidth(260);
    top->addWidget(m_customerButton, 1, 2);
    top->addWidget(m_customer, 1, 3);
    body()->addLayout(top);

    m_pages = new QStackedWidget;
    // grid is reassigned by every page() call, so each block below fills only the page just added.
    QGridLayout* grid = nullptr;
    m_pages->addWidget(page("pgAVista", grid));
    m_tendered = pos::moneyBox("edDinheiro");
    m_tendered->setMaximumWidth(160);
    m_change = shown("edTroco", {});
    auto* percent = shown("edPctDesc", m_charge.discountPercent);
    auto* discount = new QHBoxLayout;
    discount->addWidget(percent);
    discount->addWidget(new QLabel(QStringLiteral("%")));
    discount->addWidget(shown("edDesconto", m_charge.discount));
    auto* discountBox = new QWidget;
    discountBox->setLayout(discount);
    discount->setContentsMargins(0, 0, 0, 0);
    // Each caption is the buddy of its field, and its row number is its place in this list.
    const QList<std::pair<QString, QWidget*>> cashRows{
        {QStringLiteral("Valor da Venda..:"), shown("edValorVenda", m_charge.account)},
        {QStringLiteral("Desconto........:"), discountBox},
        {QStringLiteral("Total a pagar...:"), shown("edTotalPagar", m_charge.charged)},
        {QStringLiteral("Dinheiro........:"), m_tendered},
        {QStringLiteral("Troco...........:"), m_change}};
    for (int r = 0; r < cashRows.size(); ++r) {
        auto* caption = new QLabel(cashRows[r].first);
        caption->setBuddy(cashRows[r].second);
        grid->addWidget(caption, r, 0);
        grid->addWidget(cashRows[r].second, r, 1, Qt::AlignLeft);
    }
    grid->setColumnStretch(2, 1);
    // Row 0 is the credit page (stack index 1) and row 1 the card page (stack index 2).
    // generatePlan() relies on the same order when it picks m_planSummary[0] for credit and [1]
    // for card.
    const char* planPages[2][3] = {{"pgCrediario", "btGerarParcelasCred", "lblParcelasCred"},
                                   {"pgCartao", "btGerarParcelasCartao", "lblParcelasCartao"}};
    for (int p = 0; p < 2; ++p) {
        m_pages->addWidget(page(planPages[p][0], grid));
        QLineEdit* account = shown(p == 0 ? "edValorContaCred" : "edValorContaCartao", m_charge.charged);
        auto* caption = new QLabel(QStringLiteral("Valor da Conta"));
        caption->setBuddy(account);
        grid->addWidget(caption, 0, 0);
        grid->addWidget(account, 0, 1, Qt::AlignLeft);
        m_generate[p] = new QPushButton(QStringLiteral("Gerar Parcelas"));
        m_generate[p]->setObjectName(QString::fromLatin1(planPages[p][1]));
        grid->addWidget(m_generate[p], 1, 0);
        m_planSummary[p] = new QLabel;
        m_planSummary[p]->setObjectName(QString::fromLatin1(planPages[p][2]));
        grid->addWidget(m_planSummary[p], 1, 1, 1, 2);
        grid->setColumnStretch(2, 1);
        grid->setRowStretch(2, 1);
        // Both buttons call the same generatePlan(), which goes by the combo's kind, not by the
        // button pressed.
        connect(m_generate[p], &QPushButton::clicked, this, [this] { run([this] { generatePlan(); }); });
    }
    body()->addWidget(m_pages);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblStatus"));
    body()->addWidget(m_status);

    m_ok = addButton(QStringLiteral("Ok"), "btOk", [this] { record(); });
    m_print = addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { print(); });
    m_close = addButton(QStringLiteral("Encerrar"), "btEncerrar", [this] { close(); });

    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int index) { kindChosen(index); });
    connect(m_customerButton, &QPushButton::clicked, this, [this] { run([this] { chooseCustomer(); }); });
    // textEdited recomputes the change on every keystroke. editingFinished only checks the amount
    // once the field is left.
    connect(m_tendered, &QLineEdit::textEdited, this, [this] { tenderedEdited(); });
    connect(m_tendered, &QLineEdit::editingFinished, this, [this] { run([this] { tenderedLeft(); }); });
    // The combo already sits at index 0 when the signal is connected, so no change is emitted.
    // This call sets up the first page's enablement.
    kindChosen(0);
    m_kind->setFocus();
    resize(640, 360);
}

ExchangePaymentKind TFFinaVendasNovo::kind() const { return ExchangePaymentKind(m_kind->currentIndex()); }

// Any switch of kind drops the customer, plan, card data and tendered cash gathered so far. A plan
// made on one page never carries over to another.
void TFFinaVendasNovo::kindChosen(int index)
{
    m_pages->setCurrentIndex(index);
    m_payment = ExchangePayment{};
    m_payment.kind = kind();
    m_customer->clear();
    pos::showMoney(m_tendered, {});
    pos::showMoney(m_change, {});
    for (QLabel* l : m_planSummary)
        l->clear();
    const bool cash = kind() == ExchangePaymentKind::Cash;
    m_customerButton->setEnabled(!cash);
    m_tendered->setEnabled(cash);
    for (int p = 0; p < 2; ++p)
        m_generate[p]->setEnabled(!cash);
    m_ok->setEnabled(true);
    m_print->setEnabled(false);
    m_close->setEnabled(false);
}

// A new customer drops the plan, since the plan's request was built with the previous customer's
// code and name. If no search is set, or the search is closed with nothing chosen, everything
// stays as it was.
void TFFinaVendasNovo::chooseCustomer()
{
    if (!m_ctx.findCustomer)
        return;
    if (const std::optional<pos::SaleCustomer> c = m_ctx.findCustomer(this)) {
        m_payment.customer = *c;
        m_payment.plan.reset();
        m_customer->setText(QString::number(c->code) + QStringLiteral(" - ") + c->name);
        for (QLabel* l : m_planSummary)
            l->clear();
    }
}

// The change may go negative while typing. For example, 20,00 tendered against 50,00 charged shows
// -30,00 until enough is entered.
void TFFinaVendasNovo::tenderedEdited() { pos::showMoney(m_change, pos::moneyIn(m_tendered) - m_charge.charged); }

// When the field is left with less than the charge, both boxes are cleared and the error is thrown
// after the focus is put back. With nothing charged, 0 >= 0 passes. After recording, the check is
// skipped.
void TFFinaVendasNovo::tenderedLeft()
{
    if (m_recorded || pos::moneyIn(m_tendered) >= m_charge.charged)
        return;
    pos::showMoney(m_tendered, {});
    pos::showMoney(m_change, {});
    m_tendered->setFocus();
    throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                   QStringLiteral("Valor informado menor que valor cobrado!"));
}

void TFFinaVendasNovo::generatePlan()
{
    // Credit needs a customer. Card only asks, defaulting to No, and going on leaves the request
    // with whatever the unidentified customer holds.
    const bool credit = kind() == ExchangePaymentKind::Credit;
    if (credit && !m_payment.customer.identified()) {
        m_customerButton->setFocus();
        throw warning(QStringLiteral("Cliente não informado!"));
    }
    if (!credit && !m_payment.customer.identified() &&
        !messages().ask(MessageIcon::Warning, QStringLiteral("Atenção"),
                        QStringLiteral("O Cliente não foi informado.\r\nDeseja prosseguir sem informar o cliente?"),
                        platform::DefaultButton::No)) {
        m_customerButton->setFocus();
        return;
    }
    // The plan always covers the whole charged amount of this exchange.
    const pos::PlanRequest request{m_payment.customer.code, m_payment.customer.name, m_charge.charged,
                                   credit ? pos::PaymentKind::Credit : pos::PaymentKind::Card};
    const int p = credit ? 0 : 1;
    // A missing callback, or a screen closed with no outcome, returns without touching m_payment.
    // Any plan made earlier stays in place.
    if (credit) {
        if (!m_ctx.creditPlan)
            return;
        const auto outcome = m_ctx.creditPlan(this, request);
        if (!outcome)
            return;
        m_payment.plan = outcome->plan;
    } else {
        if (!m_ctx.cardPlan)
            return;
        const auto outcome = m_ctx.cardPlan(this, request);
        if (!outcome)
            return;
        // For card, the outcome carries the operator, card number and authorisation alongside the
        // plan.
        m_payment.plan = outcome->plan.plan;
        m_payment.cardOperator = outcome->plan.cardOperator;
        m_payment.cardNumber = outcome->plan.cardNumber;
        m_payment.operation = outcome->plan.authorisation;
    }
    // The summary goes to the page of the kind just planned, e.g. "3 parcela(s) de " followed by
    // the plan's valuesText().
    m_planSummary[p]->setText(
        QStringLiteral("%1 parcela(s) de %2").arg(m_payment.plan->count()).arg(m_payment.plan->valuesText()));
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Parcelamento efetuado com sucesso!"));
    m_ok->setFocus();
}

void TFFinaVendasNovo::record()
{
    // kind and tendered are read again at "Ok". For kinds other than cash, the tendered box was
    // zeroed by kindChosen() and stays disabled.
    m_payment.kind = kind();
    m_payment.tendered = pos::moneyIn(m_tendered);
    // Zero tendered is refused only when something is actually charged. An exchange with nothing
    // to pay can be recorded in cash with an empty box.
    if (m_payment.kind == ExchangePaymentKind::Cash && m_charge.charged > Money() && m_payment.tendered.isZero()) {
        m_tendered->setFocus();
        throw warning(QStringLiteral("Dinheiro não informado!"));
    }
    // Without a customer on credit, the search opens and the method returns without recording.
    // "Ok" has to be pressed again once a customer is set.
    if (m_payment.kind == ExchangePaymentKind::Credit && !m_payment.customer.identified()) {
        messages().show(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Informe o cliente!"));
        chooseCustomer();
        return;
    }
    m_status->setText(QStringLiteral("Aguarde..."));
    pos::RecordingOutcome outcome;
    // If record() throws, "Aguarde..." is cleared and the error passes on, with m_recorded still
    // false so "Ok" can be retried.
    try {
        outcome = m_ctx.desk.record(m_ctx.exchange, m_payment);
    } catch (...) {
        m_status->clear();
        throw;
    }
    m_recorded = true;
    m_status->setText(QStringLiteral("Concluído."));
    // Only credit and card receipts get a customer line, as "code-name" or "-" when unidentified,
    // plus the instalment lines.
    if (m_payment.kind != ExchangePaymentKind::Cash) {
        exchange_receipt::setCustomer(m_receipt, m_payment.customer.identified()
                                                     ? QString::number(m_payment.customer.code) + QLatin1Char('-') +
                                                           m_payment.customer.name
                                                     : QStringLiteral("-"));
        m_receipt += exchange_receipt::instalmentLines(m_payment);
    }
    // From here the screen is read-only: only "Imprimir" and "Encerrar" remain enabled.
    m_kind->setEnabled(false);
    m_customerButton->setEnabled(false);
    m_tendered->setEnabled(false);
    for (QPushButton* g : m_generate)
        g->setEnabled(false);
    m_ok->setEnabled(false);
    m_print->setEnabled(true);
    m_close->setEnabled(true);
    m_print->setFocus();
    // FoundRecorded means the desk found this exchange already recorded, and it is reported by
    // number rather than as a fresh success.
    if (outcome == pos::RecordingOutcome::FoundRecorded)
        messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("A troca nº %1 já estava gravada.").arg(m_ctx.exchange.number()));
    else if (m_payment.kind == ExchangePaymentKind::Cash)
        messages().show(MessageIcon::Information, QStringLiteral("Atenção"),
                        QStringLiteral("Troca finalizada com sucesso!"));
    else
        messages().show(MessageIcon::Information, QStringLiteral("Informação"), QStringLiteral("Venda finalizada"));
}

void TFFinaVendasNovo::print()
{
    if (!m_recorded)
        return;
    // The A4 model prints the sale note from m_payment and never touches m_receipt.
    if (m_ctx.receiptModel == pos::ReceiptModel::A4) {
        if (m_ctx.printSaleNote)
            m_ctx.printSaleNote(this, m_payment);
        return;
    }
    // The blank line and receipt message are appended only at the first text print. m_messageAdded
    // keeps a reprint from adding them again.
    if (!m_messageAdded) {
        m_receipt << QString() << pos::receipt::message(m_ctx.receiptMessage ? m_ctx.receiptMessage() : QString());
        m_messageAdded = true;
    }
    // The last argument is true only for cash with something charged.
    if (m_ctx.printText)
        m_ctx.printText(this, m_receipt, ExchangeDocument::Receipt,
                        m_payment.kind == ExchangePaymentKind::Cash && m_charge.charged > Money());
}

void TFFinaVendasNovo::close()
{
    if (!m_recorded)
        return;
    // The return note is offered with Yes as default. Either answer ends with accept(), and A4 or
    // text decides how the note is printed.
    if (messages().ask(MessageIcon::Question, QStringLiteral("Pergunta"),
                       QStringLiteral("Deseja imprimir também o Comprovante de Devolução?"),
                       platform::DefaultButton::Yes)) {
        if (m_ctx.receiptModel == pos::ReceiptModel::A4) {
            if (m_ctx.printReturnNote)
                m_ctx.printReturnNote(this);
        } else if (m_ctx.printText) {
            m_ctx.printText(this, m_ctx.returnNote, ExchangeDocument::ReturnNote, false);
        }
    }
    accept();
}

} // namespace returns
