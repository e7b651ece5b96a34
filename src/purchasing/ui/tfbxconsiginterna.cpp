/*
 * Settles one consignment. The head is read into a hash of values shown in labels, the items fill
 * the inherited grid, and for each item the user records the quantity sold and a discount
 * percentage. load reads the head, reloads the items and leaves editing. Saving an item and
 * settling both write through ConsignmentSettlement and then call load again, so the screen always
 * shows stored data. m_editing is set by startItem and cleared by cancelItem and load. It locks
 * the grid and enables the entry fields and the save and cancel buttons, and the shell reads it as
 * unsaved changes. Failures are thrown as OperationError.
 */
#include "purchasing/ui/tfbxconsiginterna.h"

#include "core/ptbr.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/values.h"
#include "platform/operation_error.h"
#include "purchasing/consignment_head.h"
#include "purchasing/consignment_settlement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace purchasing {

namespace {

using platform::MessageIcon;
using platform::OperationError;

OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }
OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

// Missing and null values become empty text. Dates and money are formatted in Brazilian form, and
// anything else becomes trimmed text.
QString shown(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.userType() == QMetaType::QDate)
        return core::ptbr::date(v.toDate());
    if (v.userType() == qMetaTypeId<core::Money>())
        return core::ptbr::money(v.value<core::Money>());
    return v.toString().trimmed();
}

// A blank field counts as zero. Text that does not parse gives nothing, which saveItem reports as
// an invalid quantity.
std::optional<core::Quantity> typedQuantity(const QLineEdit* e)
{
    return e->text().trimmed().isEmpty() ? std::optional<core::Quantity>(core::Quantity())
                                         : core::ptbr::parseQuantity(e->text().trimmed());
}

} // namespace

