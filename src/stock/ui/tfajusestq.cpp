/*
 * Implements the stock adjustment screen on RegisterScreen. The constructor lays out the fields,
 * the grid, the buttons and the focus hints. rowStarted, validateRow and writeRow are the hooks
 * the register calls when a row starts, is checked and is saved. writeRow hands the typed row to
 * StockAdjustment::record rather than posting the dataset. m_key carries a key drawn by a failed
 * save over to the next save of the same row, and it is dropped when a row starts or a save
 * succeeds.
 */
#include "stock/ui/tfajusestq.h"

#include "data/values.h"
#include "forms/date_field.h"
#include "forms/decimal_field.h"
#include "forms/focus_hints.h"
#include "forms/list_field.h"
#include "forms/search_screens.h"
#include "forms/text_field.h"
#include "stock/stock_adjustment.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>

namespace stock {

namespace {

const QString Key = QStringLiteral("NRCAD");
const QString Movement = QStringLiteral("TPMOV");
const QString Date = QStringLiteral("DATA");
const QString Product = QStringLiteral("CODPROD");
const QString Barcode = QStringLiteral("CODBARRAS");
const QString Name = QStringLiteral("NMPROD");
const QString Quantity = QStringLiteral("QTD");
const QString Reason = QStringLiteral("MOTIVO");
const QString Remarks = QStringLiteral("OBS");
const QString Document = QStringLiteral("NRDOC");

// Reads the current dataset row into an entry. Date and product stay empty when their column holds
// no value or a null, so missingField can report them. Text columns become empty strings.
StockAdjustmentEntry entryOf(const data::Dataset& d)
{
    StockAdjustmentEntry e;
    e.movement = d.value(Movement).toString();
    if (d.value(Date).isValid() && !d.value(Date).isNull())
        e.date = d.value(Date).toDate();
    if (d.value(Product).isValid() && !d.value(Product).isNull())
        e.product = d.value(Product).toInt();
    e.barcode = d.value(Barcode).toString();
    e.productName = d.value(Name).toString();
    e.quantity = data::quantityOf(d.value(Quantity));
    e.reason = d.value(Reason).toString();
    e.remarks = d.value(Remarks).toString();
    e.document = d.value(Document).toString();
    return e;
}

} // namespace

TFAjusEstq::TFAjusEstq(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> adjustments,
                       StockAdjustment& operation, std::function<QDate()> today, QWidget* parent)
    : RegisterScreen(services, std::move(adjustments), QStringLiteral("FAjusEstq"), parent), m_operation(operation),
      m_today(std::move(today))
{
    setObjectName(QStringLiteral("FAjusEstq"));
    setTitle(QStringLiteral("AJUSTE DE ESTOQUE"));

    addField<forms::ListField>(Movement, QStringLiteral("Movimento"), QStringList{movementIn(), movementOut()},
                               forms::FieldOptions{});
    addField<forms::DateField>(Date, QStringLiteral("Data"), forms::DateField::Kind::Date, forms::FieldOptions{});

    // "Produto:": the barcode and the name the search put there, and the search.
    auto* product = new QWidget;
    // The product row lays out the barcode box, the name box and the search button side by side,
    // with no margins.
    auto* productRow = new QHBoxLayout(product);
    productRow->setContentsMargins(0, 0, 0, 0);
    m_findProduct = makeButton(QStringLiteral("Localizar produto"), "btLocalizarProduto");
    m_findProduct->setMinimumWidth(m_findProduct->fontMetrics().horizontalAdvance(m_findProduct->text()) + 24);
    // Never the dialog's default: Enter on it searches, and it goes with the
    // field panel while it may hold the focus.
    m_findProduct->setAutoDefault(false);
    connect(m_findProduct, &QPushButton::clicked, this, [this] { run([this] { findProduct(); }); });
    // Focus given to the product panel goes to the search button, the only control of the row that
    // can take it.
    product->setFocusProxy(m_findProduct);
    addPanelRow(QStringLiteral("Produto"), product);
    // addPanelRow put the panel into this QFormLayout. The two text fields added next land in it
    // as rows of their own, so each row is taken out again, its caption deleted, and its box moved
    // into the product row.
    auto* form = qobject_cast<QFormLayout*>(product->parentWidget()->layout());
    for (const auto& [column, caption] :
         {std::pair{Barcode, QStringLiteral("Cód. Barras")}, std::pair{Name, QStringLiteral("Produto")}}) {
        QWidget* box = addTextField(column, caption, forms::FieldOption::ReadOnly).editor();
        const QFormLayout::TakeRowResult taken = form->takeRow(box);
        delete taken.labelItem->widget();
        delete taken.labelItem;
        delete taken.fieldItem;
        box->setFocusPolicy(Qt::NoFocus);
        // Only the name box stretches (factor 1); the barcode box keeps its own width.
        productRow->addWidget(box, column == Name ? 1 : 0);
    }
    productRow->addWidget(m_findProduct);

    addField<forms::DecimalField>(Quantity, QStringLiteral("Quantidade"), forms::DecimalKind::Quantity,
                                  forms::FieldOptions{});
    addTextField(Reason, QStringLiteral("Motivo"));
    addTextField(Document, QStringLiteral("Documento"));
    addTextField(Remarks, QStringLiteral("Obs."));
    // The required fields stand out.
    for (QWidget* required : {editorOf(Movement), editorOf(Date), static_cast<QWidget*>(product), editorOf(Quantity)}) {
        // The product panel is cast so the list holds a single type. labelForField finds each
        // required row's caption, and only captions that are QLabels are made bold.
        if (auto* caption = qobject_cast<QLabel*>(form->labelForField(required))) {
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
        }
    }

    setGrid({{Movement, QStringLiteral("Movimento")},
             {Date, QStringLiteral("Data")},
             {Barcode, QStringLiteral("Cód. Barras")},
             {Name, QStringLiteral("Produto")},
             {Reason, QStringLiteral("Motivo")},
             {Quantity, QStringLiteral("Quantidade")},
             {Document, QStringLiteral("Documento")},
             {Remarks, QStringLiteral("Obs.")}});
    setButtons({Button::Insert, Button::Save, Button::Cancel});

    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("stbDica"));
    m_status->setSizeGripEnabled(false);
    layout()->addWidget(m_status);
    // Each hint is attached to the control that receives the focus for its field. The product hint
    // goes on the search button, because the barcode and name boxes never take the focus.
    const auto target = [this](const QString& column) { return fieldOf(column)->focusTarget(); };
    const std::pair<QWidget*, const char*> hints[] = {
        {target(Movement), "Selecione: 'Entrada' => Para somar ao estoque; 'Saída' => Para subtrair do estoque."},
        {m_findProduct, "Selecione o produto que terá o estoque modificado!"},
        {target(Date), "Data do ajuste"},
        {target(Quantity), "Quantidade a ser somada/subtraída do estoque"},
        {target(Reason), "Justificativa para o ajuste do estoque"},
        {target(Document), "Documento de identificação"},
        {target(Remarks), "Observação sobre o ajuste"},
    };
    // The callback clears the status bar on an empty text and shows any other text as the current
    // message.
    auto* shown = new forms::FocusHints(
        [this](const QString& text) { text.isEmpty() ? m_status->clearMessage() : m_status->showMessage(text); }, this);
    for (const auto& [control, text] : hints)
        shown->add(control, QString::fromUtf8(text));
}

