/*
 * Edits consignments, each made of a head (type, date, due date and consignee) and its consigned
 * items, and writes every change through the registry at once before reading it back. m_code holds
 * the current consignment, empty while none is chosen or a new one is being typed, and m_head
 * holds the last head row read. setMode works out every button and field state from those two and
 * the mode. A head goes through startNew or change into Head mode, then findCustomer and save; an
 * item goes through startItem into Item mode, a product lookup by barcode, name or search, a stock
 * check on the quantity, and confirmItem. load ends every write: it rereads the head, reloads the
 * items and returns to Browsing.
 */
#include "purchasing/ui/tfconsig.h"

#include "core/ptbr.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/values.h"
#include "forms/search_screens.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "purchasing/consignment_head.h"
#include "purchasing/consignment_registry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace purchasing {

namespace {

using platform::MessageIcon;
using platform::OperationError;

// Module name passed to the insert, change and delete access-right checks below.
const QString Module = QStringLiteral("FConsig");
const QString NoConsignment = QStringLiteral("Selecione ou cadastre uma consignação antes de prosseguir!");
// Second entry of the type combo: index 1 maps to internalConsignment() in showHead and save, and
// index 0, the empty entry, means no type chosen.
const QString TypeCaption = QStringLiteral("Interna (Saída de mercadoria)");

// Builds the warning that the checks below throw, ending the current action.
OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }

// Gives empty text for a missing or null date column, so a head without a due date shows an empty
// field.
QString dateText(const QVariant& v) { return v.isValid() && !v.isNull() ? core::ptbr::date(v.toDate()) : QString(); }

// Masked date field: the mask takes digits only and shows underscores for blanks, and typedDate
// parses back what was typed.
QLineEdit* dateEdit(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(110);
    return e;
}

// Framed label that shows a value the user cannot edit; the object name ties it to the column it
// shows.
QLabel* valueLabel(const QString& name, int minWidth = 60)
{
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(minWidth);
    return l;
}

// Returns an empty optional when the text does not parse as a date, for example an untouched mask,
// so save sends no date for that field.
std::optional<QDate> typedDate(const QLineEdit* e) { return core::ptbr::parseDate(e->text()); }

} // namespace

// Both panels are built before setMode, which looks buttons up by name, so they must exist first;
// showItems with the still empty m_code starts with no items.
TFConsig::TFConsig(Needs needs, ConsignmentRegistry& registry, QWidget* parent)
    : ConsignmentScreen(needs.services.messages, needs.server, parent), m_needs(std::move(needs)), m_registry(registry)
{
    setObjectName(QStringLiteral("FConsig"));
    setTitle(QStringLiteral("CONSIGNAÇÃO DE PRODUTO"));
    buildHead();
    buildItems();
    showItems(m_code);
    setMode(Mode::Browsing);
    resize(1180, 720);
}

TFConsig::~TFConsig() = default;

