/*
 * Finishes a sale. showEvent loads the subtotal and total from the sale in progress, along with
 * any pre-sale terms; the operator may apply or remove a discount, picks a customer and a payment
 * kind, and splits the total among cash, credit, card and PIX. confirm checks the payment and asks
 * once more. It then opens the credit and card instalment screens and the PIX charge, in that
 * order, puts the receipt back if any of them is abandoned, and records through the context's
 * record callback. Every change to m_draft goes out through pushReceipt, and after recording
 * Imprimir and Encerrar take over until closeSale finishes the sale.
 */
#include "pos/ui/tffinavenda.h"

#include "core/ptbr.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "forms/screen_catalog.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "pos/customer_lookup.h"
#include "pos/kept_receipt_draft.h"
#include "pos/pix_receiver.h"
#include "pos/receipt_builder.h"
#include "pos/receipt_model.h"
#include "pos/receipt_payment_lines.h"
#include "pos/recorded_receipt.h"
#include "pos/sale_databases.h"
#include "pos/sale_discount.h"
#include "pos/sale_in_progress.h"
#include "pos/ui/customer_picker.h"
#include "pos/ui/money_box.h"
#include "pos/ui/pix_charge_screen.h"
#include "pos/ui/tfcadparccartao.h"
#include "pos/ui/tfcadparcvenda.h"
#include "shop/receipt_message.h"
#include "users/user_groups.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pos {

using core::Money;
using platform::MessageIcon;

namespace {

// Background for the customer fields when the payment kind is not plain cash.
const QString LightYellow = QStringLiteral("background: rgb(252, 255, 187);");

platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

} // namespace

