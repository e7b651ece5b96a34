/*
 * Implements the individual price adjustment screen. After "Novo Reajuste", typing part of a
 * barcode or name drops down the matching products; leaving the box, or clicking a row, loads the
 * chosen product's current values and its price history. Each new value is written into m_sheet
 * when its box is left, and the sheet's rule for that box recomputes the dependent figures, which
 * are redrawn with the rates of change. Confirm checks the values and passes an order to
 * PriceAdjustment, and the history key of a failed attempt is kept for the next try. m_busy stops
 * handlers re-entering while a message takes the focus.
 */
#include "stock/ui/tfalteravlprod.h"

#include "stock/ui/product_choice_list.h"

#include "core/ptbr.h"
#include "data/connection.h"
#include "data/dataset_model.h"
#include "data/values.h"
#include "forms/frozen_columns.h"
#include "forms/grid_columns.h"
#include "platform/message_service.h"
#include "stock/ui/price_history_grid.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace stock {

namespace {

using core::Money;
using platform::MessageIcon;

// Tax names in the order of the tax arrays' indices, and used in the boxes' object names
// ("cePctICMSNovo").
const char* const TaxNames[] = {"ICMS", "ISS", "IPI"};

// Boxes the program fills stand on the window's colour; a figure may take a
// colour of its own.
void paintBox(QLineEdit* box, const QString& colour = {})
{
    // Read-only boxes take the window's background, and a colour is added as the text colour. An
    // editable box given no colour gets an empty style sheet, which drops any earlier colour.
    QString sheet = box->isReadOnly() ? QStringLiteral("background-color: palette(window);") : QString();
    if (!colour.isEmpty())
        sheet += QStringLiteral("color: %1;").arg(colour);
    box->setStyleSheet(sheet);
}

// A box of an amount or a percentage with two decimals; a tax percentage
// shows "%" after it. Empty means no value.
QLineEdit* valueBox(const QString& name, bool typed, bool taxPercent = false)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setProperty("taxPercent", taxPercent);
    // The fixed width fits "000.000.000,00%" plus 12 pixels: nine digits with separators, two
    // decimals and a percent sign.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00%")) + 12);
    if (typed) {
        // Up to 15 digits or dots, then an optional comma with at most two decimals, then an
        // optional "%". "1.234,5%" is accepted, "12,345" is not.
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,15}(,[0-9]{0,2})?%?")), box));
    } else {
        // Computed boxes cannot be typed into and are skipped by the focus.
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        paintBox(box);
    }
    return box;
}

std::optional<Money> valueIn(const QLineEdit* box)
{
    // A trailing "%" is dropped, so a tax box showing "12,00%" reads as 12,00; a blank box means
    // no value.
    QString text = box->text().trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    if (text.isEmpty())
        return std::nullopt;
    return core::ptbr::parseMoney(text);
}

void showValue(QLineEdit* box, const std::optional<Money>& value)
{
    if (!value) {
        box->clear();
        return;
    }
    // Values show rounded to two decimals in pt-BR form. Only boxes that valueBox marked as tax
    // percentages get "%" added.
    const QString text = core::ptbr::money(value->roundedTo2());
    box->setText(box->property("taxPercent").toBool() ? text + QLatin1Char('%') : text);
}

// Green above zero, red at or below it, nothing without a value.
void colourProfit(QLineEdit* box, const std::optional<Money>& profit)
{
    // The rounded profit is compared, so 0,004 counts as zero and shows red.
    paintBox(box, !profit                          ? QString()
                  : profit->roundedTo2() > Money() ? QStringLiteral("green")
                                                   : QStringLiteral("red"));
}

