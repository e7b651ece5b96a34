/*
 * Draws one product's sales per day over a chosen period as a bar chart. The user picks the
 * product by typing into the barcode or name box, which fills a choice list through the finder.
 * Leaving the box or clicking a row loads the product from the server into m_product and the
 * read-only boxes. Analisar checks the product and dates, then replaces the view's chart with a
 * new one built from salesByDay. showOptions applies the six check boxes to that chart, and does
 * so again on every toggle. Printing and image saving go through the injected ChartOutput.
 */
#include "catalogue/ui/tfgrafcest.h"

#include "core/ptbr.h"
#include "forms/date_field.h"
#include "stock/ui/product_choice_list.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QValueAxis>

#include <algorithm>

namespace catalogue {

using platform::MessageIcon;
using stock::PriceAdjustment;

namespace {

const QString ChartTitle = QStringLiteral("GRÁFICO DO CONTROLE DE ESTOQUE");

// The width fits the given number of '0' digits plus 16 pixels of margin, so 8 leaves room for
// eight digits.
QLineEdit* readOnlyBox(const char* objectName, int characters)
{
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(objectName));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + 16);
    return box;
}

} // namespace

// An empty today falls back to the system date. Passing one makes the date checks in analyse run
// against a fixed day.
TFGrafCEst::TFGrafCEst(platform::MessageService& messages, data::Connection& server, ProductFinder findProducts,
                       reports::ChartOutput output, Today today, QWidget* parent)
    : ScreenShell(messages, parent), m_server(server), m_findProducts(std::move(findProducts)),
      m_output(std::move(output)), m_today(today ? std::move(today) : Today([] { return QDate::currentDate(); }))
{
    setObjectName(QStringLiteral("FGrafCEst"));
    setTitle(ChartTitle);

    auto* product = new QGroupBox(QStringLiteral("Produto"));
    auto* grid = new QGridLayout(product);
    m_barcode = new QLineEdit;
    m_barcode->setObjectName(QStringLiteral("edCodBarras"));
    m_barcode->setMaximumWidth(m_barcode->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16 + 16);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("edNmProd"));
    m_code = readOnlyBox("edCodProd", 8);
    m_unit = readOnlyBox("edUnidMed", 5);
    m_stock = readOnlyBox("edEstqAtual", 12);
    grid->addWidget(new QLabel(QStringLiteral("Cód. Barras")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Nome do Produto")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Código")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Unid.")), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Estq. Atual")), 0, 4);
    grid->addWidget(m_barcode, 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(m_code, 1, 2);
    grid->addWidget(m_unit, 1, 3);
    grid->addWidget(m_stock, 1, 4);
    grid->setColumnStretch(1, 1);

    m_from = forms::periodDateEdit("edDataInicial");
    m_to = forms::periodDateEdit("edDataFinal");
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Data inicial:")));
    period->addWidget(m_from);
    period->addSpacing(12);
    period->addWidget(new QLabel(QStringLiteral("Data final:")));
    period->addWidget(m_to);
    period->addSpacing(24);
    m_barValues = option(QStringLiteral("Valores nas barras"), "chkValores", true);
    m_legend = option(QStringLiteral("Legenda"), "chkLegenda", false);
    m_gridLines = option(QStringLiteral("Linhas de grade"), "chkGrade", true);
    m_title = option(QStringLiteral("Título"), "chkTitulo", true);
    m_animation = option(QStringLiteral("Animação"), "chkAnimacao", false);
    m_valueAxis = option(QStringLiteral("Eixo de quantidades"), "chkEixo", true);
    for (QCheckBox* box : {m_barValues, m_legend, m_gridLines, m_title, m_animation, m_valueAxis})
        period->addWidget(box);
    period->addStretch();
    grid->addLayout(period, 2, 0, 1, 5);
    body()->addWidget(product);

    // The view starts with an empty chart, so chart() and showOptions have a chart to act on
    // before the first analysis.
    m_view = new QChartView(new QChart);
    m_view->setObjectName(QStringLiteral("chtGrafico"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(760, 380);
    body()->addWidget(m_view, 1);

    m_list = new stock::ProductChoiceList(this);
    // The click selects the row first because productLeft reads the current row; this way it loads
    // the product that was clicked.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row) {
        m_list->selectRow(row);
        run([this] { productLeft(); });
    });
    connect(m_barcode, &QLineEdit::textEdited, this,
            [this] { run([this] { productTyped(m_barcode, PriceAdjustment::Lookup::BarcodeStartsWith); }); });
    connect(m_name, &QLineEdit::textEdited, this,
            [this] { run([this] { productTyped(m_name, PriceAdjustment::Lookup::NameContains); }); });
    // Both boxes are filtered so the arrow keys can walk the choice list while the focus stays in
    // the box.
    for (QLineEdit* box : {m_barcode, m_name}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::editingFinished, this, [this] { run([this] { productLeft(); }); });
    }

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbAnalise"));
    m_progress->setMaximumWidth(220);
    // A range of 0 to 1 at value 0 shows an empty bar until analyse sets the range to the number
    // of days.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblStatus"));
    addButton(QStringLiteral("Analisar"), "btAnalisar", [this] { analyse(); });
    addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { m_output.print(*m_view, this); });
    addButton(QStringLiteral("Salvar imagem"), "btSalvarImagem", [this] {
        // An empty string means there is no failure to report; any other text is shown as the
        // error.
        const QString failure = m_output.saveImage(*m_view, this, QStringLiteral("GraficoVendas.png"));
        if (!failure.isEmpty())
            this->messages().show(MessageIcon::Error, QStringLiteral("Erro"), failure);
    });
    buttonRow()->addWidget(m_progress);
    buttonRow()->addWidget(m_status, 1);
    fitToScreen();
}

