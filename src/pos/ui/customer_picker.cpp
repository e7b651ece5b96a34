/*
 * Drives the customer box of a sale being finished. Edits of the code or name refill m_found, the
 * candidates, and m_foundRow, the one the arrow keys or a click point at. Leaving a field takes
 * that candidate through left(), which shows its code, name and credit. Every handler but the
 * registry runs inside the Runner, so an OperationError such as "Cliente não localizado!" is shown
 * to the operator rather than escaping the slot. The table of matches is filled here, but the
 * owner places and shows it on listShown.
 */
#include "pos/ui/customer_picker.h"

#include "core/ptbr.h"
#include "platform/operation_error.h"
#include "pos/customer_lookup.h"
#include "pos/sale_databases.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pos {

namespace {

QLabel* creditLabel(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    return label;
}

QPushButton* button(const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

CustomerPicker::CustomerPicker(SaleDatabases& databases, Runner run, Search search,
                               std::function<void()> registerCustomer, QWidget* parent)
    : QGroupBox(QStringLiteral("CLIENTE"), parent), m_databases(databases), m_run(std::move(run)),
      m_search(std::move(search))
{
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("edCODCLI"));
    m_code->setMaximumWidth(90);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("edNMCLI"));
    m_find = button(QStringLiteral("Localizar Cliente"), "btLocCliente");
    m_register = button(QStringLiteral("Cadastrar Cliente"), "btCadCliente");
    m_limit = creditLabel("lblLimCred");
    m_used = creditLabel("lblCredUs");
    m_remaining = creditLabel("lblCredRest");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Código:")), 0, 0);
    grid->addWidget(m_code, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nome:")), 0, 2);
    grid->addWidget(m_name, 0, 3);
    grid->addWidget(m_find, 0, 4);
    grid->addWidget(m_register, 0, 5);
    auto* credit = new QHBoxLayout;
    credit->addWidget(new QLabel(QStringLiteral("Limite de Crédito:")));
    credit->addWidget(m_limit);
    credit->addWidget(new QLabel(QStringLiteral("Crédito Usado:")));
    credit->addWidget(m_used);
    credit->addWidget(new QLabel(QStringLiteral("Crédito Restante:")));
    credit->addWidget(m_remaining);
    credit->addStretch();
    grid->addLayout(credit, 1, 0, 1, 6);

    m_list = new QTableWidget(0, 3, this);
    m_list->hide();
    m_list->setObjectName(QStringLiteral("grdClientes"));
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Nome do Cliente"), QStringLiteral("Crédito Restante")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->verticalHeader()->setVisible(false);

    // textEdited fires only on the operator's typing, not on setText, so filling the fields from
    // setCustomer or walk() never clears the candidates.
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& t) { m_run([this, t] { codeEdited(t); }); });
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { m_run([this, t] { nameEdited(t); }); });
    // Both fields report leaving, so left() can run twice in a row; after a customer is taken, the
    // second run finds the fields matching it and keeps it.
    connect(m_code, &QLineEdit::editingFinished, this, [this] { m_run([this] { left(); }); });
    connect(m_name, &QLineEdit::editingFinished, this, [this] { m_run([this] { left(); }); });
    connect(m_find, &QPushButton::clicked, this, [this] { m_run([this] { find(); }); });
    // The registry action runs directly, outside the Runner.
    connect(m_register, &QPushButton::clicked, this, std::move(registerCustomer));
    // The clicked row becomes the chosen candidate before left() takes it.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) {
        m_foundRow = row;
        m_run([this] { left(); });
    });
    // The filter lets the arrow keys walk the candidates while either field has focus.
    for (QLineEdit* e : {m_code, m_name})
        e->installEventFilter(this);
}

QString CustomerPicker::typedCode() const { return m_code->text().trimmed(); }

QString CustomerPicker::typedName() const { return m_name->text().trimmed(); }