QLabel* figure(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The figure stays wide enough for "-000.000,00%" plus 8 pixels, so the labels keep their
    // width as values change.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-000.000,00%")) + 8);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// A rate of change: the amount green for a rise and red for a fall, and
// its size in % ("—" when the current value is zero).
void showRate(QLabel* amount, QLabel* percent, const std::optional<RateOfChange>& rate)
{
    // With no rate, both labels are emptied and the amount loses its colour.
    if (!rate) {
        amount->clear();
        percent->clear();
        amount->setStyleSheet({});
        return;
    }
    amount->setText(core::ptbr::money(rate->amount.roundedTo2()));
    // A change of exactly zero shows with no colour.
    amount->setStyleSheet(rate->amount > Money()   ? QStringLiteral("color: green")
                          : rate->amount < Money() ? QStringLiteral("color: red")
                                                   : QString());
    // With no percent (the current value is zero), "—" is shown instead of a number.
    percent->setText(rate->percent ? core::ptbr::money(rate->percent->roundedTo2()) + QLatin1Char('%')
                                   : QStringLiteral("—"));
}

// A titled box of values laid out in a grid.
std::pair<QGroupBox*, QGridLayout*> gridGroup(const QString& title, const QString& name)
{
    auto* group = new QGroupBox(title);
    group->setObjectName(name);
    return {group, new QGridLayout(group)};
}

QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// m_search is built from the history table's metadata and supplies the statements the grid lists.
// history is owned by the screen.
TFAlteraVlProd::TFAlteraVlProd(const forms::ScreenServices& services, PriceAdjustment& adjustment,
                               std::unique_ptr<data::Dataset> history, QWidget* parent)
    : ScreenShell(services.messages, parent), m_adjustment(adjustment), m_history(std::move(history)),
      m_search(m_history->connection().metadata(m_history->table()))
{
    setObjectName(QStringLiteral("FAlteraVlProd"));
    setTitle(QStringLiteral("REAJUSTE INDIVIDUAL DE PREÇOS"));

    // The product.
    auto* productRow = new QHBoxLayout;
    // Barcode width fits 16 digits plus 12 pixels; 25 characters may still be typed into it.
    m_barcode = new QLineEdit;
    m_barcode->setObjectName(QStringLiteral("edCodBarras"));
    m_barcode->setMaxLength(25);
    m_barcode->setFixedWidth(m_barcode->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16 + 12);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("edProduto"));
    m_name->setMaxLength(70);
    m_code = new QLabel;
    m_code->setObjectName(QStringLiteral("lblCodigo"));
    m_code->setMinimumWidth(m_code->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    productRow->addWidget(new QLabel(QStringLiteral("Código de Barras:")));
    productRow->addWidget(m_barcode);
    productRow->addSpacing(8);
    productRow->addWidget(new QLabel(QStringLiteral("Produto:")));
    productRow->addWidget(m_name, 1);
    productRow->addSpacing(8);
    productRow->addWidget(new QLabel(QStringLiteral("Código:")));
    productRow->addWidget(m_code);
    body()->addLayout(productRow);

    // The products matching what is typed, over the panels below.
    m_list = new ProductChoiceList(this);
    // The list is a child of the screen itself, not of a layout, so showChoices can place it over
    // the panels. A clicked cell selects only by its row.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row) { run([this, row] { chooseListed(row); }); });

    // Current and new values, and the rates of change.
    auto* values = new QGridLayout;
    // Row 0 holds current costs, new costs and the rates (top-aligned); row 1 holds current and
    // new sale values. The stretch on column 3 keeps the panels to the left.
    values->addWidget(costGroup(QStringLiteral("CUSTOS ATUAIS"), m_currentBoxes, "Atual", false), 0, 0);
    m_newCosts = costGroup(QStringLiteral("NOVOS CUSTOS"), m_newBoxes, "Novo", true);
    values->addWidget(m_newCosts, 0, 1);
    values->addWidget(ratesGroup(), 0, 2, Qt::AlignTop);
    values->addWidget(saleGroup(QStringLiteral("VALORES DE VENDA ATUAIS"), m_currentBoxes, "Atual", false), 1, 0);
    m_newSales = saleGroup(QStringLiteral("NOVOS VALORES DE VENDA"), m_newBoxes, "Novo", true);
    values->addWidget(m_newSales, 1, 1);
    values->setColumnStretch(3, 1);
    body()->addLayout(values);
    body()->addWidget(historyArea(), 1);

    m_start = addButton(QStringLiteral("Novo Reajuste"), "btNovoReajuste", [this] { startAdjustment(); });
    m_confirm = addButton(QStringLiteral("Confirmar"), "btConfirmar", [this] { confirm(); });
    m_cancel = addButton(QStringLiteral("Cancelar"), "btCancelar", [this] { cancelAdjustment(); });
    buttonRow()->addStretch();

    // textEdited fires only for the user's typing, so the setText calls in moveInList and
    // showProduct do not start a new lookup.
    connect(m_barcode, &QLineEdit::textEdited, this,
            [this] { run([this] { productTyped(m_barcode, PriceAdjustment::Lookup::BarcodeStartsWith); }); });
    connect(m_name, &QLineEdit::textEdited, this,
            [this] { run([this] { productTyped(m_name, PriceAdjustment::Lookup::NameContains); }); });
    // eventFilter handles these boxes' arrow keys and the moment they lose the focus.
    for (QLineEdit* box : {m_barcode, m_name})
        box->installEventFilter(this);
    connectNewValues();

    // Until a product is shown, the history runs the statement of m_search.none().
    run([this] { m_history->setQuery(m_search.none().select); });
    setAdjusting(false);
}

// Line edits losing the focus while the screen is destroyed emit editingFinished, so they are
// disconnected first, before valueLeft or productLeft could run on a half-destroyed screen.
TFAlteraVlProd::~TFAlteraVlProd()
{
    // The boxes losing the focus as they go tell this screen no more.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->disconnect(this);
    // The views go while the dataset they show is still there.
    m_history->disconnect(this);
    // Frozen columns, view and model go before m_history, a member destroyed after this body, and
    // after its signals are cut.
    m_frozen.reset();
    delete m_grid;
    delete m_model;
}

// Fills one costs panel into the given Boxes, with prefix telling the current ("Atual") object
// names from the new ("Novo") ones. typed makes the purchase price, tax percentages and other
// costs editable; tax amounts and the total cost are always computed.
QWidget* TFAlteraVlProd::costGroup(const QString& title, Boxes& boxes, const char* prefix, bool typed)
{
    const QString p = QString::fromLatin1(prefix);
    const auto [group, grid] = gridGroup(title, QStringLiteral("gbCustos") + p);
    boxes.purchase = valueBox(QStringLiteral("ceVlCompra") + p, typed);
    grid->addWidget(caption(QStringLiteral("Preço de Compra:")), 0, 0);
    grid->addWidget(boxes.purchase, 0, 1);
    for (int t = 0; t < TaxCount; ++t) {
        const QString tax = QString::fromLatin1(TaxNames[t]);
        boxes.taxPercent[t] = valueBox(QStringLiteral("cePct") + tax + p, typed, true);
        boxes.taxAmount[t] = valueBox(QStringLiteral("ceVl") + tax + p, false);
        grid->addWidget(caption(tax + QLatin1Char(':')), t + 1, 0);
        grid->addWidget(boxes.taxPercent[t], t + 1, 1);
        grid->addWidget(boxes.taxAmount[t], t + 1, 2);
    }
    boxes.otherCosts = valueBox(QStringLiteral("ceOutrosCustos") + p, typed);
    boxes.totalCost = valueBox(QStringLiteral("ceCustoTotal") + p, false);
    grid->addWidget(caption(QStringLiteral("Outros Custos:")), 4, 0);
    grid->addWidget(boxes.otherCosts, 4, 1);
    grid->addWidget(caption(QStringLiteral("Custo Total:")), 5, 0);
    grid->addWidget(boxes.totalCost, 5, 1);
    return group;
}

// Fills one sale panel: a row per table, where typed makes the price and the profit percentage
// editable. The profit amount is always computed.
QWidget* TFAlteraVlProd::saleGroup(const QString& title, Boxes& boxes, const char* prefix, bool typed)
{
    const QString p = QString::fromLatin1(prefix);
    const auto [group, grid] = gridGroup(title, QStringLiteral("gbVenda") + p);
    grid->addWidget(new QLabel(QStringLiteral("Valor de Venda")), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Lucro Por Unid. (R$)")), 0, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Lucro Por Unid. (%)")), 0, 3, Qt::AlignCenter);
    for (int t = 0; t < TableCount; ++t) {
        const QString n = QString::number(t + 1);
        boxes.price[t] = valueBox(QStringLiteral("ceVlVendaTab") + n + p, typed);
        boxes.profit[t] = valueBox(QStringLiteral("ceLucroTab") + n + p, false);
        boxes.percent[t] = valueBox(QStringLiteral("cePctLucroTab") + n + p, typed);
        grid->addWidget(caption(QStringLiteral("TABELA %1:").arg(n)), t + 1, 0);
        grid->addWidget(boxes.price[t], t + 1, 1);
        grid->addWidget(boxes.profit[t], t + 1, 2);
        grid->addWidget(boxes.percent[t], t + 1, 3);
    }
    return group;
}