TFFinaVenda::TFFinaVenda(FinishingContext context, QWidget* parent)
    : ScreenShell(context.services.messages, parent), m_ctx(std::move(context)), m_draft(m_ctx.receipt)
{
    setObjectName(QStringLiteral("FFinaVenda"));
    setTitle(QStringLiteral("FINALIZAÇÃO DE VENDA"));

    // Hidden field that holds the tag setCaller writes.
    m_caller = new QLineEdit;
    m_caller->setObjectName(QStringLiteral("edQuemChamou"));
    m_caller->setVisible(false);
    body()->addWidget(m_caller);

    // The sale and its discount.
    auto* saleBox = new QGroupBox(QStringLiteral("VENDA"));
    auto* saleGrid = new QGridLayout(saleBox);
    m_number = new QLineEdit;
    m_number->setObjectName(QStringLiteral("edNRVENDA"));
    m_number->setReadOnly(true);
    m_number->setFocusPolicy(Qt::NoFocus);
    m_subtotalBox = moneyBox("ceSubTotal", true);
    m_percent = moneyBox("cePctDesc");
    m_value = moneyBox("ceVlDesc");
    m_removeDiscount = makeButton(QStringLiteral("F2"), "btRemoveDesc");
    m_removeDiscount->setToolTip(QStringLiteral("Remover o desconto"));
    // Disabled until showDiscount applies a discount.
    m_removeDiscount->setEnabled(false);
    m_totalBox = moneyBox("ceTotal", true);
    saleGrid->addWidget(new QLabel(QStringLiteral("Nº da Venda:")), 0, 0);
    saleGrid->addWidget(m_number, 0, 1);
    saleGrid->addWidget(new QLabel(QStringLiteral("Sub Total:")), 0, 2);
    saleGrid->addWidget(m_subtotalBox, 0, 3);
    saleGrid->addWidget(new QLabel(QStringLiteral("Desconto (%):")), 1, 0);
    saleGrid->addWidget(m_percent, 1, 1);
    saleGrid->addWidget(new QLabel(QStringLiteral("Desconto (R$):")), 1, 2);
    saleGrid->addWidget(m_value, 1, 3);
    saleGrid->addWidget(m_removeDiscount, 1, 4);
    saleGrid->addWidget(new QLabel(QStringLiteral("Total a Pagar:")), 2, 2);
    saleGrid->addWidget(m_totalBox, 2, 3);
    QFont bigger = m_totalBox->font();
    // The total to pay is shown 4 points larger, in bold.
    bigger.setPointSize(bigger.pointSize() + 4);
    bigger.setBold(true);
    m_totalBox->setFont(bigger);
    body()->addWidget(saleBox);

    // The customer.
    m_picker = new CustomerPicker(
        m_ctx.databases, [this](const std::function<void()>& action) { run(action); }, m_ctx.findCustomer,
        [this] {
            m_ctx.screens.open({QStringLiteral("TFCadCliente"), this});
        });
    body()->addWidget(m_picker);

    // The payment.
    auto* paymentBox = new QGroupBox(QStringLiteral("FORMA DE PAGAMENTO"));
    auto* paymentLayout = new QVBoxLayout(paymentBox);
    m_kinds = new QComboBox;
    m_kinds->setObjectName(QStringLiteral("cbFPgto"));
    // One entry per PaymentKind in enum order, so kind() can convert the combo index straight
    // back.
    for (int i = 0; i < PaymentKindCount; ++i)
        m_kinds->addItem(paymentKindEntry(PaymentKind(i)));
    // No kind starts chosen; the operator or a pre-sale picks one.
    m_kinds->setCurrentIndex(-1);
    paymentLayout->addWidget(m_kinds);

    // The panel stacks the split fields and the picker's match list, and listShown switches
    // between them.
    m_panel = new QStackedWidget;
    m_panel->setObjectName(QStringLiteral("pnlDados"));
    m_split = new QWidget;
    m_split->setObjectName(QStringLiteral("pnlPagamento"));
    auto* splitLayout = new QVBoxLayout(m_split);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    m_cash = moneyBox("ceVlDinheiro");
    m_credit = moneyBox("ceVlAPrazo");
    m_card = moneyBox("ceVlCartao");
    m_pix = moneyBox("ceVlPix");
    m_tendered = moneyBox("ceDINHEIRO");
    m_change = moneyBox("ceTROCO", true);
    auto* parts = new QGridLayout;
    // Builds a label tied to its box as buddy, caps the box at 200 pixels and returns the label,
    // so the cash rows can be gathered into a list.
    const auto row = [parts](int r, int column, const QString& caption, QLineEdit* box) {
        auto* label = new QLabel(caption);
        label->setBuddy(box);
        box->setMaximumWidth(200);
        parts->addWidget(label, r, column);
        parts->addWidget(box, r, column + 1);
        return label;
    };
    // The labels and boxes for cash, tendered money and change, shown or hidden together by
    // kindChosen.
    m_cashWidgets = {row(0, 0, QStringLiteral("À Vista........."), m_cash),      m_cash,
                     row(0, 3, QStringLiteral("Dinheiro........:"), m_tendered), m_tendered,
                     row(1, 3, QStringLiteral("Troco...........:"), m_change),   m_change};
    row(1, 0, QStringLiteral("A Prazo........."), m_credit);
    row(2, 0, QStringLiteral("Cartão.........."), m_card);
    row(3, 0, QStringLiteral("PIX............."), m_pix);
    parts->setColumnMinimumWidth(2, 40);
    parts->setColumnStretch(5, 1);
    splitLayout->addLayout(parts);
    splitLayout->addStretch();
    m_panel->addWidget(m_split);

    m_panel->addWidget(m_picker->list());
    connect(m_picker, &CustomerPicker::listShown, this, [this](bool shown) {
        m_panel->setCurrentWidget(shown ? static_cast<QWidget*>(m_picker->list()) : m_split);
    });
    paymentLayout->addWidget(m_panel);
    body()->addWidget(paymentBox, 1);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setValue(0);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblStatus"));
    body()->addWidget(m_progress);
    body()->addWidget(m_status);

    m_ok = addButton(QStringLiteral("Ok"), "btIniciaFech", [this] { confirm(); });
    m_print = addButton(QStringLiteral("Imprimir"), "btPrint", [this] { print(); });
    m_close = addButton(QStringLiteral("Encerrar"), "BitBtn4", [this] { closeSale(); });
    // Print and close stay disabled until confirm has recorded the sale.
    m_print->setEnabled(false);
    m_close->setEnabled(false);

    connect(m_kinds, &QComboBox::currentIndexChanged, this, [this] { run([this] { kindChosen(); }); });
    connect(m_cash, &QLineEdit::editingFinished, this, [this] { run([this] { splitLeft(SplitPart::Cash); }); });
    connect(m_credit, &QLineEdit::editingFinished, this, [this] { run([this] { splitLeft(SplitPart::Credit); }); });
    connect(m_card, &QLineEdit::editingFinished, this, [this] { run([this] { splitLeft(SplitPart::Card); }); });
    connect(m_pix, &QLineEdit::editingFinished, this, [this] { run([this] { splitLeft(SplitPart::Pix); }); });
    // textEdited fires only on typing, so showMoney setting the box never loops back here; the
    // change is updated live, without run.
    connect(m_tendered, &QLineEdit::textEdited, this, [this] { tenderedEdited(); });
    connect(m_tendered, &QLineEdit::editingFinished, this, [this] { run([this] { tenderedLeft(); }); });
    connect(m_percent, &QLineEdit::editingFinished, this, [this] { run([this] { percentageLeft(); }); });
    connect(m_value, &QLineEdit::editingFinished, this, [this] { run([this] { valueLeft(); }); });
    connect(m_removeDiscount, &QPushButton::clicked, this, [this] { run([this] { removeDiscount(); }); });
    // The screen filters its own key presses to catch F2 (see eventFilter).
    installEventFilter(this);

    // Tab order: customer code and name, discount % and R$, payment kind, the four parts, tendered
    // money, then Ok.
    setTabOrder(m_picker->codeBox(), m_picker->nameBox());
    setTabOrder(m_picker->nameBox(), m_percent);
    setTabOrder(m_percent, m_value);
    setTabOrder(m_value, m_kinds);
    setTabOrder(m_kinds, m_cash);
    setTabOrder(m_cash, m_credit);
    setTabOrder(m_credit, m_card);
    setTabOrder(m_card, m_pix);
    setTabOrder(m_pix, m_tendered);
    setTabOrder(m_tendered, m_ok);
    resize(720, 640);
}