QChart* TFGrafCEst::chart() const { return m_view->chart(); }

QCheckBox* TFGrafCEst::option(const QString& text, const char* objectName, bool checked)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setChecked(checked);
    connect(box, &QCheckBox::toggled, this, &TFGrafCEst::showOptions);
    return box;
}

bool TFGrafCEst::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down are taken from the box only while the choice list is visible. They move the list
    // by one row and are consumed; every other event goes to the base filter.
    if ((watched == m_barcode || watched == m_name) && event->type() == QEvent::KeyPress && m_list->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            m_list->moveBy(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    return ScreenShell::eventFilter(watched, event);
}

void TFGrafCEst::productTyped(QLineEdit* box, PriceAdjustment::Lookup lookup)
{
    // What is typed replaces the product until one is chosen again.
    m_product.reset();
    // The boxes are cleared together with m_product. analyse checks both, so it keeps refusing
    // until a product is chosen again.
    for (QLineEdit* shown : {m_code, m_unit, m_stock})
        shown->clear();
    // An empty box skips the lookup and hides the list.
    m_choices = box->text().isEmpty() ? QList<stock::ProductChoice>() : m_findProducts(lookup, box->text());
    if (m_choices.isEmpty()) {
        m_list->hide();
        return;
    }
    m_list->showChoices(m_choices, m_barcode, m_name);
}

void TFGrafCEst::productLeft()
{
    // The guard hides the list on every return, including when no product is found.
    const auto hide = qScopeGuard([this] { m_list->hide(); });
    // Each choice clears the list. A later editingFinished or click with nothing listed therefore
    // leaves the product as it is.
    if (!m_list->isVisible() || m_choices.isEmpty())
        return;
    // With no current row the first choice is taken. For example, three choices and currentRow -1
    // give row 0.
    const int row = std::max(m_list->currentRow(), 0);
    m_product = chartProduct(m_server, m_choices.value(row).code);
    m_choices.clear();
    // When the server returns no product, the boxes stay as productTyped cleared them, and analyse
    // will refuse.
    if (!m_product)
        return;
    m_code->setText(QString::number(m_product->code));
    m_barcode->setText(m_product->barcode);
    m_name->setText(m_product->name);
    m_unit->setText(m_product->unit);
    m_stock->setText(core::ptbr::quantity(m_product->stock));
}

void TFGrafCEst::analyse()
{
    const auto refuse = [this](MessageIcon icon, const QString& text, QWidget* focus) {
        messages().show(icon, icon == MessageIcon::Error ? QStringLiteral("Erro") : QStringLiteral("Atenção"), text);
        focus->setFocus();
    };
    // Both dates are parsed before the checks, so unreadable text is refused the same way as an
    // empty field.
    const std::optional<QDate> from = core::ptbr::parseDate(m_from->text());
    const std::optional<QDate> to = core::ptbr::parseDate(m_to->text());
    const QDate today = m_today();
    // The checks run in this order, and only the first failure is reported, with focus moved to
    // its field. Because from <= to is checked first, a start date after today is reported as such
    // even though the end date is after today too.
    if (!m_product || m_code->text().isEmpty())
        return refuse(MessageIcon::Warning, QStringLiteral("Informe o produto!"), m_barcode);
    if (!from)
        return refuse(MessageIcon::Warning, QStringLiteral("Informe a data inicial!"), m_from);
    if (!to)
        return refuse(MessageIcon::Warning, QStringLiteral("Informe a data final!"), m_to);
    if (*from > *to)
        return refuse(MessageIcon::Error, QStringLiteral("A data inicial não pode ser maior que a data final!"),
                      m_from);
    if (*from > today)
        return refuse(MessageIcon::Error,
                      QStringLiteral("A data inicial não pode ser maior que a data atual do sistema!"), m_from);
    if (*to > today)
        return refuse(MessageIcon::Error,
                      QStringLiteral("A data final não pode ser maior que a data atual do sistema!"), m_to);

    // The new chart is set before the query. A period with no sales therefore leaves an empty,
    // titled chart in place of the previous one.
    auto* chart = new QChart;
    chart->setTitle(ChartTitle + QStringLiteral("<br>") + m_product->barcode + QStringLiteral("-") + m_product->name);
    m_view->setChart(chart); // the view deletes the chart it showed before
    const QList<DaySales> days = salesByDay(m_server, m_product->code, *from, *to);
    if (days.isEmpty()) {
        showOptions();
        messages().show(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Nenhuma venda realizada deste produto no período selecionado."));
        return;
    }
    m_status->setText(QStringLiteral("Analisando vendas..."));
    m_progress->setRange(0, int(days.size()));
    auto* bars = new QBarSet(m_product->name);
    bars->setLabelColor(Qt::black);
    QStringList categories;
    double highest = 0;
    for (int i = 0; i < days.size(); ++i) {
        // Example: 25000 units draw a bar of 2.5, while the category text uses the quantity
        // itself.
        const double value = double(days[i].quantity.units()) / 10000.0; // drawn only; the label is exact
        bars->append(value);
        highest = std::max(highest, value);
        // Each category reads the day, a line break, then the quantity and the unit.
        categories << core::ptbr::date(days[i].day) + QStringLiteral("<br>") + core::ptbr::quantity(days[i].quantity) +
                          QLatin1Char(' ') + m_product->unit;
        m_progress->setValue(i + 1);
    }
    auto* series = new QBarSeries;
    series->append(bars);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    auto* days_ = new QBarCategoryAxis;
    days_->append(categories);
    chart->addAxis(days_, Qt::AlignBottom);
    series->attachAxis(days_);
    auto* quantities = new QValueAxis;
    // The axis tops out 15% above the tallest bar; a highest value of 40 gives a range of 0 to 46.
    quantities->setRange(0, highest * 1.15);
    quantities->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(quantities, Qt::AlignLeft);
    series->attachAxis(quantities);
    chart->setLocalizeNumbers(true);
    // With the Brazilian locale, the values printed on the bars and the axis use the comma as
    // decimal separator.
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    showOptions();
    m_status->setText(QStringLiteral("Concluído."));
}

void TFGrafCEst::showOptions()
{
    QChart* c = chart();
    // This runs on each toggle and at the end of analyse, so every option is reapplied to
    // whichever chart is showing.
    c->setAnimationOptions(m_animation->isChecked() ? QChart::SeriesAnimations : QChart::NoAnimation);
    c->legend()->setVisible(m_legend->isChecked());
    c->setTitleFont([&] {
        QFont f = c->titleFont();
        f.setBold(true);
        return f;
    }());
    // A hidden title is painted transparent rather than removed, so the chart keeps its title
    // text.
    c->setTitleBrush(m_title->isChecked() ? QBrush(Qt::black) : QBrush(Qt::transparent));
    for (QAbstractSeries* s : c->series())
        if (auto* bars = qobject_cast<QBarSeries*>(s))
            bars->setLabelsVisible(m_barValues->isChecked());
    // Grid lines follow their box on every axis, while the value-axis box shows or hides only the
    // vertical quantity axis.
    for (QAbstractAxis* axis : c->axes()) {
        axis->setGridLineVisible(m_gridLines->isChecked());
        if (axis->orientation() == Qt::Vertical)
            axis->setVisible(m_valueAxis->isChecked());
    }
}

} // namespace catalogue