// The rate labels are shared members that showRates updates after each new value.
QWidget* TFAlteraVlProd::ratesGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Taxa de Variação"));
    group->setObjectName(QStringLiteral("gbTaxaVariacao"));
    auto* grid = new QGridLayout(group);
    m_purchaseChange = figure("lblVarCompra");
    m_purchaseChangePercent = figure("lblVarCompraPct");
    m_costChange = figure("lblVarCusto");
    m_costChangePercent = figure("lblVarCustoPct");
    grid->addWidget(new QLabel(QStringLiteral("R$")), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("%")), 0, 2, Qt::AlignRight);
    grid->addWidget(caption(QStringLiteral("Preço de Compra:")), 1, 0);
    grid->addWidget(m_purchaseChange, 1, 1);
    grid->addWidget(m_purchaseChangePercent, 1, 2);
    grid->addWidget(caption(QStringLiteral("Custo Total:")), 2, 0);
    grid->addWidget(m_costChange, 2, 1);
    grid->addWidget(m_costChangePercent, 2, 2);
    return group;
}

QWidget* TFAlteraVlProd::historyArea()
{
    auto* area = new QWidget;
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);

    auto* list = new QGroupBox(QStringLiteral("Histórico de Reajustes do Produto"));
    auto* listLayout = new QVBoxLayout(list);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("dbgHistorico"));
    // The same column list feeds the model, the column widths and the range of frozen columns.
    const QList<data::GridColumn> columns = priceHistoryGrid();
    m_model = new data::DatasetModel(*m_history, columns, this);
    m_grid->setModel(m_model);
    m_model->linkSelection(m_grid->selectionModel());
    forms::setUpRowGrid(m_grid);
    m_grid->setMinimumHeight(m_grid->verticalHeader()->defaultSectionSize() * 6);
    forms::fitGridColumns(m_grid, columns, m_history->connection().metadata(m_history->table()));
    listLayout->addWidget(m_grid, 1);
    m_frozen = std::make_unique<forms::FrozenColumns>(m_grid);
    auto* fixedRow = new QHBoxLayout;
    m_fixed = new QSpinBox;
    m_fixed->setObjectName(QStringLiteral("ceColunasFixas"));
    // At most all columns but one can be frozen, so at least one column still scrolls.
    m_fixed->setRange(0, int(columns.size()) - 1);
    connect(m_fixed, &QSpinBox::valueChanged, this, [this](int n) { m_frozen->setCount(n); });
    fixedRow->addWidget(new QLabel(QStringLiteral("Colunas Fixas:")));
    fixedRow->addWidget(m_fixed);
    fixedRow->addStretch();
    listLayout->addLayout(fixedRow);
    row->addWidget(list, 1);

    auto* previous = new QGroupBox(QStringLiteral("Valores Anteriores ao Reajuste Selecionado"));
    previous->setObjectName(QStringLiteral("gbValoresAnteriores"));
    auto* grid = new QGridLayout(previous);
    QList<std::pair<QString, QString>> items{
        {QStringLiteral("VLCOMP_ANT"), QStringLiteral("Preço de Compra:")},
        {QStringLiteral("PCT_ICMS_ANT"), QStringLiteral("ICMS (%):")},
        {QStringLiteral("VL_ICMS_ANT"), QStringLiteral("ICMS (R$):")},
        {QStringLiteral("PCT_ISS_ANT"), QStringLiteral("ISS (%):")},
        {QStringLiteral("VL_ISS_ANT"), QStringLiteral("ISS (R$):")},
        {QStringLiteral("PCT_IPI_ANT"), QStringLiteral("IPI (%):")},
        {QStringLiteral("VL_IPI_ANT"), QStringLiteral("IPI (R$):")},
        {QStringLiteral("VL_OUTROSCUSTOS_ANT"), QStringLiteral("Outros Custos:")},
        {QStringLiteral("VLCT_ANT"), QStringLiteral("Custo Total:")},
    };
    for (int t = 1; t <= TableCount; ++t) {
        items.append({QStringLiteral("VLV_TB%1_ANT").arg(t), QStringLiteral("Valor de Venda (Tabela %1):").arg(t)});
        items.append(
            {QStringLiteral("VLPU_TB%1_ANT").arg(t), QStringLiteral("Lucro por Unid. R$ (Tabela %1):").arg(t)});
        items.append(
            {QStringLiteral("PCTLPU_TB%1_ANT").arg(t), QStringLiteral("Lucro por Unid. % (Tabela %1):").arg(t)});
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* value = new QLabel;
        value->setObjectName(QStringLiteral("lblAnt_") + items[i].first);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000.000,00")) + 8);
        // The first nine items (purchase, taxes, other costs, total) fill columns 0–1 on rows 0–8.
        // The nine table items fill columns 2–3, so item 9 (VLV_TB1_ANT) goes on row 0 of column
        // 2.
        const int column = i < 9 ? 0 : 2;
        const int line = i < 9 ? i : i - 9;
        grid->addWidget(caption(items[i].second), line, column);
        grid->addWidget(value, line, column + 1);
        m_previous.append({items[i].first, value});
    }
    row->addWidget(previous);
    // The previous values follow the selected history row and are refreshed when the rows are
    // reset by a new query.
    connect(m_history.get(), &data::Dataset::currentRowChanged, this, [this] { showPreviousValues(); });
    connect(m_history.get(), &data::Dataset::rowsReset, this, [this] { showPreviousValues(); });
    return area;
}

