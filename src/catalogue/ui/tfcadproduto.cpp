/*
 * Product registry screen. The constructor builds the field boxes and wires each price input so
 * that leaving it recomputes costs and prices, writing back only the columns the recomputation
 * changed. Inserting first asks for a barcode in mayInsert, refuses one already taken, and hands
 * it to rowStarted, which also zeroes stock and sales totals. Saving is checked by
 * checkProductBeforeSave, and edits of an existing row are written inside
 * stock::saveWithPriceHistory. The group, manufacturer and supplier lists are filled by a search
 * or by opening their own registries.
 */
#include "catalogue/ui/tfcadproduto.h"

#include "catalogue/product_barcodes.h"
#include "catalogue/product_prices.h"
#include "catalogue/product_registry_rows.h"
#include "catalogue/product_save_check.h"
#include "catalogue/ui/inline_list_field.h"
#include "catalogue/ui/unit_list_field.h"
#include "core/quantity.h"
#include "data/values.h"
#include "forms/check_field.h"
#include "forms/date_field.h"
#include "forms/decimal_field.h"
#include "forms/screen_catalog.h"
#include "forms/search_screens.h"
#include "forms/text_field.h"
#include "platform/message_service.h"
#include "platform/session.h"
#include "stock/price_history.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

namespace catalogue {

using forms::DecimalField;
using forms::DecimalKind;
using forms::FieldOption;
using platform::MessageIcon;

namespace {

// The only column isFieldEditable locks, and only outside Insert.
const QString Stock = QStringLiteral("QTDESTATU");

// The fields whose leaving recomputes costs and prices.
const char* const PriceInputs[] = {
    "VLCOMPRA", "PCTICMS", "PCTISS",   "PCTIPI",  "VL_OUTROS_CUSTOS", "PCTLPU",
    "VLVENDA",  "PCTLPU2", "VLVENDA2", "PCTLPU3", "VLVENDA3",
};

// Pairs a column with its tooltip text, given in UTF-8 because of the accents.
struct Hint {
    const char* column;
    const char* text;
};

// Each column names a field added by addFields, which runs before the constructor applies these
// hints.
const Hint Hints[] = {
    {"CODBARRAS", "Código de barras do produto"},
    {"NMPROD", "Nome do produto"},
    {"UNIDMED", "Unidade de venda do produto"},
    {"QTDESTATU", "Quantidade atual no estoque"},
    {"QTDESTMIN", "Emite um alerta ao atingir a quantidade mínima em estoque"},
    {"MOSTRA_ESTQ_BAIXO", "Monitora o estoque e emite um alerta ao atingir o estoque mínimo"},
    {"PCTLPU", "Margem de lucro pretendida (Valor à vista)"},
    {"PCTLPU2", "Margem de lucro pretendida (Valor à prazo)"},
    {"PCTLPU3", "Margem de lucro pretendida (Valor atacado)"},
    {"VLVENDA", "Valor de venda da tabela 'À Vista'"},
    {"VLVENDA2", "Valor de venda da tabela 'À Prazo'"},
    {"VLVENDA3", "Valor de venda da tabela 'Atacado'"},
};

// Small button that never takes focus. Clicking it leaves the focus in the field being edited
// instead of pulling it away.
QToolButton* smallButton(const QString& text, const char* name, const QString& tip)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// If the box is cancelled, QInputDialog::getText returns an empty string. rowStarted then leaves
// CODBARRAS unwritten.
QString askForBarcode(QWidget* parent)
{
    return QInputDialog::getText(parent, QStringLiteral("Código de Barras"),
                                 QStringLiteral("Informe o código de barras"));
}

// Order matters: addFields must run first, because the hints, the event filter and the price
// connections look fields up by column and use m_barcode and m_unit, which are set there.
TFCadProduto::TFCadProduto(const forms::ScreenServices& services, const forms::ScreenCatalog& screens,
                           platform::InstallRoot root, BarcodePrompt barcodePrompt,
                           std::unique_ptr<data::Dataset> products, QWidget* parent)
    : RegisterScreen(services, std::move(products), QStringLiteral("FCadProduto"), parent), m_screens(screens),
      m_root(std::move(root)), m_barcodePrompt(std::move(barcodePrompt))
{
    setObjectName(QStringLiteral("FCadProduto"));
    setTitle(QStringLiteral("CADASTRO DE PRODUTO"));
    addFields();
    setGrid({
        {QStringLiteral("CODPROD"), QStringLiteral("Código")},
        {QStringLiteral("CODBARRAS"), QStringLiteral("Código de Barras")},
        {QStringLiteral("NMPROD"), QStringLiteral("Produto")},
        {QStringLiteral("REFERENCIA"), QStringLiteral("Referência")},
        {QStringLiteral("QTDESTATU"), QStringLiteral("Estoque Atual")},
        {QStringLiteral("QTDESTMIN"), QStringLiteral("Estoque Mínimo")},
        {QStringLiteral("UNIDMED"), QStringLiteral("Unidade")},
        {QStringLiteral("VLCOMPRA"), QStringLiteral("Valor de Compra")},
        {QStringLiteral("PCTICMS"), QStringLiteral("ICMS (%)")},
        {QStringLiteral("VLICMS"), QStringLiteral("ICMS (R$)")},
        {QStringLiteral("PCTISS"), QStringLiteral("ISS (%)")},
        {QStringLiteral("VLISS"), QStringLiteral("ISS (R$)")},
        {QStringLiteral("PCTIPI"), QStringLiteral("IPI (%)")},
        {QStringLiteral("VLIPI"), QStringLiteral("IPI (R$)")},
        {QStringLiteral("VL_OUTROS_CUSTOS"), QStringLiteral("Outros Custos")},
        {QStringLiteral("VLTC"), QStringLiteral("Custo Total")},
        {QStringLiteral("VLVENDA"), QStringLiteral("Valor de Venda (À Vista)")},
        {QStringLiteral("PCTLPU"), QStringLiteral("Lucro % (À Vista)")},
        {QStringLiteral("VLPU"), QStringLiteral("Lucro R$ (À Vista)")},
        {QStringLiteral("VLVENDA2"), QStringLiteral("Valor de Venda (À Prazo)")},
        {QStringLiteral("PCTLPU2"), QStringLiteral("Lucro % (À Prazo)")},
        {QStringLiteral("VLPU2"), QStringLiteral("Lucro R$ (À Prazo)")},
        {QStringLiteral("TAMANHO"), QStringLiteral("Tamanho")},
        {QStringLiteral("COR"), QStringLiteral("Cor")},
        {QStringLiteral("CODGRUPO"), QStringLiteral("Cód. Grupo")},
        {QStringLiteral("NMGRUPO"), QStringLiteral("Grupo")},
        {QStringLiteral("CODFABR"), QStringLiteral("Cód. Fabricante")},
        {QStringLiteral("NMFABR"), QStringLiteral("Fabricante/Marca")},
        {QStringLiteral("CODFORN"), QStringLiteral("Cód. Fornecedor")},
        {QStringLiteral("NMFANTFORN"), QStringLiteral("Fornecedor")},
        {QStringLiteral("MOSTRA_ESTQ_BAIXO"), QStringLiteral("Estoque monitorado")},
        {QStringLiteral("DTCAD"), QStringLiteral("Data do Cadastro")},
    });
    setSearch({QStringLiteral("PRODUTO"), QStringLiteral("CadProduto"), QStringLiteral("LOCALIZAR PRODUTO")});
    setDeleteQuestion(QStringLiteral("Confirma Exclusão?"));
    addExtraButton(QStringLiteral("Ajuda+Dicas"), "btAjuda", [this] { showHelp(); });

    for (const Hint& hint : Hints)
        setFieldHint(QString::fromLatin1(hint.column), QString::fromUtf8(hint.text));
    // Lets eventFilter reselect the barcode text whenever the box regains focus during editing.
    m_barcode->installEventFilter(this);

    for (const char* column : PriceInputs) {
        const QString name = QString::fromLatin1(column);
        // The static_cast holds because every PriceInputs column is added through the money or
        // percentage helper, both of which make a DecimalField.
        auto* field = static_cast<DecimalField*>(fieldOf(name));
        // editingFinished fires on Return or when focus leaves the line edit. The captured name
        // tells recomputeAfterLeaving which input was left.
        connect(field->lineEdit(), &QLineEdit::editingFinished, this,
                [this, name] { run([this, name] { recomputeAfterLeaving(name); }); });
    }
    // Units are loaded once here and again after any registry screen opened from this one.
    m_unit->reloadUnits();
}

void TFCadProduto::addFields()
{
    // typed is an empty option set: the field is neither read-only nor required.
    const forms::FieldOptions readOnly(FieldOption::ReadOnly);
    const forms::FieldOptions typed;
    // The three helpers differ only in the DecimalKind passed, which decides how the value is
    // shown and entered.
    auto money = [&](const char* column, const char* label, forms::FieldOptions options = {}) {
        addField<DecimalField>(QString::fromLatin1(column), QString::fromUtf8(label), DecimalKind::Money, options);
    };
    auto percentage = [&](const char* column, const char* label, forms::FieldOptions options = {}) {
        addField<DecimalField>(QString::fromLatin1(column), QString::fromUtf8(label), DecimalKind::Percentage, options);
    };
    auto quantity = [&](const char* column, const char* label, forms::FieldOptions options = {}) {
        addField<DecimalField>(QString::fromLatin1(column), QString::fromUtf8(label), DecimalKind::Quantity, options);
    };

    addFieldBox(QStringLiteral("Produto"));
    addTextField(QStringLiteral("CODPROD"), QStringLiteral("Cód. de Cadastro"), readOnly);
    // Keeps the barcode line edit for the event filter and the focus selection.
    m_barcode = addTextField(QStringLiteral("CODBARRAS"), QStringLiteral("Código de Barras")).lineEdit();
    auto* generate = new QPushButton(QStringLiteral("Gerar código de barras"));
    generate->setObjectName(QStringLiteral("btGerarCodBarras"));
    generate->setFocusPolicy(Qt::NoFocus);
    connect(generate, &QPushButton::clicked, this, [this] { run([this] { generateBarcode(); }); });
    addBeside(QStringLiteral("CODBARRAS"), generate);
    addTextField(QStringLiteral("NMPROD"), QStringLiteral("Produto"))
        .lineEdit()
        ->setFixedWidth(forms::boxWidth(fieldOf(QStringLiteral("NMPROD"))->editor(), 50));
    // Kept so that the constructor and openRegistry can reload the unit list.
    m_unit = &addField<UnitListField>(QStringLiteral("UNIDMED"), QStringLiteral("Unidade"), typed);
    auto* addUnit = smallButton(QStringLiteral("+"), "btCadUnidade", QStringLiteral("Cadastrar Unidade"));
    connect(addUnit, &QToolButton::clicked, this,
            [this] { run([this] { openRegistry(QStringLiteral("TFCadUnidMed")); }); });
    addBeside(QStringLiteral("UNIDMED"), addUnit);
    addTextField(QStringLiteral("TAMANHO"), QStringLiteral("Tamanho"));
    addTextField(QStringLiteral("COR"), QStringLiteral("Cor"));
    addTextField(QStringLiteral("REFERENCIA"), QStringLiteral("Referência"));

    addFieldBox(QStringLiteral("Classificação"));
    // One lookup per row: where to store the field, the product column shown, the source table
    // with its key and name columns, the search title, the registry screen to open, and the add
    // button's name and tip.
    struct Registry {
        InlineListField** field;
        const char* column;
        const char* label;
        const char* table;
        const char* keyColumn;
        const char* nameColumn;
        const char* searchTitle;
        const char* screen;
        const char* addName;
        const char* addTip;
    };
    // For suppliers the product column NMFANTFORN differs from the source name column NMFANT,
    // which is why the name column is given separately.
    const Registry registries[] = {
        {&m_group, "NMGRUPO", "Grupo", "GRUPO", "CODGRUPO", "NMGRUPO", "LOCALIZAR GRUPO", "TFCadGrupo", "btCadGrupo",
         "Cadastrar Grupo"},
        {&m_manufacturer, "NMFABR", "Fabricante/Marca", "FABRICANTE", "CODFABR", "NMFABR", "LOCALIZAR FABRICANTE/MARCA",
         "TFCadFabricante", "btCadFabricante", "Cadastrar Fabricante/Marca"},
        {&m_supplier, "NMFANTFORN", "Fornecedor", "FORNECEDOR", "CODFORN", "NMFANT", "LOCALIZAR FORNECEDOR",
         "TFCadFornecedor", "btCadFornecedor", "Cadastrar Fornecedor"},
    };
    for (const Registry& r : registries) {
        const QString table = QString::fromLatin1(r.table);
        const QString key = QString::fromLatin1(r.keyColumn);
        InlineListField* field =
            &addField<InlineListField>(QString::fromLatin1(r.column), QString::fromUtf8(r.label),
                                       InlineListSource{table, key, QString::fromLatin1(r.nameColumn), key}, typed);
        *r.field = field;
        // The object name is btLoc plus the table, for example btLocGRUPO.
        auto* search = smallButton(QStringLiteral("..."), qPrintable(QStringLiteral("btLoc") + table),
                                   QStringLiteral("Localizar"));
        // Hidden when no search service exists. searchInto checks the same pointer again, so a
        // click never reaches a null service.
        search->setVisible(services().searches != nullptr);
        const QString title = QString::fromUtf8(r.searchTitle);
        // The lambda captures field, table and title by value, so each button keeps its own row's
        // values after the loop moves on.
        connect(search, &QToolButton::clicked, this,
                [this, field, table, title] { run([=, this] { searchInto(field, table, title); }); });
        auto* add = smallButton(QStringLiteral("+"), r.addName, QString::fromUtf8(r.addTip));
        const QString screen = QString::fromLatin1(r.screen);
        connect(add, &QToolButton::clicked, this, [this, screen] { run([=, this] { openRegistry(screen); }); });
        // Both buttons share one margin-free container so that they sit together beside the field.
        auto* buttons = new QWidget;
        auto* h = new QHBoxLayout(buttons);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(search);
        h->addWidget(add);
        addBeside(QString::fromLatin1(r.column), buttons);
    }

    addFieldBox(QStringLiteral("Estoque"));
    quantity("QTDESTATU", "Estoque Atual");
    quantity("QTDESTMIN", "Estoque Mínimo");
    // Stores "Sim" when checked and "Não" when unchecked. rowStarted writes "Não" for a new
    // product.
    addField<forms::CheckField>(QStringLiteral("MOSTRA_ESTQ_BAIXO"), QStringLiteral("Monitorar Estq. Mínimo"),
                                QVariant(QStringLiteral("Sim")), QVariant(QStringLiteral("Não")), typed);

    // The costs, sale prices and sales boxes all use this same placement.
    const forms::BoxPlace right{.row = -1, .column = 1};
    forms::FieldBox& costs = addFieldBox(QStringLiteral("Custos"), 2, right);
    money("VLCOMPRA", "Valor de Compra");
    // Leaves the cell beside VLCOMPRA empty so that each percentage sits beside its amount in the
    // two columns: PCTICMS|VLICMS, PCTISS|VLISS, PCTIPI|VLIPI, VL_OUTROS_CUSTOS|PCT_OUTROS_CUSTOS,
    // and then VLTC alone.
    costs.skip();
    percentage("PCTICMS", "ICMS (%)");
    money("VLICMS", "ICMS (R$)", readOnly);
    percentage("PCTISS", "ISS (%)");
    money("VLISS", "ISS (R$)", readOnly);
    percentage("PCTIPI", "IPI (%)");
    money("VLIPI", "IPI (R$)", readOnly);
    money("VL_OUTROS_CUSTOS", "Outros Custos (R$)");
    percentage("PCT_OUTROS_CUSTOS", "Outros Custos (%)", readOnly);
    money("VLTC", "Custo Total", readOnly);

    // The nine fields below are added table by table, each as profit %, profit amount and sale
    // value, in the same order as the three row labels.
    addFieldBox(QStringLiteral("Valores de Venda"), 3, right)
        .setTable({QStringLiteral("Tabela de Preço I\n(À Vista)"), QStringLiteral("Tabela de Preço II\n(À Prazo)"),
                   QStringLiteral("Tabela de Preço III\n(Atacado)")},
                  {QStringLiteral("Lucro (%):"), QStringLiteral("Lucro (R$):"), QStringLiteral("Valor de Venda:")});
    percentage("PCTLPU", "Lucro (%)");
    money("VLPU", "Lucro (R$)", readOnly);
    money("VLVENDA", "Valor de Venda");
    percentage("PCTLPU2", "Lucro (%)");
    money("VLPU2", "Lucro (R$)", readOnly);
    money("VLVENDA2", "Valor de Venda");
    percentage("PCTLPU3", "Lucro (%)");
    money("VLPU3", "Lucro (R$)", readOnly);
    money("VLVENDA3", "Valor de Venda");

    forms::FieldBox& sales = addFieldBox(QStringLiteral("Vendas"), 2, right);
    quantity("QTDVENDIDA", "Qtde. Vendida", readOnly);
    money("VLVZSVENDIDO", "Valor Vendido", readOnly);
    money("VLLUCROVENDIDO", "Lucro nas Vendas", readOnly);
    money("SOMADESCAPLIC", "Descontos Concedidos", readOnly);
    money("SOMAACRESAPLIC", "Acréscimos Aplicados", readOnly);
    // With five totals in two columns, the skip fills the third row's empty cell, so DTCAD and
    // USUARIO share the next row.
    sales.skip();
    addField<forms::DateField>(QStringLiteral("DTCAD"), QStringLiteral("Cadastrado em"),
                               forms::DateField::Kind::DateTime, readOnly);
    addTextField(QStringLiteral("USUARIO"), QStringLiteral("Cadastrado por"), readOnly);
}

// selectAll is queued through singleShot(0) so that it runs after the line edit has handled the
// focus event itself.
bool TFCadProduto::eventFilter(QObject* watched, QEvent* event)
{
    // The focus may come back with the window after the barcode box closed:
    // the barcode shows selected, as when tabbed into.
    if (watched == m_barcode && event->type() == QEvent::FocusIn && isEditing())
        QTimer::singleShot(0, m_barcode, &QLineEdit::selectAll);
    // The event is always passed on; this filter never consumes one.
    return RegisterScreen::eventFilter(watched, event);
}

// Runs before an insert starts. The barcode asked for is checked against existing products, and a
// taken one cancels the insert with a warning.
bool TFCadProduto::mayInsert()
{
    const QString barcode = m_barcodePrompt(this);
    if (ProductBarcodes(dataset().connection()).taken(barcode)) {
        services().messages.show(MessageIcon::Warning, QStringLiteral("Atenção"),
                                 QStringLiteral("Código de Barras já está cadastrado!"));
        return false;
    }
    // Remembered for rowStarted, which writes it into the new row.
    m_newBarcode = barcode;
    return true;
}

// Defaults apply only to a row in Insert state; editing an existing product changes nothing here.
void TFCadProduto::rowStarted()
{
    if (dataset().state() != data::Dataset::State::Insert)
        return;
    data::Dataset& d = dataset();
    if (!m_newBarcode.isEmpty())
        d.setValue(QStringLiteral("CODBARRAS"), m_newBarcode);
    // A new product has no stock until it is typed, and no sales.
    for (const char* column : {"QTDESTATU", "QTDVENDIDA"})
        d.setValue(QString::fromLatin1(column), QVariant::fromValue(core::Quantity()));
    // The sales totals, discount amounts, total cost and profit all start as a zero Money.
    for (const char* column :
         {"VLVZSVENDIDO", "VLLUCROVENDIDO", "SOMADESCAPLIC", "SOMAACRESAPLIC", "VLDESC", "PCTDESC", "VLTC", "VLPU"})
        d.setValue(QString::fromLatin1(column), QVariant::fromValue(core::Money()));
    // A new product starts with low-stock monitoring off and APLICAR_DESCONTO set to 0.
    d.setValue(QStringLiteral("MOSTRA_ESTQ_BAIXO"), QStringLiteral("Não"));
    d.setValue(QStringLiteral("APLICAR_DESCONTO"), 0);
}

// For example, QTDESTATU is editable in Insert and not in Edit, while every other column returns
// true in both states.
bool TFCadProduto::isFieldEditable(const forms::Field& field, data::Dataset::State state) const
{
    // Stock changes only through sales, adjustments, orders and returns.
    return field.column() != Stock || state == data::Dataset::State::Insert;
}

// Replaces the dataset's query with the product statement for the chosen key, so the dataset is
// reloaded to that product.
void TFCadProduto::showChosenRow(const QVariant& key)
{
    const data::SearchStatement rows = productsFromStatement(key);
    dataset().setQuery(rows.select, rows.params);
}

// The check reads values straight from the dataset. When the refusal names no focus column, no
// editor is given, so focus is not moved.
std::optional<forms::RegisterScreen::Refusal> TFCadProduto::validateRow()
{
    const auto refusal = checkProductBeforeSave([this](const QString& column) { return dataset().value(column); });
    if (!refusal)
        return std::nullopt;
    return Refusal{refusal->text, refusal->focusColumn.isEmpty() ? nullptr : editorOf(refusal->focusColumn)};
}

// Inserts go straight to the base write. Edits are wrapped by saveWithPriceHistory with the
// product code, the session login and the current time, and the base write runs as its callback.
void TFCadProduto::writeRow()
{
    if (dataset().state() != data::Dataset::State::Edit)
        return RegisterScreen::writeRow();
    stock::saveWithPriceHistory(dataset().connection(), dataset().value(QStringLiteral("CODPROD")).toInt(),
                                services().session.login(), QDateTime::currentDateTime(),
                                [this] { RegisterScreen::writeRow(); });
}

// Collects every price column into PriceValues, with null or invalid values as no value. It then
// lets catalogue::recomputeAfterLeaving work out the changes and writes back only the columns
// listed as changed.
void TFCadProduto::recomputeAfterLeaving(const QString& column)
{
    if (m_recomputing || !isEditing())
        return;
    m_recomputing = true; // the warning takes the focus: the field is left again
    const auto done = qScopeGuard([this] { m_recomputing = false; });

    PriceValues values;
    for (const QString& c : priceColumns()) {
        const QVariant v = dataset().value(c);
        // For example, an empty VLICMS enters as std::nullopt, and if it is reported as changed
        // while still empty, it is written back as a null QVariant.
        values[c] = v.isNull() || !v.isValid() ? std::nullopt : std::optional(data::moneyOf(v));
    }
    const PriceRecomputation result = catalogue::recomputeAfterLeaving(column, values);
    // Only valid input is reloaded. Invalid text stays in the field as typed.
    if (fieldOf(column)->hasValidInput())
        fieldOf(column)->load(); // as typed, now written as every amount is ("18" shows "18,00")
    for (const QString& c : result.changed) {
        const std::optional<core::Money> v = values.value(c);
        dataset().setValue(c, v ? QVariant::fromValue(*v) : QVariant());
        // Each changed column is reloaded into its editor after setValue, as is done after every
        // direct dataset write in this file.
        fieldOf(c)->load();
    }
    // The warning comes after all writes, so the fields already show the new values. It is also
    // why m_recomputing guards re-entry, since the box takes the focus.
    if (!result.warning.isEmpty())
        services().messages.show(MessageIcon::Warning, QStringLiteral("Atenção"), result.warning);
}

// Does nothing outside editing. The code comes from ProductBarcodes using the scale-label prefix
// of the install root, and load() puts it into the editor.
void TFCadProduto::generateBarcode()
{
    if (!isEditing())
        return;
    const QString code = ProductBarcodes(dataset().connection()).generate(scaleLabelPrefix(m_root));
    dataset().setValue(QStringLiteral("CODBARRAS"), code);
    fieldOf(QStringLiteral("CODBARRAS"))->load();
}

// The unit list is reloaded whichever registry was opened. The group, manufacturer and supplier
// lists are not reloaded here.
void TFCadProduto::openRegistry(const QString& screen)
{
    m_screens.open(forms::ScreenRequest{screen, this});
    m_unit->reloadUnits();
}

// Returns silently without a search service or outside editing. When the search returns no key,
// nothing is chosen and the field keeps its value.
void TFCadProduto::searchInto(InlineListField* field, const QString& table, const QString& title)
{
    if (!services().searches || !isEditing())
        return;
    const std::optional<QVariant> key = services().searches->open({table, QStringLiteral("CadProduto"), title}, this);
    if (key)
        field->choose(*key);
}

// Opens the tips screen with this title and the help page found under the install root.
void TFCadProduto::showHelp()
{
    forms::ScreenRequest request{QStringLiteral("TFTips"), this};
    request.title = QStringLiteral("CADASTRO DE PRODUTOS");
    request.document = m_root.entry(QStringLiteral("Ajuda/cadprod.html"));
    m_screens.open(request);
}

} // namespace catalogue