// A new row forgets the key of any earlier failed attempt, so a different adjustment never reuses
// it. The row is dated by the clock given to the screen.
void TFAjusEstq::rowStarted()
{
    m_key.reset();
    dataset().setValue(Date, m_today());
}

std::optional<forms::RegisterScreen::Refusal> TFAjusEstq::validateRow()
{
    // Example: an entry with a movement, a date and a product but quantity 0 gives QTD, so the
    // warning goes to the quantity editor.
    const std::optional<QString> missing = missingField(entryOf(dataset()));
    if (!missing)
        return std::nullopt;
    // A missing product is reported as NMPROD. The focus then goes to the search button, because
    // the read-only name box cannot take it.
    return Refusal{requiredFieldsText(), *missing == Name ? m_findProduct : fieldOf(*missing)->focusTarget()};
}

void TFAjusEstq::writeRow()
{
    StockAdjustmentEntry entry = entryOf(dataset());
    // The key of a failed attempt comes back in, so record reuses it rather than drawing a new
    // one.
    entry.key = m_key;
    // A failed attempt keeps its key: trying again never records twice.
    auto keep = qScopeGuard([&] { m_key = entry.key; });
    // If record throws, the guard copies into m_key any key record put into entry before failing.
    // On success the guard is dismissed and m_key is cleared.
    const qint64 key = m_operation.record(entry);
    keep.dismiss();
    m_key.reset();
    // record already wrote the row, so the one typed in the dataset is dropped rather than posted.
    // The reopened dataset then shows the row from the server, and the cursor is placed on its
    // key.
    dataset().cancel();
    dataset().reopen();
    dataset().locate(Key, key);
}

// The search button works only while a row is being edited and a search service is present.
void TFAjusEstq::controlsUpdated() { m_findProduct->setEnabled(isEditing() && services().searches); }

// Opens the product search. A chosen key that names a product fills the code, barcode and name and
// reloads the two read-only boxes. A cancelled search or an unknown product leaves the row as it
// was.
void TFAjusEstq::findProduct()
{
    if (!isEditing() || !services().searches)
        return;
    const std::optional<QVariant> key = services().searches->open(
        {QStringLiteral("PRODUTO"), QStringLiteral("AjusEstq"), QStringLiteral("LOCALIZAR PRODUTO")}, this);
    if (key) {
        if (const std::optional<StockAdjustment::Product> p = m_operation.product(key->toInt())) {
            dataset().setValue(Product, p->code);
            // An empty barcode is stored as null, not as an empty string.
            dataset().setValue(Barcode, p->barcode.isEmpty() ? QVariant() : QVariant(p->barcode));
            dataset().setValue(Name, p->name);
            fieldOf(Barcode)->load();
            fieldOf(Name)->load();
        }
    }
    // The focus moves on to the quantity in every case, even after a cancelled search.
    fieldOf(Quantity)->focusTarget()->setFocus();
}

} // namespace stock