// Each editable new box, when its edit finishes, stores its parsed value in m_sheet.values and
// calls the sheet's matching rule. Only the percentage and price rules return a profit question.
// The references captured point into members, so they stay valid for the screen's life.
void TFAlteraVlProd::connectNewValues()
{
    const auto onLeaving = [this](QLineEdit* box, std::function<ProfitQuestion()> rule) {
        connect(box, &QLineEdit::editingFinished, this, [this, box, rule] { valueLeft(rule, box); });
    };
    Boxes& b = m_newBoxes;
    PriceAdjustmentSheet& s = m_sheet;
    onLeaving(b.purchase, [this, &s, &b] {
        s.values.purchase = valueIn(b.purchase);
        s.purchaseLeft();
        return ProfitQuestion::None;
    });
    for (int t = 0; t < TaxCount; ++t)
        onLeaving(b.taxPercent[t], [this, &s, &b, t] {
            s.values.taxPercent[t] = valueIn(b.taxPercent[t]);
            s.taxPercentLeft(t);
            return ProfitQuestion::None;
        });
    onLeaving(b.otherCosts, [this, &s, &b] {
        s.values.otherCosts = valueIn(b.otherCosts);
        s.otherCostsLeft();
        return ProfitQuestion::None;
    });
    for (int t = 0; t < TableCount; ++t) {
        onLeaving(b.percent[t], [this, &s, &b, t] {
            s.values.tables[t].percent = valueIn(b.percent[t]);
            return s.percentLeft(t);
        });
        onLeaving(b.price[t], [this, &s, &b, t] {
            s.values.tables[t].price = valueIn(b.price[t]);
            return s.priceLeft(t);
        });
    }
}