TFFinaVenda::~TFFinaVenda()
{
    // The dialog's own destructor hides it, and a field losing focus then
    // would finish its edit on this half-destroyed screen.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        field->disconnect(this);
        field->disconnect(m_picker);
    }
}

void TFFinaVenda::setCaller(const QString& tag) { m_caller->setText(tag); }

void TFFinaVenda::showEvent(QShowEvent* event)
{
    ScreenShell::showEvent(event);
    // Only the program's own show reloads the sale; a restore by the window system keeps what is
    // on screen.
    if (event->spontaneous())
        return;
    run([this] {
        // Totals are read again on each show, so a reopened screen starts from the sale as it
        // stands, with both discount fields at zero.
        m_subtotal = m_ctx.sale.subtotal();
        m_total = m_ctx.sale.total();
        m_number->setText(QString::number(m_ctx.sale.number()));
        showMoney(m_subtotalBox, m_subtotal);
        showMoney(m_totalBox, m_total);
        m_picker->setTotal(m_total);
        showMoney(m_percent, {});
        showMoney(m_value, {});
        m_percent->setEnabled(true);
        // resetPayment splits m_total, so it must come after the total is set above.
        resetPayment();
        // The receipt model decides, in print and closeSale, whether printing waits for the sale
        // to close (A4).
        m_receiptModel = readReceiptModel(m_ctx.root);
        const std::optional<SaleInProgress::PreSaleTerms> terms = m_ctx.sale.preSale();
        // m_fromPreSale goes into each PlanRequest, so the card screen skips its question about a
        // missing customer.
        m_fromPreSale = terms.has_value();
        if (terms)
            presetFromPreSale(*terms);
    });
    m_picker->codeBox()->setFocus();
}

// The payment kind and customer of the pre-sale the sale came from; the
// tendered cash follows the kind.
void TFFinaVenda::presetFromPreSale(const SaleInProgress::PreSaleTerms& terms)
{
    // Changing the index fires currentIndexChanged, so kindChosen sets up the split fields for the
    // pre-sale's kind.
    if (const std::optional<PaymentKind> k = paymentKindFromText(terms.paymentKind))
        m_kinds->setCurrentIndex(int(*k));
    if (terms.customerCode > 0) {
        const QString code = QString::number(terms.customerCode);
        // The pre-sale's customer is looked up by code in the products database and handed to the
        // picker with the typed code and name.
        m_picker->setTyped(code, terms.customerName, CustomerLookup(m_ctx.databases.products()).byCode(code));
    }
}