void TFConsig::buildHead()
{
    auto* head = new QGroupBox(QStringLiteral("Consignação"));
    auto* g = new QGridLayout(head);
    m_codeLabel = valueLabel(QStringLiteral("lblCodigo"));
    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("cbTipoConsig"));
    m_type->addItems({QString(), TypeCaption});
    m_date = dateEdit("edData");
    m_due = dateEdit("edVencimento");
    m_status = valueLabel(QStringLiteral("lblStatus"), 100);
    g->addWidget(new QLabel(QStringLiteral("Código:")), 0, 0);
    g->addWidget(m_codeLabel, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Consignação:")), 0, 2);
    g->addWidget(m_type, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Data:")), 0, 4);
    g->addWidget(m_date, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Vencimento:")), 0, 6);
    g->addWidget(m_due, 0, 7);
    g->addWidget(new QLabel(QStringLiteral("Status:")), 0, 8);
    g->addWidget(m_status, 0, 9);
    g->setColumnStretch(10, 1);

    auto* party = new QGroupBox(QStringLiteral("Cliente / Fornecedor"));
    auto* p = new QGridLayout(party);
    m_findCustomer = makeButton(QStringLiteral("Localizar Cliente / Fornecedor"), "btLocCliente");
    m_findCustomer->setMinimumWidth(220);
    connect(m_findCustomer, &QPushButton::clicked, this, [this] { run([this] { findCustomer(); }); });
    // Each entry holds the column name, the caption and the row digit; the name keys m_consignee,
    // so showConsignee fills each label from the column of the same name.
    const char* fields[][3] = {
        {"CODCLI", "Código:", "0"},     {"NMCLI", "Nome:", "0"},    {"TPCLIENTE", "Tipo:", "0"},
        {"ENDERECO", "Endereço:", "1"}, {"NUMERO", "Número:", "1"}, {"COMPL", "Complemento:", "1"},
        {"BAIRRO", "Bairro:", "2"},     {"CIDADE", "Cidade:", "2"}, {"UF", "UF:", "2"},
        {"CEP", "CEP:", "3"},           {"TEL", "Telefone:", "3"},  {"CEL", "Celular:", "3"},
        {"FAX", "Fax:", "3"},
    };
    // Next free grid column for each row; each field takes two cells, caption then value, so row 3
    // with four fields fills columns 0 to 7, and the search button sits at column 8 of row 0.
    int column[4] = {0, 0, 0, 0};
    for (const auto& f : fields) {
        // The row digit minus the character '0' gives the grid row, 0 to 3.
        const int row = f[2][0] - '0';
        QLabel* value = valueLabel(QStringLiteral("lbl") + QLatin1String(f[0]), 90);
        m_consignee.insert(QLatin1String(f[0]), value);
        p->addWidget(new QLabel(QString::fromUtf8(f[1])), row, column[row]++, Qt::AlignRight);
        p->addWidget(value, row, column[row]++);
    }
    p->addWidget(m_findCustomer, 0, 8);
    p->setColumnStretch(3, 1);

    // Turns a member-function pointer into a callable with no arguments, as the button table
    // takes.
    const auto act = [this](void (TFConsig::*action)()) { return [this, action] { (this->*action)(); }; };
    auto* buttons = new QVBoxLayout;
    addButtonRow(buttons,
                 {{"btNova", "Cadastrar nova consignação", act(&TFConsig::startNew)},
                  {"btGravar", "Gravar consignação", act(&TFConsig::save)},
                  {"btCancelar", "Cancelar", act(&TFConsig::cancelHead)},
                  {"btAlterar", "Alterar", act(&TFConsig::change)},
                  {"btExcluir", "Excluir consignação", act(&TFConsig::remove)},
                  {"btLocalizar", "Localizar consignação", act(&TFConsig::find)},
                  {"btFinalizarCad", "Finalizar o cadastro da consignação", act(&TFConsig::finishRegistration)}});
    body()->addWidget(head);
    body()->addWidget(party);
    body()->addLayout(buttons);
}

void TFConsig::buildItems()
{
    auto* box = new QGroupBox(QStringLiteral("Itens Consignados"));
    auto* v = new QVBoxLayout(box);
    auto* entry = new QGridLayout;
    m_barcode = new QLineEdit;
    m_barcode->setObjectName(QStringLiteral("edCodBarras"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("edNmProd"));
    m_findProduct = makeButton(QStringLiteral("Localizar produto"), "btLocProduto");
    m_quantity = new QLineEdit;
    m_quantity->setObjectName(QStringLiteral("ceQtd"));
    m_quantity->setAlignment(Qt::AlignRight);
    m_quantity->setMaximumWidth(110);
    entry->addWidget(new QLabel(QStringLiteral("Cód. Barras")), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Nome do Produto")), 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Qtd. Solicitada")), 0, 3);
    entry->addWidget(m_barcode, 1, 0);
    entry->addWidget(m_name, 1, 1);
    entry->addWidget(m_findProduct, 1, 2);
    entry->addWidget(m_quantity, 1, 3);
    entry->setColumnStretch(1, 1);
    connect(m_barcode, &QLineEdit::editingFinished, this, [this] { run([this] { barcodeLeft(); }); });
    connect(m_name, &QLineEdit::editingFinished, this, [this] { run([this] { nameLeft(); }); });
    connect(m_quantity, &QLineEdit::editingFinished, this, [this] { run([this] { quantityLeft(); }); });
    connect(m_findProduct, &QPushButton::clicked, this, [this] { run([this] { findProduct(); }); });
    v->addLayout(entry);

    addButtonRow(v, {{"btInserirProd", "Inserir produto", [this] { startItem(); }},
                     {"btConfirmarProd", "Confirmar produto", [this] { confirmItem(); }},
                     {"btCancelarProd", "Cancelar produto", [this] { setMode(Mode::Browsing); }},
                     {"btCarregar", "Carregar produtos consignados", [this] { showItems(m_code); }},
                     {"btImprimir", "Imprimir", [this] {
                          // Printing needs a chosen consignment; the throw stops the action before
                          // m_code is dereferenced.
                          requireConsignment();
                          m_needs.print(*m_code, this);
                      }}});
    addItemsGrid(v,
                 {{"CODBARRAS", "Cód. Barras"},
                  {"NMPROD", "Produto"},
                  {"UN", "UN"},
                  {"REFERENCIA", "Referência"},
                  {"PRECO", "Valor Unit."},
                  {"QTD", "Qtde."},
                  {"PCT_ACRESCIMO", "Acrés. (%)"},
                  {"ACRESCIMO", "Acréscimo"},
                  {"PCT_DESCONTO", "Desc. (%)"},
                  {"DESCONTO", "Desconto"},
                  {"TOTAL_COBRADO", "Total Cobrado"}},
                 QStringLiteral("TOTAL CONSIGNADO:"), "lblTotalConsignado");
    // A right-click offers removing an item; removeItem acts on the items' current row, which the
    // connection below keeps in step with the grid.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Excluir item"), this, [this] { run([this] { removeItem(); }); });
        menu.exec(grid()->viewport()->mapToGlobal(at));
    });
    // Keeps the items dataset's current row equal to the grid's, so removeItem reads the CODCAD of
    // the row the user selected.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) { items().setCurrentRow(index.row()); });
    body()->addWidget(box, 1);
}

