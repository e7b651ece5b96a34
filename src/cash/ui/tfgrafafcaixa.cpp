/*
 * Charts the closing balances of the shifts a search found. The constructor shows an empty titled
 * chart and three buttons: one picks shifts through the ShiftPicker and draws them, one prints and
 * one saves a PNG through ChartOutput. showShifts loads the points with closingBalances for the
 * selection's query and puts a fresh chart on the view. That chart holds one line series, a
 * category axis of date and balance labels, and a value axis.
 */
#include "cash/ui/tfgrafafcaixa.h"

#include "core/ptbr.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace cash {

namespace {

const QString ChartTitle = QStringLiteral("GRÁFICO DO FECHAMENTO DO CAIXA");

// Each call builds a new chart, so every selection starts from a blank chart with the shared
// title.
QChart* emptyChart()
{
    auto* chart = new QChart;
    chart->setTitle(ChartTitle);
    QFont font = chart->titleFont();
    font.setBold(true);
    chart->setTitleFont(font);
    chart->legend()->hide();
    return chart;
}

} // namespace

TFGrafAFCaixa::TFGrafAFCaixa(platform::MessageService& messages, data::Connection& server, ShiftPicker pickShifts,
                             reports::ChartOutput output, QWidget* parent)
    : ScreenShell(messages, parent), m_server(server), m_pickShifts(std::move(pickShifts)), m_output(std::move(output))
{
    setObjectName(QStringLiteral("FGrafAFCaixa"));
    setTitle(ChartTitle);
    m_view = new QChartView(emptyChart());
    m_view->setObjectName(QStringLiteral("chtGrafico"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(800, 460);
    body()->addWidget(m_view, 1);

    addButton(QStringLiteral("Selecionar Data"), "btSelecionarData", [this] {
        if (const std::optional<ShiftSelection> selection = m_pickShifts(this))
            showShifts(*selection);
    });
    addButton(QStringLiteral("Imprimir"), "btImprimir", [this] { m_output.print(*m_view, this); });
    addButton(QStringLiteral("Salvar imagem"), "btSalvarImagem", [this] {
        const QString failure = m_output.saveImage(*m_view, this, QStringLiteral("GraficoFechamentoCaixa.png"));
        // An empty string from saveImage means the image was saved; any other text is shown as the
        // error.
        if (!failure.isEmpty())
            this->messages().show(platform::MessageIcon::Error, QStringLiteral("Erro"), failure);
    });
    buttonRow()->addStretch();
    fitToScreen();
}

QChart* TFGrafAFCaixa::chart() const { return m_view->chart(); }

void TFGrafAFCaixa::showShifts(const ShiftSelection& selection)
{
    const QList<ClosingBalance> points = closingBalances(m_server, selection.query);
    QChart* chart = emptyChart();
    chart->setTitle(ChartTitle + QStringLiteral(": ") + selection.cashRegister);
    m_view->setChart(chart);
    // With no shifts found, the titled chart stays empty, with no series or axes.
    if (points.isEmpty())
        return;
    auto* line = new QLineSeries;
    line->setName(selection.cashRegister);
    line->setPointsVisible(true);
    QStringList dates;
    double low = 0;
    // Both start at 0, so the value axis always includes zero; for example, balances of 50 and 120
    // give a range of 0 to 132.
    double high = 0;
    for (int i = 0; i < points.size(); ++i) {
        const double value = double(points[i].balance.units()) / 10000.0; // drawn only; the label is exact
        line->append(i, value);
        low = std::min(low, value);
        high = std::max(high, value);
        // Each category label is the closing date, a line break and the exact balance.
        dates << core::ptbr::date(points[i].closed) + QStringLiteral("<br>") + core::ptbr::money(points[i].balance);
    }
    chart->addSeries(line);
    auto* days = new QBarCategoryAxis;
    days->append(dates);
    chart->addAxis(days, Qt::AlignBottom);
    line->attachAxis(days);
    auto* balances = new QValueAxis;
    // When every balance is zero, low equals high and the range becomes 0 to 1; when every balance
    // is negative, high stays 0 and the range runs from the lowest balance to 0.
    balances->setRange(low, high > low ? high * 1.1 : low + 1);
    balances->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(balances, Qt::AlignLeft);
    line->attachAxis(balances);
    chart->setLocalizeNumbers(true);
    // Axis numbers are written in Brazilian Portuguese, with a decimal comma.
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

} // namespace cash