bool TFFinaVenda::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // F2 on the screen removes the discount only while the button is enabled; the key is
        // consumed either way.
        if (key == Qt::Key_F2 && watched == this) {
            if (m_removeDiscount->isEnabled())
                run([this] { removeDiscount(); });
            return true;
        }
    }
    return ScreenShell::eventFilter(watched, event);
}

void TFFinaVenda::reject()
{
    // A disabled Ok means the sale is already recorded, so closing is refused until Encerrar is
    // pressed.
    if (!m_ok->isEnabled()) {
        messages().show(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Finalize a venda!"));
        return;
    }
    // Leaving with a discount removes it first; if the removal fails, the screen stays open.
    if (m_discounted && !run([this] { removeDiscount(); }))
        return;
    // Left without finishing: the receipt goes back to the items alone.
    m_draft.totals = ReceiptDraft::Totals::None;
    m_draft.customer.clear();
    m_draft.payments.clear();
    m_draft.plans.clear();
    pushReceipt();
    QDialog::reject();
}

std::optional<PaymentKind> TFFinaVenda::kind() const { return paymentKindFromIndex(m_kinds->currentIndex()); }

PaymentSplit TFFinaVenda::split() const
{
    return {moneyIn(m_cash), moneyIn(m_credit), moneyIn(m_card), moneyIn(m_pix)};
}

void TFFinaVenda::showSplit(const PaymentSplit& s)
{
    showMoney(m_cash, s.cash);
    showMoney(m_credit, s.credit);
    showMoney(m_card, s.card);
    showMoney(m_pix, s.pix);
}

// The split the chosen kind starts with; tendered cash and change back to 0.
void TFFinaVenda::resetPayment()
{
    const std::optional<PaymentKind> k = kind();
    // With no kind chosen, every part shows 0.
    showSplit(k ? initialSplit(*k, m_total) : PaymentSplit{});
    showMoney(m_tendered, {});
    showMoney(m_change, {});
}

void TFFinaVenda::kindChosen()
{
    const std::optional<PaymentKind> k = kind();
    if (!k)
        return;
    // Counts the parts the kind takes; with just one, the boxes become read-only, so the split
    // from initialSplit cannot be edited.
    const bool single = int(takesCash(*k)) + int(takesCredit(*k)) + int(takesCard(*k)) + int(takesPix(*k)) == 1;
    m_cash->setEnabled(takesCash(*k));
    m_credit->setEnabled(takesCredit(*k));
    m_card->setEnabled(takesCard(*k));
    m_pix->setEnabled(takesPix(*k));
    for (QLineEdit* part : {m_cash, m_credit, m_card, m_pix})
        part->setReadOnly(single);
    m_tendered->setEnabled(takesCash(*k));
    // Without cash the panel shows only the other parts.
    for (QWidget* w : m_cashWidgets)
        w->setVisible(takesCash(*k));
    // White for plain cash, light yellow for every other kind.
    const QString colour = *k == PaymentKind::Cash ? QStringLiteral("background: white;") : LightYellow;
    m_picker->setFieldStyle(colour);
    resetPayment();
    m_picker->setTotal(m_total);
}

void TFFinaVenda::splitLeft(SplitPart part)
{
    const std::optional<PaymentKind> k = kind();
    if (!k)
        return;
    // completeSplit rebalances the split from the part just left, and the change is worked out
    // again because the cash part may have moved.
    showSplit(completeSplit(*k, m_total, split(), part));
    tenderedEdited();
}

void TFFinaVenda::tenderedEdited()
{
    const Money tendered = moneyIn(m_tendered);
    // Change is tendered money minus the cash part, and 0 while nothing is tendered: 50,00
    // tendered against 42,30 cash gives 7,70.
    showMoney(m_change, tendered > Money() ? tendered - moneyIn(m_cash) : Money());
}

// Cash may be left untendered in a split payment; what is tendered covers
// the cash part.
void TFFinaVenda::tenderedLeft()
{
    typedMoney(m_tendered, QStringLiteral("Dinheiro"));
    tenderedEdited();
    // Negative change, as with 40,00 tendered against 42,30 cash (-2,30), clears both boxes, puts
    // the focus back and throws.
    if (!moneyIn(m_change).isNegative())
        return;
    showMoney(m_tendered, {});
    showMoney(m_change, {});
    m_tendered->setFocus();
    throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                   QStringLiteral("O dinheiro não pode ser inferior ao valor a vista!"));
}