void TFAlteraVlProd::valueLeft(const std::function<ProfitQuestion()>& rule, QLineEdit* box)
{
    // Nothing happens while another box's question is open, when the box is disabled, or outside
    // an adjustment, since Confirm is enabled only during one.
    if (m_busy || !box->isEnabled() || !m_confirm->isEnabled())
        return;
    // Only a value the user changed: Enter and the focus moving on both
    // finish an edit, and passing through a field changes nothing.
    if (!box->isModified())
        return;
    // The flag is cleared first, so the same value is not handled twice when both Enter and the
    // focus change finish it.
    box->setModified(false);
    // Every return after this point clears m_busy again, through the guard.
    m_busy = true; // a question takes the focus: the box is left again
    const auto done = qScopeGuard([this] { m_busy = false; });
    ProfitQuestion question = ProfitQuestion::None;
    // When run reports a failure, nothing is redrawn and no question is asked.
    if (!run([&] { question = rule(); }))
        return;
    showNewValues();
    showRates();
    // Answering yes keeps the value. Answering no returns to the box with its text selected.
    if (question != ProfitQuestion::None &&
        !messages().ask(MessageIcon::Question, QStringLiteral("Atenção"), profitQuestionText(question),
                        platform::DefaultButton::Yes)) {
        // Marked as modified again, so leaving the box reruns its rule and asks once more.
        box->setModified(true); // asked again when left again
        box->setFocus();
        box->selectAll();
    }
}

