// The sales chart over a real server database: the quantities sold per day
// (cancelled sales left out), the checks of "Analisar", and the bars drawn
// with their labels, rendered offscreen.
#include "catalogue/sales_by_day.h"
#include "catalogue/ui/tfgrafcest.h"
#include "data/data_module.h"
#include "platform/testing/recording_message_service.h"
#include "support/product_rows.h"
#include "support/scratch_database.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Fixed date the screen receives as "today" through its clock callback, so the refusals that
// compare against the system date always give the same result: a start of 21/05/2024 is after it,
// and an end of 20/05/2024 is not.
const QDate Today(2024, 5, 20);

} // namespace

class TstSalesChart : public QObject {
    Q_OBJECT

private:
    // Scratch server database; created in initTestCase before m_server connects with its
    // parameters.
    std::unique_ptr<ScratchDatabase> m_file;
    std::unique_ptr<data::DataModule> m_server;
    platform::testing::RecordingMessageService m_messages;
    // Running sale number, written as both NRCAD and NRVENDA of each inserted row, so the rows are
    // numbered 1, 2, 3… in the order sell() is called.
    int m_sale = 0;

    // Inserts one VENDAS row for `product` on `day`. The quantity is written the way a user types
    // it ("0,5" is half, "1.250" is one thousand two hundred fifty) and parsed before insertion,
    // so it must be a valid pt-BR quantity. A cancelled sale gets CANCELADO 1; any other sale gets
    // NULL there.
    void sell(int product, const char* quantity, const QDate& day, bool cancelled = false)
    {
        ++m_sale;
        m_server->connection().execute(
            QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, VLSUBTOTAL, "
                           "VL_UNIT_DESC, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, NRAFCAIXA, CANCELADO) "
                           "values (?, ?, ?, 'X', 'KG', ?, 1, 1, 0, 1, ?, '10:00:00', 'ana', 1, ?)"),
            {m_sale, m_sale, product, QVariant::fromValue(*core::ptbr::parseQuantity(QString::fromLatin1(quantity))),
             day, cancelled ? QVariant(1) : QVariant()});
    }

    // Builds the chart screen over the server connection. The product lookup ignores its first
    // argument and returns product 1 when the typed text is part of "CAFE EM PO" or a prefix of
    // its barcode, and an empty list otherwise. An empty text matches both tests, so it also finds
    // product 1. The clock returns Today. The 1100×700 size is what lets the offscreen image reach
    // the 800×500 checked in barsOfThePeriod.
    std::unique_ptr<catalogue::TFGrafCEst> chartScreen()
    {
        auto screen = std::make_unique<catalogue::TFGrafCEst>(
            m_messages, m_server->connection(),
            [](stock::PriceAdjustment::Lookup lookup, const QString& text) {
                QList<stock::ProductChoice> found;
                if (QStringLiteral("CAFE EM PO").contains(text) || QStringLiteral("7891000000011").startsWith(text))
                    found.append({1, QStringLiteral("7891000000011"), QStringLiteral("CAFE EM PO"), QString()});
                return found;
            },
            reports::ChartOutput(), [] { return Today; });
        screen->resize(1100, 700);
        screen->show();
        return screen;
    }

    // Types "CAFE" into the name field and presses Enter, which the lookup above answers with
    // product 1. The screen then fills the product's stock and unit fields, as barsOfThePeriod
    // checks.
    static void chooseProduct(catalogue::TFGrafCEst& screen)
    {
        auto* name = screen.findChild<QLineEdit*>(QStringLiteral("edNmProd"));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("CAFE"));
        QTest::keyClick(name, Qt::Key_Return);
    }