void TFFinaVenda::percentageLeft()
{
    const Money percent = typedMoney(m_percent, QStringLiteral("Desconto (%)"));
    // A positive percentage applies a discount only while none is applied; changing it later needs
    // F2 first.
    if (percent > Money() && !m_discounted) {
        showDiscount(SaleDiscount(m_ctx.sale, m_ctx.databases.local()).byPercentage(percent));
        return;
    }
    // Once the Enter that left the percentage has moved the focus on by itself.
    if (!m_discounted)
        QMetaObject::invokeMethod(
            m_value, [this] { m_value->setFocus(); }, Qt::QueuedConnection);
}

void TFFinaVenda::valueLeft()
{
    const Money value = typedMoney(m_value, QStringLiteral("Desconto (R$)"));
    // As for the percentage, a value applies only while no discount is applied.
    if (value > Money() && !m_discounted)
        showDiscount(SaleDiscount(m_ctx.sale, m_ctx.databases.local()).byValue(value));
}

void TFFinaVenda::removeDiscount()
{
    // remove returns the figures without a discount, and showDiscount displays them but marks the
    // sale as discounted, so the two lines after it must undo that mark.
    const SaleDiscountPlan plan = SaleDiscount(m_ctx.sale, m_ctx.databases.local()).remove();
    showDiscount(plan);
    m_discounted = false;
    m_removeDiscount->setEnabled(false);
    m_percent->setFocus();
}

void TFFinaVenda::showDiscount(const SaleDiscountPlan& plan)
{
    // Marks the sale discounted and enables F2, then shows the plan's figures and puts them on the
    // receipt.
    m_discounted = true;
    m_removeDiscount->setEnabled(true);
    m_subtotal = plan.subtotal;
    m_total = plan.totalToPay;
    showMoney(m_subtotalBox, m_subtotal);
    showMoney(m_percent, plan.percent);
    showMoney(m_value, plan.value);
    showMoney(m_totalBox, m_total);
    m_picker->setTotal(m_total);
    // The receipt takes the sale's items again and shows its totals as a sale discount.
    m_draft.items = m_ctx.sale.items();
    m_draft.totals = ReceiptDraft::Totals::SaleDiscount;
    pushReceipt();
    // The total has changed, so any split typed before is discarded and built again from the new
    // total.
    resetPayment();
}

// The customer's credit as the sales database holds it now; over the limit,
// the operator may have it raised by an administrator.
bool TFFinaVenda::overCreditLimit(const CustomerCredit& customer)
{
    // Dereferences kind(), so it relies on confirm having checked that a kind is chosen.
    const PaymentKind k = *kind();
    const bool exceeded = exceedsCredit(customer, k, m_total, split());
    m_picker->markCredit(exceeded);
    if (!exceeded)
        return false;
    if (messages().ask(
            MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("Limite de crédito ultrapassado!\r\nDeseja alterar o limite para este cliente? \r\n"
                           "Será necessário digitar uma senha de Administrador!"),
            platform::DefaultButton::Yes)) {
        // An administrator goes straight to customer registration to change the limit; anyone else
        // first gets the authorisation login. Either way true is returned, so confirm stops and Ok
        // must be pressed again.
        const bool administrator = users::holdsEveryRight(m_ctx.services.session.userGroup());
        m_ctx.screens.open({administrator ? QStringLiteral("TFCadCliente") : QStringLiteral("TFLoginAutoriz"), this});
    }
    return true;
}