// Fills a panel's boxes from a set of values. An absent value empties its box.
void TFAlteraVlProd::showValues(Boxes& b, const NewPriceValues& v)
{
    showValue(b.purchase, v.purchase);
    for (int t = 0; t < TaxCount; ++t) {
        showValue(b.taxPercent[t], v.taxPercent[t]);
        showValue(b.taxAmount[t], v.taxAmount[t]);
    }
    showValue(b.otherCosts, v.otherCosts);
    showValue(b.totalCost, v.totalCost);
    for (int t = 0; t < TableCount; ++t) {
        showValue(b.price[t], v.tables[t].price);
        showValue(b.profit[t], v.tables[t].profit);
        showValue(b.percent[t], v.tables[t].percent);
    }
}

// Only the new profits are coloured; the current panel's profits keep the plain look.
void TFAlteraVlProd::showNewValues()
{
    showValues(m_newBoxes, m_sheet.values);
    for (int t = 0; t < TableCount; ++t)
        colourProfit(m_newBoxes.profit[t], m_sheet.values.tables[t].profit);
}

// The current values are copied into a NewPriceValues so the same showValues fills the current
// boxes.
void TFAlteraVlProd::showCurrentValues(const CostsAndPrices& v)
{
    NewPriceValues shown;
    shown.purchase = v.purchase;
    for (int t = 0; t < TaxCount; ++t) {
        shown.taxPercent[t] = v.taxes[t].percent;
        shown.taxAmount[t] = v.taxes[t].amount;
    }
    shown.otherCosts = v.otherCosts;
    shown.totalCost = v.totalCost;
    for (int t = 0; t < TableCount; ++t)
        shown.tables[t] = {v.tables[t].price, v.tables[t].profit, v.tables[t].percent};
    showValues(m_currentBoxes, shown);
}

