/*
 * Builds the dialog that both instalment screens share: a customer row, a grid left for the
 * subclass, the surcharge and term fields, a table of generated instalments with correction
 * buttons, and "Gerar Parcelas", "Ok" and "Encerrar". The subclass's generate() hands a
 * PaymentPlan to generated(), which copies it into m_plan, locks the terms and enables the
 * corrections. showInstalments() redraws the table from m_plan after every change. confirm()
 * demands a balanced plan, calls the subclass's confirmPlan() and sets m_confirmed. Until that
 * flag is set, reject() refuses to close the screen.
 */
#include "pos/ui/instalment_screen.h"

#include "core/ptbr.h"
#include "platform/operation_error.h"
#include "pos/ui/money_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pos {

using core::Money;
using platform::MessageIcon;

namespace {

// Makes a right-aligned integer box preset to value, whose validator (owned by the box) admits 0
// to 9999.
QLineEdit* numberBox(const char* name, int value)
{
    auto* box = new QLineEdit(QString::number(value));
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    box->setValidator(new QIntValidator(0, 9999, box));
    return box;
}

// Makes a read-only text box; with NoFocus, tabbing skips it.
QLineEdit* readOnlyText(const char* name, const QString& text)
{
    auto* box = new QLineEdit(text);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

// Lays out the rows top to bottom and wires the handlers, then shows the request amount as a
// single sum until a surcharge or plan changes it.
InstalmentScreen::InstalmentScreen(const forms::ScreenServices& services, Clock clock, PlanRequest request,
                                   QWidget* parent)
    : ScreenShell(services.messages, parent), m_clock(std::move(clock)), m_request(std::move(request))
{
    auto* customer = new QHBoxLayout;
    // A customer code of 0 or below shows an empty box instead of "0".
    m_code = readOnlyText("edCODCLI", m_request.customerCode > 0 ? QString::number(m_request.customerCode) : QString());
    m_code->setMaximumWidth(90);
    m_name = readOnlyText("edNMCLI", m_request.customerName);
    customer->addWidget(new QLabel(QStringLiteral("Cliente:")));
    customer->addWidget(m_code);
    customer->addWidget(m_name, 1);
    body()->addLayout(customer);

    // Left empty here; subclasses fill it through ownFields().
    m_ownFields = new QGridLayout;
    body()->addLayout(m_ownFields);

    auto* amounts = new QGridLayout;
    m_subtotal = moneyBox("ceSubTotal", true);
    m_surchargePercent = moneyBox("cePctAcres");
    m_surchargeValue = moneyBox("ceVlAcres");
    m_total = moneyBox("ceTotalCobrado", true);
    m_instalmentValue = moneyBox("ceVlParcela", true);
    // The count starts at 1 and the interval (line below) at 30 days.
    m_count = numberBox("edQtdParc", 1);
    m_firstDue = new QLineEdit;
    m_firstDue->setObjectName(QStringLiteral("edDtVenc"));
    m_firstDue->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    // Ten characters is exactly the dd/mm/aaaa form that terms() parses.
    m_firstDue->setMaxLength(10);
    m_interval = numberBox("edIntervalo", 30);
    amounts->addWidget(new QLabel(QStringLiteral("Sub total")), 0, 0);
    amounts->addWidget(m_subtotal, 0, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Acréscimo (%)")), 1, 0);
    amounts->addWidget(m_surchargePercent, 1, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Acréscimo (R$)")), 1, 2);
    amounts->addWidget(m_surchargeValue, 1, 3);
    amounts->addWidget(new QLabel(QStringLiteral("Total cobrado")), 2, 0);
    amounts->addWidget(m_total, 2, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Parcelas")), 3, 0);
    amounts->addWidget(m_count, 3, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Valor da parcela")), 3, 2);
    amounts->addWidget(m_instalmentValue, 3, 3);
    amounts->addWidget(new QLabel(QStringLiteral("1º Vencimento")), 4, 0);
    amounts->addWidget(m_firstDue, 4, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Intervalo")), 4, 2);
    amounts->addWidget(m_interval, 4, 3);
    body()->addLayout(amounts);

    body()->addWidget(new QLabel(QStringLiteral("Parcelas geradas")));
    // Starts with zero rows and three columns; only showInstalments() fills it.
    m_list = new QTableWidget(0, 3);
    m_list->setObjectName(QStringLiteral("grdParcelas"));
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("Parcela"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->verticalHeader()->setVisible(false);
    body()->addWidget(m_list, 1);

    auto* navigator = new QHBoxLayout;
    m_remove = makeButton(QStringLiteral("Excluir"), "btExcluirParc");
    m_edit = makeButton(QStringLiteral("Alterar"), "btAlterarParc");
    m_save = makeButton(QStringLiteral("Salvar"), "btSalvarParc");
    m_cancelEdit = makeButton(QStringLiteral("Cancelar Alteração"), "btCancelarParc");
    // Mouse only: Enter never deletes an instalment.
    for (QPushButton* b : {m_remove, m_edit, m_save, m_cancelEdit}) {
        navigator->addWidget(b);
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    navigator->addStretch();
    body()->addLayout(navigator);

    // generate() is pure virtual, so each subclass decides how a plan is built from terms().
    m_generate = addButton(QStringLiteral("Gerar Parcelas"), "btGerarParc", [this] { generate(); });
    m_ok = addButton(QStringLiteral("Ok"), "btOk", [this] { confirm(); });
    // Calls QDialog::accept directly. It is enabled only after confirm(), and it does not pass
    // through the reject() override.
    m_finish = addButton(QStringLiteral("Encerrar"), "btEncerrar", [this] { QDialog::accept(); });
    // Ok and Encerrar stay disabled until generated() and confirm() enable them in turn.
    m_ok->setEnabled(false);
    m_finish->setEnabled(false);

    // editingFinished fires on Enter or on focus loss. Each surcharge box recomputes the other box
    // and then the total.
    connect(m_surchargePercent, &QLineEdit::editingFinished, this, [this] { surchargePercentLeft(); });
    connect(m_surchargeValue, &QLineEdit::editingFinished, this, [this] { surchargeValueLeft(); });
    connect(m_count, &QLineEdit::editingFinished, this, [this] { countLeft(); });
    // Remove, edit and save are routed through run, because saveCorrection can throw an
    // OperationError. Cancel only redraws the table from the plan, which drops typed edits and
    // resets m_editing.
    connect(m_remove, &QPushButton::clicked, this, [this] { run([this] { removeSelected(); }); });
    connect(m_edit, &QPushButton::clicked, this, [this] { run([this] { editSelected(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] { run([this] { saveCorrection(); }); });
    connect(m_cancelEdit, &QPushButton::clicked, this, [this] { showInstalments(); });

    // Before any surcharge, the subtotal, the total and the single instalment all equal the amount
    // handed over.
    showMoney(m_subtotal, m_request.amount);
    showMoney(m_total, m_request.amount);
    showMoney(m_instalmentValue, m_request.amount);
    resize(640, 560);
}

// Escape and the close button land here. Until "Ok" has confirmed a plan, the operator only gets a
// warning; after that, closing counts as accepted. leaveForCustomer() calls QDialog::reject
// directly and so is the only way out without a plan.
void InstalmentScreen::reject()
{
    if (!m_confirmed) {
        messages().show(MessageIcon::Warning, QStringLiteral("Atenção"),
                        QStringLiteral("Finalize o cadastro da conta a receber"));
        return;
    }
    QDialog::accept();
}

// Reads the terms from the boxes as they stand. Empty or unreadable count or interval text gives
// 0, and an unreadable date gives a null QDate, so the subclass must check them.
PaymentPlan::Terms InstalmentScreen::terms() const
{
    PaymentPlan::Terms t;
    t.amount = m_request.amount;
    t.surchargePercent = moneyIn(m_surchargePercent);
    t.surchargeValue = moneyIn(m_surchargeValue);
    t.count = m_count->text().toInt();
    t.firstDue = core::ptbr::parseDate(m_firstDue->text().trimmed()).value_or(QDate());
    t.intervalDays = m_interval->text().toInt();
    return t;
}

void InstalmentScreen::setTermsEnabled(bool enabled)
{
    for (QLineEdit* e : {m_count, m_firstDue, m_interval})
        e->setEnabled(enabled);
}

void InstalmentScreen::setFirstDue(const QDate& date) { m_firstDue->setText(core::ptbr::date(date)); }

void InstalmentScreen::clearFirstDue() { m_firstDue->clear(); }

// The surcharge value is derived from the percent of the request amount (not of the shown total),
// and then the total follows.
void InstalmentScreen::surchargePercentLeft()
{
    showMoney(m_surchargeValue, surchargeValue(m_request.amount, moneyIn(m_surchargePercent)));
    showTotals();
}

// The inverse of the above: the percent is derived from the typed value, and the total is
// recomputed.
void InstalmentScreen::surchargeValueLeft()
{
    showMoney(m_surchargePercent, surchargePercent(m_request.amount, moneyIn(m_surchargeValue)));
    showTotals();
}

// The total is the request amount plus the surcharge value, rounded to two decimals. For example,
// 200,00 with a 10,00 surcharge shows 210,00.
void InstalmentScreen::showTotals() { showMoney(m_total, (m_request.amount + moneyIn(m_surchargeValue)).roundedTo2()); }

// Splits the currently shown total by the typed count, so a surcharge entered earlier is already
// included. Empty count text passes 0.
void InstalmentScreen::countLeft()
{
    m_instalmentValue->setText(instalmentValuesText(PaymentPlan::values(moneyIn(m_total), m_count->text().toInt())));
}

// Keeps its own copy of the plan and shows the plan's total instead of the typed one. It locks
// every term field, including the surcharge, and disables "Gerar Parcelas", so one screen produces
// one plan. Remove and Alterar open only when correctable is set.
void InstalmentScreen::generated(const PaymentPlan& plan, bool correctable)
{
    m_plan = plan;
    showMoney(m_total, plan.total());
    for (QLineEdit* e : {m_surchargePercent, m_surchargeValue, m_count, m_firstDue, m_interval})
        e->setEnabled(false);
    showInstalments();
    m_generate->setEnabled(false);
    for (QPushButton* b : {m_remove, m_edit})
        b->setEnabled(correctable);
    m_ok->setEnabled(true);
    m_ok->setFocus();
}

// Also ends any correction in progress: m_editing returns to 0, cells stop being editable, and
// Salvar and Cancelar turn off. This is why cancel and save both end here.
void InstalmentScreen::showInstalments()
{
    m_editing = 0;
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_save->setEnabled(false);
    m_cancelEdit->setEnabled(false);
    // Without a plan the table is emptied and the instalment-value box is left as it was.
    const QList<Instalment> all = m_plan ? m_plan->instalments() : QList<Instalment>();
    if (m_plan)
        m_instalmentValue->setText(m_plan->valuesText());
    m_list->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const QStringList cells{QString::number(all[r].number), core::ptbr::date(all[r].due),
                                core::ptbr::money(all[r].value)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Rows are selectable but not editable. editSelected() later opens columns 1 and 2 of
            // a single row.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_list->setItem(r, c, item);
        }
    }
}

// Does nothing without a plan, after confirmation, or with no current row. The instalment is
// remembered by its number in column 0, not by its row index.
void InstalmentScreen::editSelected()
{
    const int row = m_list->currentRow();
    if (!m_plan || m_confirmed || row < 0)
        return;
    m_editing = m_list->item(row, 0)->text().toInt();
    // Only the due date and the value become editable; the instalment number stays fixed.
    for (int c : {1, 2})
        m_list->item(row, c)->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    // AnyKeyPressed lets typing start an edit without a double click.
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_save->setEnabled(true);
    m_cancelEdit->setEnabled(true);
    // Moves the cursor to the due-date cell so the operator can type at once.
    m_list->setCurrentCell(row, 1);
}

// Finds the row whose number matches m_editing and validates both typed cells. A missing date, an
// unreadable value or a value of zero or less throws before anything changes, and edit mode stays
// on so the operator can fix it.
void InstalmentScreen::saveCorrection()
{
    if (!m_plan || m_editing == 0)
        return;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        if (m_list->item(r, 0)->text().toInt() != m_editing)
            continue;
        const std::optional<QDate> due = core::ptbr::parseDate(m_list->item(r, 1)->text().trimmed());
        const std::optional<Money> value = core::ptbr::parseMoney(m_list->item(r, 2)->text().trimmed());
        if (!due || !value || *value <= Money())
            throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                           QStringLiteral("Informe um vencimento e um valor maior que zero!"));
        // The plan applies the correction. The table is then redrawn from the plan, not from the
        // typed cells.
        m_plan->correct(m_editing, *due, *value);
    }
    showInstalments();
}

// Removal has the same guards as editSelected() and also identifies the instalment by its number
// in column 0.
void InstalmentScreen::removeSelected()
{
    const int row = m_list->currentRow();
    if (!m_plan || m_confirmed || row < 0)
        return;
    m_plan->remove(m_list->item(row, 0)->text().toInt());
    showInstalments();
}

// A pending correction is saved first, and its validation error aborts the confirmation.
void InstalmentScreen::confirm()
{
    if (!m_plan)
        return;
    if (m_editing != 0)
        saveCorrection();
    // Refuses a plan with no instalments or one whose instalments do not add up to its total. The
    // message shows both sums.
    if (!m_plan->balanced() || m_plan->count() == 0)
        throw platform::OperationError(
            MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("A soma das parcelas (%1) difere do total cobrado (%2)!\r\nCorrija as parcelas.")
                .arg(core::ptbr::money(m_plan->instalmentsSum()), core::ptbr::money(m_plan->total())));
    // confirmPlan() runs before m_confirmed is set, so if it throws, the screen stays unconfirmed
    // and "Ok" stays enabled.
    confirmPlan();
    m_confirmed = true;
    // After confirmation, only "Encerrar" (or closing the window) remains. "Gerar Parcelas" was
    // already disabled by generated().
    for (QPushButton* b : {m_remove, m_edit, m_save, m_cancelEdit, m_ok})
        b->setEnabled(false);
    m_finish->setEnabled(true);
    m_finish->setFocus();
}

} // namespace pos