void TFFinaVenda::confirm()
{
    const std::optional<PaymentKind> k = kind();
    if (!k) {
        m_kinds->setFocus();
        throw warning(QStringLiteral("Você precisa selecionar uma forma de pagamento!"));
    }
    // typedMoney checks each enabled box, with its caption; disabled boxes are skipped.
    for (const auto& [box, caption] :
         {std::pair{m_cash, "À Vista"}, std::pair{m_credit, "A Prazo"}, std::pair{m_card, "Cartão"},
          std::pair{m_pix, "PIX"}, std::pair{m_tendered, "Dinheiro"}})
        if (box->isEnabled())
            typedMoney(box, QString::fromUtf8(caption));
    SalePayment payment;
    payment.kind = *k;
    payment.total = m_total;
    payment.split = split();
    // Tendered money counts only for kinds that take cash.
    payment.tendered = takesCash(*k) ? moneyIn(m_tendered) : Money();

    const bool customerTyped = !m_picker->typedCode().isEmpty() || !m_picker->typedName().isEmpty();
    // A customer is required for non-cash kinds that need one, or as soon as any customer text is
    // typed; plain cash is never checked.
    if (*k != PaymentKind::Cash && (needsCustomer(*k) || customerTyped)) {
        if (m_picker->typedCode().isEmpty() || m_picker->typedName().isEmpty()) {
            m_picker->codeBox()->setFocus();
            throw warning(QStringLiteral("Você precisa informar um cliente!"));
        }
        // Read again: another terminal may have sold to the customer since.
        const std::optional<CustomerCredit> customer =
            CustomerLookup(m_ctx.databases.products()).byCode(m_picker->codeBox()->text());
        m_picker->setCustomer(customer);
        if (!customer) {
            m_picker->codeBox()->setFocus();
            throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                           QStringLiteral("Cliente não localizado!"));
        }
        if (overCreditLimit(*customer))
            return;
    }
    // The customer is attached only while the code box still shows the picker's customer's code,
    // so a code edited after the lookup is not taken.
    if (const std::optional<CustomerCredit>& c = m_picker->customer();
        c && m_picker->codeBox()->text() == QString::number(c->code))
        payment.customer = {c->code, c->name};

    // The instalment screens and the PIX charge come after "Ok": the rest of
    // the payment is judged first.
    try {
        checkPaymentTerms(payment);
    } catch (const platform::OperationError&) {
        // Failed terms send the focus to tendered money for plain cash or when some money was
        // tendered, then the error goes on up.
        if (payment.kind == PaymentKind::Cash || payment.tendered > Money())
            m_tendered->setFocus();
        throw;
    }
    // Where the PIX goes is known before the sale is committed to.
    std::optional<PixReceiver> pixReceiver;
    // The PIX receiver is read through the products connection only when there is a PIX part.
    if (payment.split.pix > Money())
        pixReceiver = readPixReceiver(m_ctx.databases.connection(m_ctx.databases.productsRole()));
    m_draft.customer = receiptCustomer(m_picker->codeBox()->text(), m_picker->nameBox()->text());
    pushReceipt();

    // Answering No returns with the customer on the receipt but no payment lines on it.
    if (!messages().ask(
            MessageIcon::Question, QStringLiteral("Pergunta"),
            QStringLiteral(
                "Ao prosseguir, não será mais possível cancelar\rou alterar esta venda.\r\nDeseja prosseguir?"),
            platform::DefaultButton::Yes))
        return;

    // Takes the payment and plan lines off the receipt and keeps the customer; used whenever a
    // later step is abandoned or recording fails.
    const auto restore = [&] {
        m_draft.payments.clear();
        m_draft.plans.clear();
        pushReceipt();
    };
    m_draft.payments = receipt::paymentLines(*k, payment.split, payment.tendered);
    pushReceipt();

    // The amount is left empty here; each instalment screen gets its own part below.
    const PlanRequest request{payment.customer.code, payment.customer.name, {}, *k, m_fromPreSale};
    if (payment.split.credit > Money()) {
        PlanRequest r = request;
        r.amount = payment.split.credit;
        // A creditPlan hook in the context, when set, stands in for the credit screen; the card
        // and PIX steps below do the same.
        const auto outcome =
            m_ctx.creditPlan ? m_ctx.creditPlan(this, r) : TFCadParcVenda::ask(m_ctx.services, m_ctx.clock, r, this);
        if (!outcome) {
            restore();
            return;
        }
        payment.credit = outcome->plan;
        m_draft.plans << outcome->receiptLines;
        pushReceipt();
    }
    if (payment.split.card > Money()) {
        PlanRequest r = request;
        r.amount = payment.split.card;
        const auto outcome = m_ctx.cardPlan
                                 ? m_ctx.cardPlan(this, r)
                                 : TFCadParcCartao::ask(m_ctx.services, m_ctx.databases, m_ctx.clock, r, this);
        if (!outcome) {
            // The operator chose to give the customer first.
            restore();
            m_picker->codeBox()->setFocus();
            return;
        }
        payment.card = outcome->plan;
        m_draft.plans << outcome->receiptLines;
        pushReceipt();
    }
    // A receiver is read only when the PIX part is positive, so this runs only then.
    if (pixReceiver) {
        const PixCharge charge{*pixReceiver, payment.split.pix,
                               pixReceiver->code(payment.split.pix, m_ctx.sale.number())};
        const bool received =
            m_ctx.pixCharge ? m_ctx.pixCharge(this, charge) : PixChargeScreen::ask(m_ctx.services, charge, this);
        if (!received) {
            restore();
            return;
        }
        payment.pix = PixPayment{pixReceiver->account, charge.code};
        m_draft.plans << receipt::pixLines(payment.split.pix);
        pushReceipt();
    }

    setStatus(QStringLiteral("Gravando vendas..."));
    // A range of 0 to 1: 0 while recording, 1 once it is done.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    RecordingOutcome outcome = RecordingOutcome::Recorded;
    try {
        // Any exception puts the receipt back and clears the status before going on up; the sale
        // is then not marked as recorded.
        outcome = m_ctx.record(payment, receiptRecord(m_draft));
    } catch (...) {
        restore();
        setStatus({});
        throw;
    }
    m_recorded = true;
    // Whether the cash part was positive; passed to printReceipt and overridden by
    // takeRecordedSale.
    m_cashTaken = payment.split.cash > Money();
    // The PIX code is kept only for a sale recorded now, not for one found already recorded.
    if (payment.pix && outcome == RecordingOutcome::Recorded)
        m_pixCode = payment.pix->code;
    QString foundRecorded;
    if (outcome == RecordingOutcome::FoundRecorded)
        foundRecorded = takeRecordedSale();
    // The credit the sale took; the sale is recorded whether or not it can
    // be read back now.
    if (payment.customer.identified()) {
        try {
            // Only updates the credit shown; a database error here is ignored because the sale is
            // already recorded.
            m_picker->showCredit(
                CustomerLookup(m_ctx.databases.products()).byCode(QString::number(payment.customer.code)));
        } catch (const data::DbError&) {
        }
    }
    m_progress->setValue(1);
    setStatus(QStringLiteral("Concluído."));
    // Everything is locked after recording, and the disabled Ok also makes reject refuse to close.
    m_ok->setEnabled(false);
    m_picker->setEditable(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_percent, m_value, m_removeDiscount, m_kinds, m_cash, m_credit,
                                                      m_card, m_pix, m_tendered})
        w->setEnabled(false);
    if (!foundRecorded.isEmpty())
        messages().show(MessageIcon::Warning, QStringLiteral("Atenção"), foundRecorded);
    else
        for (const QString& text : recordedTexts(payment))
            messages().show(MessageIcon::Information, QStringLiteral("Informação"), text);
    // When m_printable is false, which takeRecordedSale sets for an unreadable recorded sale,
    // Imprimir is skipped and only Encerrar is offered.
    if (!m_printable) {
        m_close->setEnabled(true);
        m_close->setFocus();
        return;
    }
    m_print->setEnabled(true);
    m_print->setFocus();
}