void TFAlteraVlProd::showRates()
{
    showRate(m_purchaseChange, m_purchaseChangePercent, m_sheet.purchaseChange());
    showRate(m_costChange, m_costChangePercent, m_sheet.totalCostChange());
}

void TFAlteraVlProd::showPreviousValues()
{
    // Values show only when the dataset is open and on a fetched row. Otherwise every label is
    // cleared, as are the labels of null columns.
    const bool row = m_history->isOpen() && m_history->currentRow() >= 0 && m_history->fetchedCount() > 0;
    for (const auto& [column, label] : m_previous) {
        const QVariant v = row ? m_history->value(column) : QVariant();
        label->setText(v.isValid() && !v.isNull() ? core::ptbr::money(data::moneyOf(v).roundedTo2()) : QString());
    }
}

// Outside an adjustment only "Novo Reajuste" works; during one, everything but it does.
void TFAlteraVlProd::setAdjusting(bool adjusting)
{
    m_barcode->setEnabled(adjusting);
    m_name->setEnabled(adjusting);
    m_newCosts->setEnabled(adjusting);
    m_newSales->setEnabled(adjusting);
    m_confirm->setEnabled(adjusting);
    m_cancel->setEnabled(adjusting);
    m_start->setEnabled(!adjusting);
}

// Resets the chosen product, the choices, the pending key and the sheet, empties both panels, and
// sets the history back to the none() statement.
void TFAlteraVlProd::clearEverything()
{
    m_product.reset();
    m_choices.clear();
    m_pendingKey.reset();
    m_sheet = PriceAdjustmentSheet();
    m_barcode->clear();
    m_name->clear();
    m_code->clear();
    m_list->hide();
    for (Boxes* b : {&m_currentBoxes, &m_newBoxes}) {
        for (QLineEdit* box : {b->purchase, b->otherCosts, b->totalCost})
            box->clear();
        for (int i = 0; i < 3; ++i)
            for (QLineEdit* box : {b->taxPercent[i], b->taxAmount[i], b->price[i], b->profit[i], b->percent[i]})
                box->clear();
        // The profit boxes are repainted without colour, dropping any green or red.
        for (QLineEdit* box : b->profit)
            paintBox(box);
    }
    showRates();
    // The grid empties with the new statement, and through rowsReset the previous values clear
    // too.
    m_history->setQuery(m_search.none().select);
}

void TFAlteraVlProd::startAdjustment()
{
    clearEverything();
    setAdjusting(true);
    m_barcode->setFocus();
}

void TFAlteraVlProd::cancelAdjustment()
{
    clearEverything();
    setAdjusting(false);
    m_start->setFocus();
}

// Every edit queries again: the barcode box looks up by prefix, the name box by any part. Emptying
// the box hides the list.
void TFAlteraVlProd::productTyped(QLineEdit* box, PriceAdjustment::Lookup lookup)
{
    if (box->text().isEmpty()) {
        m_choices.clear();
        m_list->hide();
        return;
    }
    m_choices = m_adjustment.findProducts(lookup, box->text());
    m_list->showChoices(m_choices, m_barcode, m_name);
}

void TFAlteraVlProd::moveInList(int step)
{
    // moveBy returns -1 when the list is empty, and nothing else changes then.
    const int row = m_list->moveBy(step);
    if (row < 0)
        return;
    // The product moved to shows with its current values.
    if (const std::optional<ProductPrices> product = m_adjustment.product(m_choices[row].code)) {
        m_code->setText(QString::number(product->code));
        m_barcode->setText(product->barcode);
        m_name->setText(product->name);
        showCurrentValues(product->values);
    }
}

// A click selects the row, then is handled as leaving the name box.
void TFAlteraVlProd::chooseListed(int row)
{
    m_list->selectRow(row);
    productLeft(m_name);
}