// Only place that enables controls: head fields in Head, item fields in Item, and record actions
// in Browsing, most of them only with a current consignment.
void TFConsig::setMode(Mode mode)
{
    m_mode = mode;
    const bool head = mode == Mode::Head;
    const bool item = mode == Mode::Item;
    const bool browsing = mode == Mode::Browsing;
    m_type->setEnabled(head);
    m_date->setReadOnly(!head);
    m_due->setReadOnly(!head);
    m_findCustomer->setEnabled(head);
    button("btNova")->setEnabled(browsing);
    button("btGravar")->setEnabled(head);
    button("btCancelar")->setEnabled(head);
    button("btAlterar")->setEnabled(browsing && m_code);
    button("btExcluir")->setEnabled(browsing && m_code);
    button("btLocalizar")->setEnabled(browsing);
    // Finishing is offered only while the head last read has CADFINALIZD equal to "Não".
    button("btFinalizarCad")
        ->setEnabled(browsing && m_code &&
                     m_head.value(QStringLiteral("CADFINALIZD")).toString() == QStringLiteral("Não"));
    for (const char* name : {"btInserirProd", "btCarregar", "btImprimir"})
        button(name)->setEnabled(browsing && m_code);
    button("btConfirmarProd")->setEnabled(item);
    button("btCancelarProd")->setEnabled(item);
    for (QWidget* w : std::initializer_list<QWidget*>{m_barcode, m_name, m_findProduct, m_quantity})
        w->setEnabled(item);
    // Any mode other than Item drops the chosen product and the typed values, so a half-typed item
    // never outlives a reload or a cancel.
    if (!item)
        clearItemFields();
}

// The whole row is kept in m_head because settled, setMode and reject read its columns later; an
// empty hash blanks every field.
void TFConsig::showHead(const QHash<QString, QVariant>& head)
{
    m_head = head;
    m_codeLabel->setText(head.value(QStringLiteral("CODCAD")).toString());
    // Any type other than the internal one shows as the empty entry.
    m_type->setCurrentIndex(head.value(QStringLiteral("TPCONSIG")).toString() == internalConsignment() ? 1 : 0);
    m_date->setText(dateText(head.value(QStringLiteral("DTCAD"))));
    m_due->setText(dateText(head.value(QStringLiteral("VENCIMENTO"))));
    m_status->setText(head.value(QStringLiteral("STATUS")).toString());
    showConsignee(head);
    // The total comes from the head's VLCOBRADO column and is not summed from the grid.
    total()->setText(core::ptbr::money(data::moneyOf(head.value(QStringLiteral("VLCOBRADO")))));
}

// Columns missing from the hash give empty labels, and m_customer becomes 0 when CODCLI is
// missing, as after showHead({}).
void TFConsig::showConsignee(const QHash<QString, QVariant>& columns)
{
    for (auto it = m_consignee.cbegin(); it != m_consignee.cend(); ++it)
        it.value()->setText(columns.value(it.key()).toString().trimmed());
    m_customer = columns.value(QStringLiteral("CODCLI")).toInt();
}