// What the operator is told once the sale is recorded: what each instalment
// screen booked, in their order, or that the sale is finished.
QStringList TFFinaVenda::recordedTexts(const SalePayment& payment)
{
    // A debit card sale with a credit part gives three texts: receivable, bank entry, and
    // "Parcelamento finalizado"; a plain cash sale gives only "Venda finalizada".
    QStringList texts;
    if (payment.credit)
        texts << QStringLiteral("Conta a receber cadastrada com sucesso!");
    if (payment.card) {
        if (payment.card->debit())
            texts << QStringLiteral("Lançamento bancário efetuado com sucesso!");
        texts << QStringLiteral("Parcelamento finalizado");
    }
    if (payment.pix)
        texts << QStringLiteral("Lançamento bancário efetuado com sucesso!");
    if (texts.isEmpty())
        texts << QStringLiteral("Venda finalizada");
    return texts;
}

// An earlier "Ok" recorded the sale (its answer was lost), perhaps paid
// otherwise than now: the receipt and the cash drawer follow what was
// recorded. Returns what the operator is told.
QString TFFinaVenda::takeRecordedSale()
{
    const qint32 number = m_ctx.sale.number();
    std::optional<RecordedSale> recorded;
    try {
        // A database error reads as no recorded sale, handled like one that was not found.
        recorded = readRecordedSale(m_ctx.databases.products(), number);
    } catch (const data::DbError&) {
    }
    if (!recorded) {
        // Nothing printed here may contradict what was recorded.
        m_printable = false;
        m_cashTaken = false;
        m_draft.payments.clear();
        m_draft.plans.clear();
        pushReceipt();
        return QStringLiteral("A venda nº %1 já estava gravada, mas não foi possível ler como foi paga.\r\n"
                              "Imprima o cupom pela 2ª Via de Cupom Não Fiscal e confira o pagamento nele.")
            .arg(number);
    }
    // The draft is rebuilt from what was recorded, keeping the company, and the start header is
    // kept aside in case it is needed.
    const QString started = m_draft.started;
    m_draft = recordedReceiptDraft(m_draft.company, *recorded);
    // A sale recorded without its receipt keeps the header shown here.
    if (!recorded->receipt)
        m_draft.started = started;
    // The cash drawer follows the recorded cash part, not the one typed now.
    m_cashTaken = recorded->split.cash > Money();
    pushReceipt();
    return QStringLiteral("A venda nº %1 já estava gravada.\r\n"
                          "Confira o cupom: ele mostra o pagamento que foi gravado, não o informado agora.")
        .arg(number);
}