bool CustomerPicker::eventFilter(QObject* watched, QEvent* event)
{
    // Arrow keys are consumed only while there are candidates, so the cursor does not move in the
    // field; with none, they edit text as usual.
    if (event->type() == QEvent::KeyPress && !m_found.isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Left) {
            walk(key == Qt::Key_Down || key == Qt::Key_Right ? 1 : -1);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void CustomerPicker::codeEdited(const QString& text)
{
    // A code matches at most one customer, taken as row 0; no list is shown for it, and an empty
    // code leaves no candidate.
    m_found.clear();
    m_foundRow = -1;
    if (text.trimmed().isEmpty())
        return;
    CustomerLookup lookup(m_databases.products());
    if (const std::optional<CustomerCredit> c = lookup.byCode(text)) {
        m_found.append(*c);
        m_foundRow = 0;
    }
}

void CustomerPicker::nameEdited(const QString& text)
{
    m_found.clear();
    m_foundRow = -1;
    if (text.trimmed().isEmpty()) {
        showList(false);
        return;
    }
    CustomerLookup lookup(m_databases.products());
    // The list is shown even when nothing matches, as an empty table; otherwise the first match is
    // preselected.
    m_found = lookup.byName(text, m_databases.customerNameMatch());
    m_foundRow = m_found.isEmpty() ? -1 : 0;
    showList(true);
}

void CustomerPicker::showList(bool shown)
{
    if (shown) {
        // Rows are rebuilt from m_found on each showing; hiding only reports the state, and the
        // owner hides the table.
        m_list->setRowCount(int(m_found.size()));
        for (int r = 0; r < m_found.size(); ++r) {
            const CustomerCredit& c = m_found[r];
            const QStringList cells{QString::number(c.code), c.name, core::ptbr::money(c.remaining)};
            for (int col = 0; col < cells.size(); ++col)
                m_list->setItem(r, col, new QTableWidgetItem(cells[col]));
        }
        if (m_foundRow >= 0)
            m_list->selectRow(m_foundRow);
    }
    m_listShown = shown;
    Q_EMIT listShown(shown);
}

void CustomerPicker::walk(int step)
{
    // Called only with candidates present, so the upper bound is at least 0. With three
    // candidates, Down on the last stays at 2 and Up on the first at 0; each step shows the
    // candidate in the fields and credit at once.
    m_foundRow = qBound(0, m_foundRow + step, int(m_found.size()) - 1);
    setCustomer(m_found[m_foundRow]);
    if (m_listShown)
        m_list->selectRow(m_foundRow);
}

void CustomerPicker::left()
{
    // Both fields empty means no customer: the credit is cleared and nothing is thrown.
    if (typedCode().isEmpty() && typedName().isEmpty()) {
        showCredit(std::nullopt);
        showList(false);
        return;
    }
    // Left without typing: the customer shown stays.
    if (m_found.isEmpty() && m_customer && m_code->text() == QString::number(m_customer->code) &&
        m_name->text() == m_customer->name) {
        showList(false);
        return;
    }
    showList(false);
    // Typed text without a candidate, e.g. a code that matched nobody, clears the fields before
    // the error is shown.
    if (m_foundRow < 0 || m_foundRow >= m_found.size()) {
        setCustomer(std::nullopt);
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("Cliente não localizado!"));
    }
    const CustomerCredit c = m_found[m_foundRow];
    // Candidates are dropped once one is taken, so the arrow keys stop walking until the next
    // edit.
    m_found.clear();
    m_foundRow = -1;
    setCustomer(c);
}

void CustomerPicker::find()
{
    // Without a search function the button does nothing.
    if (!m_search)
        return;
    const std::optional<int> code = m_search(window());
    if (!code)
        return;
    const std::optional<CustomerCredit> c = CustomerLookup(m_databases.products()).byCode(QString::number(*code));
    // An unknown code from the search is ignored, leaving the fields as they were.
    if (!c)
        return;
    setCustomer(c);
    m_code->setFocus();
}

void CustomerPicker::setCustomer(const std::optional<CustomerCredit>& customer)
{
    m_code->setText(customer ? QString::number(customer->code) : QString());
    m_name->setText(customer ? customer->name : QString());
    showCredit(customer);
}

void CustomerPicker::setTyped(const QString& code, const QString& name, const std::optional<CustomerCredit>& customer)
{
    // The fields need not match `customer`: customer() and the credit colour follow only the
    // credit shown.
    m_code->setText(code);
    m_name->setText(name);
    showCredit(customer);
}

void CustomerPicker::showCredit(const std::optional<CustomerCredit>& customer)
{
    // m_customer is set here, so setCustomer and setTyped both decide what customer() returns and
    // what colourRemaining compares.
    m_customer = customer;
    m_limit->setText(customer ? core::ptbr::money(customer->limit) : QString());
    m_used->setText(customer ? core::ptbr::money(customer->used) : QString());
    m_remaining->setText(customer ? core::ptbr::money(customer->remaining) : QString());
    colourRemaining();
}

void CustomerPicker::setTotal(core::Money total)
{
    m_total = total;
    colourRemaining();
}

void CustomerPicker::colourRemaining()
{
    QString colour;
    // Red when the remaining credit falls short of the total, green when it exceeds it, and no
    // colour when they are equal or there is no customer: 100 remaining against 150 to pay is red.
    if (m_customer && m_customer->remaining < m_total)
        colour = QStringLiteral("color: red;");
    else if (m_customer && m_customer->remaining > m_total)
        colour = QStringLiteral("color: green;");
    m_remaining->setStyleSheet(colour);
}

void CustomerPicker::markCredit(bool exceeded)
{
    // Overrides the computed colour until the next showCredit or setTotal recomputes it.
    m_remaining->setStyleSheet(exceeded ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
}

void CustomerPicker::setFieldStyle(const QString& styleSheet)
{
    m_code->setStyleSheet(styleSheet);
    m_name->setStyleSheet(styleSheet);
}

void CustomerPicker::setEditable(bool editable)
{
    // The register button is left as it is whatever is passed.
    for (QWidget* w : std::initializer_list<QWidget*>{m_code, m_name, m_find})
        w->setEnabled(editable);
}

} // namespace pos