// Takes the selected listed row, or the first one when none is selected, as the product. Empty
// text leaves the product as it was, and the list is hidden in every case.
void TFAlteraVlProd::productLeft(QLineEdit* box)
{
    if (m_busy)
        return;
    // The error message takes the focus and fires FocusOut again, and m_busy turns that second
    // call away.
    m_busy = true; // the message takes the focus: the box is left again
    const auto done = qScopeGuard([this] {
        m_busy = false;
        m_list->hide();
    });
    if (box->text().isEmpty())
        return;
    // With no choices, for example when the typed text matched nothing, the product is not found
    // and everything about it is cleared.
    const int row = m_list->currentRow() >= 0 ? m_list->currentRow() : 0;
    const std::optional<ProductPrices> product =
        row < m_choices.size() ? m_adjustment.product(m_choices[row].code) : std::nullopt;
    if (!product) {
        m_product.reset();
        m_code->clear();
        m_barcode->clear();
        m_name->clear();
        messages().show(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Produto não localizado!"));
        return;
    }
    showProduct(*product);
}

void TFAlteraVlProd::showProduct(const ProductPrices& product)
{
    m_product = product;
    // A pending key belonged to an attempt for the product shown before, so it is dropped.
    m_pendingKey.reset();
    m_code->setText(QString::number(product.code));
    m_barcode->setText(product.barcode);
    m_name->setText(product.name);
    // The sheet is rebuilt on the product's current values but keeps the new values already typed.
    const NewPriceValues typed = m_sheet.values;
    m_sheet = PriceAdjustmentSheet(product.values);
    m_sheet.values = typed;
    showCurrentValues(product.values);
    showRates();
    // The grid lists this product's price history.
    const data::SearchStatement list = m_search.listOfProduct(product.code);
    m_history->setQuery(list.select, list.params);
}

void TFAlteraVlProd::confirm()
{
    using Field = AdjustmentProblem::Field;
    // On a problem the focus goes to the barcode box, to the new purchase price, or to the price
    // box of the table the problem names.
    if (const std::optional<AdjustmentProblem> problem = checkAdjustment(m_product.has_value(), m_sheet.values)) {
        messages().show(MessageIcon::Warning, QStringLiteral("Atenção"), problem->text);
        QLineEdit* focus = problem->field == Field::Product    ? m_barcode
                           : problem->field == Field::Purchase ? m_newBoxes.purchase
                                                               : m_newBoxes.price[problem->table];
        focus->setFocus();
        return;
    }
    // The order carries the product's current values as the base and m_pendingKey as the history
    // key.
    PriceAdjustmentOrder order{m_product->code, m_product->values, m_sheet.values, m_pendingKey};
    // A failed attempt keeps its key: confirming again never writes twice.
    auto keep = qScopeGuard([&] { m_pendingKey = order.history; });
    // If confirm throws, the guard copies into m_pendingKey any key the order got before failing,
    // so trying again never writes twice.
    m_adjustment.confirm(order);
    keep.dismiss();
    messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                    QStringLiteral("Reajuste realizado com sucesso!!!"));
    clearEverything();
    setAdjusting(false);
    m_start->setFocus();
}

// While the list is open, arrow keys typed in the product boxes move its selection and are
// consumed, so the cursor stays put: Down and Right step forward, Up and Left step back.
bool TFAlteraVlProd::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (box == m_barcode || box == m_name)) {
        if (event->type() == QEvent::KeyPress && m_list->isVisible()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Left) {
                run([this, key] { moveInList(key == Qt::Key_Down || key == Qt::Key_Right ? 1 : -1); });
                return true;
            }
        }
        // Losing the focus during an adjustment counts as leaving the product box.
        if (event->type() == QEvent::FocusOut && m_confirm->isEnabled())
            run([this, box] { productLeft(box); });
    }
    // Every other event, including each FocusOut, goes on to the base class.
    return ScreenShell::eventFilter(watched, event);
}

} // namespace stock