TFBxConsigInterna::TFBxConsigInterna(Needs needs, ConsignmentSettlement& settlement, QWidget* parent)
    : ConsignmentScreen(needs.services.messages, needs.server, parent), m_needs(std::move(needs)),
      m_settlement(settlement)
{
    setObjectName(QStringLiteral("FBxConsigInterna"));
    setTitle(QStringLiteral("FINALIZAR CONSIGNAÇÃO EXTERNA"));

    auto* head = new QGroupBox(QStringLiteral("DADOS DA CONSIGNAÇÃO"));
    auto* g = new QGridLayout(head);
    // Each entry holds the head column, its caption and its grid row as a digit character. Row 0
    // gets four fields, rows 1 and 2 get three each.
    const char* fields[][3] = {
        {"CODCAD", "Código:", "0"},
        {"TPCONSIG", "Tipo de Consignação:", "0"},
        {"DTCAD", "Data:", "0"},
        {"VENCIMENTO", "Vencimento:", "0"},
        {"CODCLI", "Cód. Cliente:", "1"},
        {"NMCLI", "Cliente:", "1"},
        {"TEL", "Telefone:", "1"},
        {"STATUS", "Status:", "2"},
        {"DTBAIXA", "Data Finalização:", "2"},
        {"USUARIODABAIXA", "Finalizada por:", "2"},
    };
    // This is the next free grid column per row. Each field takes two columns (caption, then
    // value), so row 0 ends at column 8.
    int column[3] = {0, 0, 0};
    for (const auto& f : fields) {
        // Turns the digit character '0' to '2' into rows 0 to 2.
        const int row = f[2][0] - '0';
        auto* value = new QLabel;
        value->setObjectName(QStringLiteral("lbl") + QLatin1String(f[0]));
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(90);
        m_fields.insert(QLatin1String(f[0]), value);
        g->addWidget(new QLabel(QString::fromUtf8(f[1])), row, column[row]++, Qt::AlignRight);
        g->addWidget(value, row, column[row]++);
    }
    // Column 3 is the value cell of each row's second field, and it absorbs the spare width.
    g->setColumnStretch(3, 1);
    body()->addWidget(head);

    auto* itemsBox = new QGroupBox(QStringLiteral("PRODUTOS CONSIGNADOS"));
    auto* v = new QVBoxLayout(itemsBox);
    auto* entry = new QGridLayout;
    m_barcode = new QLineEdit;
    m_barcode->setObjectName(QStringLiteral("edCodBarras"));
    m_sold = new QLineEdit;
    m_sold->setObjectName(QStringLiteral("ceQtdVendida"));
    m_sold->setAlignment(Qt::AlignRight);
    m_discount = new QLineEdit;
    m_discount->setObjectName(QStringLiteral("cePctDesc"));
    m_discount->setAlignment(Qt::AlignRight);
    m_soldValue = new QLabel;
    m_soldValue->setObjectName(QStringLiteral("lblVlQtdVendida"));
    m_soldValue->setFrameShape(QFrame::StyledPanel);
    m_soldValue->setMinimumWidth(100);
    m_soldValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPushButton* locate = makeButton(QStringLiteral("Localizar p/ Cód. Barras"), "btLocCodBarras");
    locate->setMinimumWidth(QFontMetrics(locate->font()).horizontalAdvance(locate->text()) + 24);
    // The locate button and Enter in the barcode field do the same thing.
    connect(locate, &QPushButton::clicked, this, [this] { run([this] { locateBarcode(); }); });
    connect(m_barcode, &QLineEdit::returnPressed, this, [this] { run([this] { locateBarcode(); }); });
    entry->addWidget(new QLabel(QStringLiteral("Cód. Barras")), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Qtd. vendida")), 0, 2);
    entry->addWidget(new QLabel(QStringLiteral("Desconto (%)")), 0, 3);
    entry->addWidget(new QLabel(QStringLiteral("Valor vendido")), 0, 4);
    entry->addWidget(m_barcode, 1, 0);
    entry->addWidget(locate, 1, 1);
    entry->addWidget(m_sold, 1, 2);
    entry->addWidget(m_discount, 1, 3);
    entry->addWidget(m_soldValue, 1, 4);
    entry->setColumnStretch(5, 1);
    // The value preview refreshes on every keystroke in either field, but showSoldValue does
    // nothing outside editing.
    connect(m_sold, &QLineEdit::textChanged, this, [this] { showSoldValue(); });
    connect(m_discount, &QLineEdit::textChanged, this, [this] { showSoldValue(); });
    // Leaving the quantity field checks it at once against the consigned quantity.
    connect(m_sold, &QLineEdit::editingFinished, this, [this] { run([this] { soldLeft(); }); });
    v->addLayout(entry);

    addButtonRow(v, {{"btInserirQtd", "Inserir quantidade vendida", [this] { startItem(); }},
                     {"btSalvarItem", "Salvar dados do item", [this] { saveItem(); }},
                     {"btCancelarItem", "Cancelar", [this] { cancelItem(); }}});
    addItemsGrid(v,
                 {{"CODPROD", "Cód."},
                  {"CODBARRAS", "Cód. Barras"},
                  {"NMPROD", "Produto"},
                  {"UN", "UN"},
                  {"REFERENCIA", "Referência"},
                  {"QTD", "Qtde. Consignada"},
                  {"PRECO", "Valor Unit."},
                  {"TOTAL_COBRADO", "Total Consignado"},
                  {"QTDVENDIDA", "Qtde. Vendida"},
                  {"PCT_DESCONTO", "Desc. (%)"},
                  {"DESCONTO", "Desconto"},
                  {"TOTAL_VENDIDO", "Total Vendido"}},
                 QStringLiteral("TOTAL VENDAS:"), "lblTotalVendas");
    // The grid selection moves the dataset's current row, which is what items().value reads in
    // startItem, showSoldValue and saveItem. It is ignored while editing, so the item being edited
    // cannot change.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& index) {
        if (!m_editing)
            items().setCurrentRow(index.row());
    });
    body()->addWidget(itemsBox, 1);

    addButton(QStringLiteral("Localizar consignação"), "btLocalizar", [this] {
        if (const std::optional<qint64> chosen = m_needs.findConsignment(this))
            load(*chosen);
    });
    addButton(QStringLiteral("Carregar itens consignados"), "btCarregar", [this] { reloadItems(); });
    addButton(QStringLiteral("Finalizar consignação"), "btFinalizar", [this] { settle(); });
    addButton(QStringLiteral("Imprimir"), "btImprimir", [this] {
        requireConsignment();
        // requireConsignment throws first, so *m_code is never read when empty.
        m_needs.print(*m_code, this);
    });
    // The screen starts in browse state: entry fields and item buttons are off and the grid is on.
    cancelItem();
    resize(1180, 680);
}

TFBxConsigInterna::~TFBxConsigInterna() = default;

void TFBxConsigInterna::load(qint64 consignment)
{
    // m_head is replaced before the check, and an empty head means no consignment with that code.
    m_head = consignmentHead(m_needs.server.connection(), consignment);
    if (m_head.isEmpty())
        throw error(QStringLiteral("Consignação não localizada!"));
    m_code = consignment;
    m_editing = false;
    showHead();
    reloadItems();
    cancelItem();
}

void TFBxConsigInterna::showHead()
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it.value()->setText(shown(m_head.value(it.key())));
    // The total under the grid is the head's VLTOTALVENDIDO rounded to 2 places, not a sum of the
    // grid rows.
    total()->setText(core::ptbr::money(data::moneyOf(m_head.value(QStringLiteral("VLTOTALVENDIDO"))).roundedTo2()));
}

void TFBxConsigInterna::reloadItems()
{
    // With no code the grid is emptied. When a first row exists, it is selected, which makes it
    // the dataset's current row through the selection handler.
    showItems(m_code);
    if (items().first())
        grid()->selectRow(0);
}