// When no head row is found it throws before changing any state, so the previous consignment stays
// shown; m_code is set before showItems and setMode, which both read it.
void TFConsig::load(qint64 consignment)
{
    const QHash<QString, QVariant> head = consignmentHead(m_needs.server.connection(), consignment);
    if (head.isEmpty())
        throw OperationError(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Consignação não localizada!"));
    m_code = consignment;
    showHead(head);
    showItems(m_code);
    setMode(Mode::Browsing);
}

void TFConsig::clearItemFields()
{
    m_product.reset();
    m_barcode->clear();
    m_name->clear();
    m_quantity->clear();
}

// An empty optional clears both fields, so a lookup that finds nothing also wipes the text that
// was typed.
void TFConsig::showProduct(const std::optional<ConsignableProduct>& product)
{
    m_product = product;
    m_barcode->setText(product ? product->barcode : QString());
    m_name->setText(product ? product->name : QString());
}

// A head with a non-null DTBAIXA counts as settled; change and startItem refuse to run then.
bool TFConsig::settled() const
{
    const QVariant settledOn = m_head.value(QStringLiteral("DTBAIXA"));
    return settledOn.isValid() && !settledOn.isNull();
}

// Called first by every action that dereferences m_code.
void TFConsig::requireConsignment() const
{
    if (!m_code)
        throw warning(NoConsignment);
}

// The right check comes before anything is cleared, so a refused user keeps the current
// consignment; with m_code reset, the next save creates rather than changes.
void TFConsig::startNew()
{
    platform::requireRight(m_needs.services.rights, platform::RightKind::Insert, Module);
    m_code.reset();
    showItems(m_code);
    showHead({});
    m_date->setText(core::ptbr::date(m_needs.today()));
    setMode(Mode::Head);
    m_type->setFocus();
}

void TFConsig::findCustomer()
{
    // The type must be chosen before the consignee; with no search service the button does
    // nothing.
    if (m_type->currentIndex() <= 0)
        throw warning(QStringLiteral("Informe o tipo de consignação!"));
    if (!m_needs.services.searches)
        return;
    const std::optional<QVariant> key = m_needs.services.searches->open(
        {QStringLiteral("CLIENTE"), QStringLiteral("Consig"), QStringLiteral("LOCALIZAR CLIENTE")}, this);
    if (!key)
        return;
    QHash<QString, QVariant> columns = consigneeColumns(m_needs.server.connection(), key->toInt());
    // Forces TPCLIENTE to "Cliente", replacing any value consigneeColumns returned.
    columns.insert(QStringLiteral("TPCLIENTE"), QStringLiteral("Cliente"));
    showConsignee(columns);
}

void TFConsig::save()
{
    // Index 1 gives the internal type and any other index empty text; dates that do not parse are
    // sent empty.
    const ConsignmentInput input{m_type->currentIndex() == 1 ? internalConsignment() : QString(), m_customer,
                                 typedDate(m_date), typedDate(m_due)};
    if (m_code)
        m_registry.change(*m_code, input);
    else
        m_code = m_registry.create(input);
    // m_code already holds the new code from create, so the saved consignment stays current even
    // if load then throws.
    load(*m_code);
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Cadastro efetuado com sucesso!\rInforme agora os itens a serem consignados."));
}

// Cancelling an edit of a saved consignment rereads it and drops the typed changes; an unsaved new
// one is only blanked.
void TFConsig::cancelHead()
{
    if (m_code)
        load(*m_code);
    else {
        showHead({});
        setMode(Mode::Browsing);
    }
}

void TFConsig::change()
{
    requireConsignment();
    // The settled check comes before the right check, so a settled consignment gets this warning
    // whatever the user's rights.
    if (settled())
        throw warning(QStringLiteral("Consignação finalizada!"));
    platform::requireRight(m_needs.services.rights, platform::RightKind::Change, Module);
    setMode(Mode::Head);
    m_type->setFocus();
}

void TFConsig::remove()
{
    requireConsignment();
    platform::requireRight(m_needs.services.rights, platform::RightKind::Delete, Module);
    // The default answer is No; declining leaves the consignment and the screen as they are.
    if (!messages().ask(MessageIcon::Question, QStringLiteral("Atenção"), QStringLiteral("Confirma a exclusão?"),
                        platform::DefaultButton::No))
        return;
    m_registry.remove(*m_code);
    m_code.reset();
    showHead({});
    showItems(m_code);
    setMode(Mode::Browsing);
}

void TFConsig::find()
{
    // Closing the search without a choice leaves the screen unchanged.
    if (const std::optional<qint64> chosen = m_needs.findConsignment(this))
        load(*chosen);
}

void TFConsig::finishRegistration()
{
    requireConsignment();
    // The reload after finishing refreshes m_head, which decides whether the finish button stays
    // enabled.
    m_registry.finishRegistration(*m_code);
    load(*m_code);
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Cadastro finalizado com sucesso!"));
}

void TFConsig::startItem()
{
    // The settled check runs before the right check and before requireConsignment.
    if (settled())
        throw warning(QStringLiteral("Consignação finalizada!"));
    platform::requireRight(m_needs.services.rights, platform::RightKind::Insert, Module);
    requireConsignment();
    setMode(Mode::Item);
    m_barcode->setFocus();
}

void TFConsig::barcodeLeft()
{
    // Skips the lookup when the trimmed text equals the current product's barcode, so leaving the
    // field again neither repeats the query nor resets the product.
    if (m_mode != Mode::Item || m_barcode->text().trimmed().isEmpty() ||
        (m_product && m_product->barcode == m_barcode->text().trimmed()))
        return;
    showProduct(productByBarcode(m_needs.server.connection(), m_barcode->text()));
}

void TFConsig::nameLeft()
{
    // Unlike the barcode check, the name is compared without trimming.
    if (m_mode != Mode::Item || m_name->text().trimmed().isEmpty() || (m_product && m_product->name == m_name->text()))
        return;
    showProduct(productByName(m_needs.server.connection(), m_name->text()));
}

void TFConsig::findProduct()
{
    if (!m_needs.services.searches)
        return;
    const std::optional<QVariant> key = m_needs.services.searches->open(
        {QStringLiteral("PRODUTO"), QStringLiteral("Consig"), QStringLiteral("LOCALIZAR PRODUTO")}, this);
    if (key)
        showProduct(productByCode(m_needs.server.connection(), key->toInt()));
    // Focus moves to the quantity whether or not a product was chosen.
    m_quantity->setFocus();
}

void TFConsig::quantityLeft()
{
    const std::optional<core::Quantity> q = core::ptbr::parseQuantity(m_quantity->text());
    // Does nothing outside Item mode, with no product, or for text that does not parse or is zero
    // or negative.
    if (m_mode != Mode::Item || !m_product || !q || *q <= core::Quantity())
        return;
    // The stock as it stands now, not as it was when the product was chosen.
    const std::optional<core::Quantity> stock = m_registry.stockOf(m_product->code);
    // Unknown stock counts as zero, so any positive quantity gets checked against 0; the field is
    // cleared and focused before the throw so the user retypes it.
    if (const std::optional<QString> text = unavailableText(stock.value_or(core::Quantity()), *q)) {
        m_quantity->clear();
        m_quantity->setFocus();
        throw warning(*text);
    }
}

void TFConsig::confirmItem()
{
    requireConsignment();
    if (!m_product)
        throw warning(QStringLiteral("Informe o produto!"));
    // The fourth field is left empty here; the product and quantity come from the item fields.
    ConsignmentItemInput input{*m_code, m_product->code,
                               core::ptbr::parseQuantity(m_quantity->text()).value_or(core::Quantity()), std::nullopt};
    m_registry.addItem(input);
    // The reload returns to Browsing and clears the fields, so each further item starts again with
    // startItem.
    load(*m_code);
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Item incluído com sucesso!"));
}

void TFConsig::removeItem()
{
    // Acts only in Browsing with a selected row among the items fetched.
    if (m_mode != Mode::Browsing || items().currentRow() < 0 || items().fetchedCount() == 0)
        return;
    m_registry.removeItem(items().value(QStringLiteral("CODCAD")).toLongLong());
    // Reloads so the grid and the head total show the removal.
    load(*m_code);
}

void TFConsig::reject()
{
    QString question;
    // The first matching case sets the question: editing a head, editing an item, a saved
    // consignment without items, then a saved one not finished.
    if (m_mode == Mode::Head)
        question =
            QStringLiteral("O cadastro da consignação não está finalizado. \rDeseja sair sem finalizar o cadastro?");
    else if (m_mode == Mode::Item)
        question = QStringLiteral("Deseja sair sem salvar as alterações?");
    else if (m_code && items().isEmpty())
        question = QStringLiteral("O cadastro de consignação selecionado não possui itens adicionados. Deseja sair?");
    else if (m_code && m_head.value(QStringLiteral("CADFINALIZD")).toString() == QStringLiteral("Não"))
        question =
            QStringLiteral("O cadastro da consignação não foi finalizado!\rDeseja sair sem finalizar o cadastro?");
    // Asks only when a question was set, with Yes as the default; declining keeps the screen open.
    if (!question.isEmpty() &&
        !messages().ask(MessageIcon::Question, QStringLiteral("Atenção"), question, platform::DefaultButton::Yes))
        return;
    QDialog::reject();
}

} // namespace purchasing