private Q_SLOTS:
    // Product 1 has stock 40,250 KG. On 10/05, the product-1 sales that count are 1 + 2 + 0,5 =
    // 3,5: the cancelled 9 and product 2's 7 are left out. On 12/05 there is a single sale of
    // 1250. The sale on 01/05 falls before both periods the tests ask for (05–12 and 02–20 May).
    void initTestCase()
    {
        m_file = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_server = std::make_unique<data::DataModule>(data::Role::Server);
        m_server->connect(m_file->params());
        insertProduct(m_server->connection(),
                      {1, QStringLiteral("CAFE EM PO"), QStringLiteral("7891000000011"), "12,00", "40,250",
                       QDateTime(QDate(2024, 1, 1), QTime(9, 0)), "6,00", "KG"});
        insertProduct(m_server->connection(), {2, QStringLiteral("ACUCAR"), QStringLiteral("7891000000028")});
        const QDate day1(2024, 5, 10);
        const QDate day2(2024, 5, 12);
        sell(1, "1", day1);
        sell(1, "2", day1);
        sell(1, "0,5", day1);
        sell(1, "9", day1, true); // cancelled
        sell(2, "7", day1);       // another product
        sell(1, "1250", day2);
        sell(1, "4", QDate(2024, 5, 1)); // before the period
    }

    void init() { m_messages.clear(); }

    // The period 05/05–12/05 includes its last day, so both 10/05 and 12/05 appear, in date order.
    // The totals are formatted in pt-BR: 3,5 becomes "3,500", and 1250 becomes "1.250,000" with a
    // thousands point.
    void quantitiesPerDay()
    {
        const QList<catalogue::DaySales> days =
            catalogue::salesByDay(m_server->connection(), 1, QDate(2024, 5, 5), QDate(2024, 5, 12));
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].day, QDate(2024, 5, 10));
        QCOMPARE(core::ptbr::quantity(days[0].quantity), QStringLiteral("3,500"));
        QCOMPARE(core::ptbr::quantity(days[1].quantity), QStringLiteral("1.250,000"));
    }

    // Each row hits one refusal. A row only reaches its message if every earlier check passes, so
    // the rows follow the order of the checks: product, start, end, start against end, then each
    // date against Today. "no sales" covers 13–20 May, which lies after the last sale on 12/05.
    void analyseRefusals_data()
    {
        QTest::addColumn<bool>("product");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("shown");

        QTest::newRow("no product") << false << "01/05/2024"
                                    << "12/05/2024"
                                    << "Atenção: Informe o produto!";
        QTest::newRow("no start") << true << QString() << "12/05/2024"
                                  << "Atenção: Informe a data inicial!";
        QTest::newRow("no end") << true << "01/05/2024" << QString() << "Atenção: Informe a data final!";
        QTest::newRow("start after end") << true << "13/05/2024"
                                         << "12/05/2024"
                                         << "Erro: A data inicial não pode ser maior que a data final!";
        QTest::newRow("start after today") << true << "21/05/2024"
                                           << "22/05/2024"
                                           << "Erro: A data inicial não pode ser maior que a data atual do sistema!";
        QTest::newRow("end after today") << true << "19/05/2024"
                                         << "21/05/2024"
                                         << "Erro: A data final não pode ser maior que a data atual do sistema!";
        QTest::newRow("no sales") << true << "13/05/2024"
                                  << "20/05/2024"
                                  << "Informação: Nenhuma venda realizada deste produto no período selecionado.";
    }

    // The shown messages are joined with '|', so a row fails if more than one message appears. An
    // empty series list means a refused analysis draws nothing.
    void analyseRefusals()
    {
        QFETCH(bool, product);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, shown);
        const auto screen = chartScreen();
        if (product)
            chooseProduct(*screen);
        screen->findChild<QLineEdit*>(QStringLiteral("edDataInicial"))->setText(from);
        screen->findChild<QLineEdit*>(QStringLiteral("edDataFinal"))->setText(to);
        screen->findChild<QPushButton*>(QStringLiteral("btAnalisar"))->click();
        QCOMPARE(m_messages.shownTexts().join(QLatin1Char('|')), shown);
        QVERIFY(screen->chart()->series().isEmpty());
    }

    // One bar per day with its total; each bar's label the day, a line break,
    // the total and the unit; drawn offscreen.
    void barsOfThePeriod()
    {
        const auto screen = chartScreen();
        chooseProduct(*screen);
        // Choosing the product alone fills these fields: the stock in pt-BR with three decimals,
        // and the unit.
        QCOMPARE(screen->findChild<QLineEdit*>(QStringLiteral("edEstqAtual"))->text(), QStringLiteral("40,250"));
        QCOMPARE(screen->findChild<QLineEdit*>(QStringLiteral("edUnidMed"))->text(), QStringLiteral("KG"));
        screen->findChild<QLineEdit*>(QStringLiteral("edDataInicial"))->setText(QStringLiteral("02/05/2024"));
        screen->findChild<QLineEdit*>(QStringLiteral("edDataFinal"))->setText(QStringLiteral("20/05/2024"));
        screen->findChild<QPushButton*>(QStringLiteral("btAnalisar"))->click();
        QCOMPARE(m_messages.shownTexts(), QStringList());

        QChart* chart = screen->chart();
        // The title line break is the HTML "<br>", followed by barcode-name.
        QCOMPARE(chart->title(), QStringLiteral("GRÁFICO DO CONTROLE DE ESTOQUE<br>7891000000011-CAFE EM PO"));
        auto* series = qobject_cast<QBarSeries*>(chart->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->count(), 1);
        QBarSet* bars = series->barSets().first();
        QCOMPARE(bars->count(), 2);
        QCOMPARE(bars->at(0), 3.5);
        QCOMPARE(bars->at(1), 1250.0);
        // Each category label is the day, "<br>", the pt-BR total and the unit. The 01/05 sale is
        // left out because the period starts on 02/05.
        auto* days = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
        QCOMPARE(days->categories(), (QStringList{"10/05/2024<br>3,500 KG", "12/05/2024<br>1.250,000 KG"}));
        QVERIFY(series->isLabelsVisible());

        // Renders the chart view into an image offscreen. The size check relies on the 1100×700
        // resize in chartScreen.
        const QImage image = reports::ChartOutput::image(*screen->chartView());
        QVERIFY(image.width() >= 800 && image.height() >= 500);
        // Bars are drawn: some pixel of the plot is neither white nor grey.
        bool coloured = false;
        // Samples every fourth pixel in each direction and stops at the first coloured one. White
        // and greys have equal channels, so a red or green channel more than 40 away from blue can
        // only come from a drawn bar.
        for (int x = 0; x < image.width() && !coloured; x += 4)
            for (int y = 0; y < image.height() && !coloured; y += 4) {
                const QColor c = image.pixelColor(x, y);
                coloured = qAbs(c.red() - c.blue()) > 40 || qAbs(c.green() - c.blue()) > 40;
            }
        QVERIFY(coloured);

        // Unchecking "chkValores" hides the labels on the same series object, so the chart is not
        // rebuilt for this.
        screen->findChild<QCheckBox*>(QStringLiteral("chkValores"))->setChecked(false);
        QVERIFY(!series->isLabelsVisible());
    }
};

// Creates the application QTest needs for widgets and runs every private slot in order.
QTEST_MAIN(TstSalesChart)
#include "tst_sales_chart.moc"