// A consignment counts as settled once DTBAIXA holds a value. startItem and settle then refuse to
// work on it.
bool TFBxConsigInterna::settled() const
{
    const QVariant on = m_head.value(QStringLiteral("DTBAIXA"));
    return on.isValid() && !on.isNull();
}

void TFBxConsigInterna::requireConsignment() const
{
    if (!m_code)
        throw error(QStringLiteral("Nenhum registro selecionado!"));
}

void TFBxConsigInterna::locateBarcode()
{
    const QString code = m_barcode->text().trimmed();
    // An empty code or a barcode not among the items does nothing and raises no message.
    if (code.isEmpty() || !items().locate(QStringLiteral("CODBARRAS"), code))
        return;
    grid()->selectRow(items().currentRow());
}

void TFBxConsigInterna::startItem()
{
    if (settled())
        throw warning(QStringLiteral("Consignação finalizada!"));
    // A loaded consignment with a current item row is required.
    if (!m_code || items().isEmpty() || items().currentRow() < 0)
        throw error(QStringLiteral("Nenhum item selecionado!"));
    m_editing = true;
    m_sold->setEnabled(true);
    m_discount->setEnabled(true);
    button("btSalvarItem")->setEnabled(true);
    button("btCancelarItem")->setEnabled(true);
    grid()->setEnabled(false);
    // The field starts with the quantity already stored as sold. The discount always starts blank
    // and does not recall the stored one.
    m_sold->setText(shown(items().value(QStringLiteral("QTDVENDIDA"))));
    m_discount->clear();
    m_sold->setFocus();
    m_sold->selectAll();
}

void TFBxConsigInterna::showSoldValue()
{
    if (!m_editing)
        return;
    const std::optional<core::Quantity> sold = typedQuantity(m_sold);
    const std::optional<core::Money> pct =
        m_discount->text().trimmed().isEmpty() ? core::Money() : core::ptbr::parseMoney(m_discount->text().trimmed());
    if (!sold || !pct) {
        m_soldValue->clear();
        return;
    }
    // The value uses the item's VLVENDA unit price with the typed quantity and percentage. An
    // unparsable field clears the preview instead.
    const SoldValue v = soldValue(*sold, data::moneyOf(items().value(QStringLiteral("VLVENDA"))), *pct);
    m_soldValue->setText(core::ptbr::money(v.value));
}

void TFBxConsigInterna::soldLeft()
{
    if (!m_editing)
        return;
    const std::optional<core::Quantity> sold = typedQuantity(m_sold);
    // For example, with QTD 5 consigned, typing 6 clears both fields and throws, while 5 or a
    // blank field passes. Unparsable text passes here and fails later in saveItem.
    if (sold && *sold > data::quantityOf(items().value(QStringLiteral("QTD")))) {
        m_sold->clear();
        m_soldValue->clear();
        throw error(QStringLiteral("Quantidade maior que consignada!"));
    }
}

void TFBxConsigInterna::saveItem()
{
    // Blank fields save as zero quantity and zero discount.
    const std::optional<core::Quantity> sold = typedQuantity(m_sold);
    const std::optional<core::Money> pct =
        m_discount->text().trimmed().isEmpty() ? core::Money() : core::ptbr::parseMoney(m_discount->text().trimmed());
    if (!sold)
        throw error(QStringLiteral("Quantidade vendida inválida!"));
    if (!pct)
        throw error(QStringLiteral("Percentual de desconto inválido!"));
    // The row is taken before load, because load queries the dataset again and resets the current
    // row.
    const int row = items().currentRow();
    // The item is identified by the current row's CODCAD.
    m_settlement.recordSold(items().value(QStringLiteral("CODCAD")).toLongLong(), *sold, *pct);
    // load also ends editing through cancelItem and refreshes the head's total.
    load(*m_code);
    // On to the next item.
    if (items().setCurrentRow(row + 1) || items().setCurrentRow(row))
        grid()->selectRow(items().currentRow());
    // Focus goes back to the barcode so the next item can be scanned.
    m_barcode->setFocus();
}

void TFBxConsigInterna::cancelItem()
{
    m_editing = false;
    m_sold->clear();
    m_discount->clear();
    m_soldValue->clear();
    m_sold->setEnabled(false);
    m_discount->setEnabled(false);
    button("btSalvarItem")->setEnabled(false);
    button("btCancelarItem")->setEnabled(false);
    grid()->setEnabled(true);
}

void TFBxConsigInterna::settle()
{
    requireConsignment();
    if (settled())
        throw warning(QStringLiteral("Consignação finalizada!"));
    // load runs again after settling so the head shows DTBAIXA, and from then on settled() refuses
    // edits and another settlement.
    m_settlement.settle(*m_code);
    load(*m_code);
    messages().show(MessageIcon::Information, QStringLiteral("Informação"), QStringLiteral("Consignação finalizada!"));
}

} // namespace purchasing