void TFFinaVenda::print()
{
    // The shop message is added once, however many times Imprimir is pressed.
    if (!m_messageAdded) {
        m_draft.message = receipt::message(shop::ReceiptMessage(m_ctx.databases.receiptMessageSource()).read());
        m_messageAdded = true;
        pushReceipt();
    }
    m_close->setEnabled(true);
    m_close->setFocus();
    // For A4 nothing prints here; closeSale prints the note when the sale is closed.
    if (m_receiptModel == ReceiptModel::A4) {
        messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("A impressão para o modelo A4 iniciará quando a venda for encerrada!"));
        return;
    }
    // printReceipt gets the receipt lines, whether cash was taken, and the PIX code, if any.
    if (m_ctx.printReceipt)
        m_ctx.printReceipt(this, m_draft.lines(), m_cashTaken, m_pixCode);
}

void TFFinaVenda::closeSale()
{
    if (m_receiptModel == ReceiptModel::A4 && m_ctx.printNote) {
        // The sale is recorded: a printer that fails is reported and the
        // sale closes all the same (its note can be printed again later).
        try {
            m_ctx.printNote(this, m_ctx.sale.number());
        } catch (const platform::OperationError& e) {
            messages().show(e.icon(), e.caption(),
                            e.text() + QStringLiteral("\r\nA venda está gravada; a nota pode ser impressa depois pela "
                                                      "2ª via de cupom."));
        }
    }
    messages().show(MessageIcon::Information, QStringLiteral("Informação"), QStringLiteral("Venda encerrada!"));
    // The sale is finished before the screen resets and accepts; Ok is enabled again for the next
    // use.
    m_ctx.sale.finish();
    m_progress->setValue(0);
    setStatus({});
    m_ok->setEnabled(true);
    accept();
}

void TFFinaVenda::pushReceipt()
{
    // The receipt shown stands even when it cannot be kept for a restart.
    try {
        keepReceiptDraft(m_ctx.root, m_draft);
    } catch (const platform::OperationError&) {
    }
    // showReceipt is optional; without it, the draft is only kept.
    if (m_ctx.showReceipt)
        m_ctx.showReceipt(m_draft);
}

void TFFinaVenda::setStatus(const QString& text) { m_status->setText(text); }

} // namespace pos
