// The profit and products-sold reports over a small shop whose figures are
// worked by hand in sales_shop.h.
#include "sales_shop.h"
#include "support/scratch_database.h"

#include "data/data_module.h"
#include "data/statement.h"
#include "platform/operation_error.h"
#include "reports/products_sold_report.h"
#include "reports/profit_report.h"

#include <QtTest>

using reports::SalesFilter;

// Registering SalesFilter with the metatype system lets it be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(reports::SalesFilter)

namespace {

// An empty group gives a plain shift search, and any non-empty group gives the group-and-shift
// kind. The number is stored as decimal text, so shift(7) searches shift "7".
SalesFilter shift(int number, const QString& group = {})
{
    SalesFilter f;
    f.kind = group.isEmpty() ? SalesFilter::Kind::Shift : SalesFilter::Kind::GroupAndShift;
    f.shift = QString::number(number);
    f.group = group;
    return f;
}

// This mirrors shift(): an empty group gives a plain period search, and a group gives the
// group-and-period kind. Both dates are kept as given.
SalesFilter period(QDate from, QDate to, const QString& group = {})
{
    SalesFilter f;
    f.kind = group.isEmpty() ? SalesFilter::Kind::Period : SalesFilter::Kind::GroupAndPeriod;
    f.from = from;
    f.to = to;
    f.group = group;
    return f;
}

// These are the first and last days of May, shared by the period rows of several tests.
const QDate May1(2024, 5, 1);
const QDate May31(2024, 5, 31);

// The lines of one item of the detailed report, from its name to its net profit.
QStringList itemBlock(const QStringList& lines, int item)
{
    // The item number is right-justified to 15 characters after the caption, matching the
    // fixed-width value field that valueOf reads.
    const QString itemLine = QStringLiteral("Item......................:") + QString::number(item).rightJustified(15);
    const qsizetype at = lines.indexOf(itemLine);
    // A block starts two lines above its item line. An item that is missing (indexOf gives -1) or
    // listed too near the top gives an empty block.
    if (at < 2)
        return {};
    QStringList block;
    // Items are separated by blank lines, so the block ends at the first empty line or at the end
    // of the report.
    for (qsizetype i = at - 2; i < lines.size() && !lines[i].isEmpty(); ++i)
        block << lines[i];
    return block;
}

QString valueOf(const QStringList& block, const QString& caption)
{
    // The first line starting with the caption wins. The value is whatever follows column 27,
    // trimmed. A caption that is not present gives an empty string.
    for (const QString& line : block)
        if (line.startsWith(caption))
            return line.mid(27).trimmed();
    return {};
}

} // namespace

// All tests share one server scratch database, filled once with the hand-worked shop. The report
// tests only read it.
class TstSalesReports : public QObject {
    Q_OBJECT

    ScratchDatabase m_server{ScratchDatabase::Schema::Server};
    // Declared after m_server, so it is built after the scratch database exists and destroyed
    // before it.
    data::DataModule m_db{data::Role::Server};

private Q_SLOTS:
    void initTestCase()
    {
        // The connection must be open before fill writes the shop's rows through it.
        m_db.connect(m_server.params());
        sales_shop::fill(m_db.connection());
    }

    // Each row pairs one incomplete search with the first complaint check() should raise. The int
    // is cast straight to SalesFilter::Kind, so the rows depend on that enum's declared order.
    void searchesAreCheckedInTheirOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shiftText");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("isError");
        QTest::newRow("no shift") << 0 << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "Informe um valor de pesquisa!" << false;
        // Shift text that is not a number gets the same message as an empty shift.
        QTest::newRow("shift not a number") << 0 << "7a"
                                            << ""
                                            << ""
                                            << ""
                                            << "Informe um valor de pesquisa!" << false;
        QTest::newRow("no start") << 1 << ""
                                  << ""
                                  << "31/05/2024"
                                  << ""
                                  << "Data Inicial não informada!" << false;
        QTest::newRow("no end") << 1 << ""
                                << "01/05/2024"
                                << ""
                                << ""
                                << "Data Final não informada!" << false;
        // This is the only row that expects an error icon and caption. Every other complaint is a
        // warning.
        QTest::newRow("start after end") << 1 << ""
                                         << "02/05/2024"
                                         << "01/05/2024"
                                         << ""
                                         << "Data Inicial não pode ser maior que Data Final!" << true;
        QTest::newRow("group before shift") << 2 << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "Informe o grupo!" << false;
        // With the group given, the shift is checked next.
        QTest::newRow("group's shift") << 2 << ""
                                       << ""
                                       << ""
                                       << "OLEOS"
                                       << "Informe o turno!" << false;
        // A group made only of a space counts as no group at all.
        QTest::newRow("group before dates") << 3 << ""
                                            << ""
                                            << ""
                                            << " "
                                            << "Informe o grupo!" << false;
        // With the group given, the period is checked next, starting with its first date.
        QTest::newRow("group's dates") << 3 << ""
                                       << ""
                                       << ""
                                       << "OLEOS"
                                       << "Data Inicial não informada!" << false;
        // An empty message means check() must accept the search. A one-day period with the same
        // start and end is valid.
        QTest::newRow("complete") << 3 << ""
                                  << "01/05/2024"
                                  << "01/05/2024"
                                  << "OLEOS"
                                  << "" << false;
    }

    void searchesAreCheckedInTheirOrder()
    {
        QFETCH(int, kind);
        QFETCH(QString, shiftText);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, group);
        QFETCH(QString, message);
        QFETCH(bool, isError);
        SalesFilter f;
        f.kind = static_cast<SalesFilter::Kind>(kind);
        f.shift = shiftText;
        f.from = core::ptbr::parseDate(from);
        f.to = core::ptbr::parseDate(to);
        f.group = group;
        try {
            f.check();
            // If check() returns, the row passes only when it expected no complaint. A row with a
            // message that is not thrown fails here.
            QVERIFY2(message.isEmpty(), "the search was accepted");
        } catch (const platform::OperationError& e) {
            // A thrown complaint must match the row's text, icon and caption together.
            QCOMPARE(e.text(), message);
            QCOMPARE(e.icon(), isError ? platform::MessageIcon::Error : platform::MessageIcon::Warning);
            QCOMPARE(e.caption(), isError ? QStringLiteral("Erro") : QStringLiteral("Atenção"));
        }
    }

    void profitTotalsMatchTheFiguresWorkedByHand_data()
    {
        QTest::addColumn<SalesFilter>("filter");
        QTest::addColumn<QString>("sales");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("filterLine");
        // The expected totals are the figures worked by hand in sales_shop.h, formatted with a
        // comma decimal separator.
        QTest::newRow("shift 7") << shift(7) << "143,50"
                                 << "22,00"
                                 << "TURNO: 7";
        // The last day counts whole; the next month does not.
        QTest::newRow("May") << period(May1, May31) << "163,50"
                             << "27,00"
                             << "PERÍODO: 01/05/2024 a 31/05/2024";
        // A day with no sales still yields a full report, with zero totals.
        QTest::newRow("a day without sales") << period(QDate(2024, 5, 11), QDate(2024, 5, 11)) << "0,00"
                                             << "0,00"
                                             << "PERÍODO: 11/05/2024 a 11/05/2024";
    }

    void profitTotalsMatchTheFiguresWorkedByHand()
    {
        QFETCH(SalesFilter, filter);
        QFETCH(QString, sales);
        QFETCH(QString, profit);
        QFETCH(QString, filterLine);
        const reports::ProfitReport r =
            reports::analyseProfit(m_db.connection(), filter, reports::readShopTextHeader(m_db.connection()), {});
        QCOMPARE(core::ptbr::money(r.totalSales), sales);
        QCOMPARE(core::ptbr::money(r.totalProfit), profit);
        // The first nine lines are the four shop header lines, a 42-character rule, the title,
        // another rule, the filter line and a blank line.
        QCOMPARE(r.lines().mid(0, 9), (QStringList{QStringLiteral("           MERCADINHO BOA VISTA"),
                                                   QStringLiteral("RUA DAS FLORES, 120-CENTRO"),
                                                   QStringLiteral("CNPJ: 12.345.678/0001-95  I.E: 123456"),
                                                   QStringLiteral("Tel.: 1133334444"), QString(42, QLatin1Char('=')),
                                                   QStringLiteral("        RELATÓRIO DE LUCRO OBTIDO"),
                                                   QString(42, QLatin1Char('=')), filterLine, QString()}));
        // The report ends with a rule and the two totals. Each value is right-justified to 15
        // characters after its caption.
        QCOMPARE(r.lines().mid(r.lines().size() - 3),
                 (QStringList{QString(42, QLatin1Char('=')),
                              QStringLiteral("Total em Vendas...........:") + sales.rightJustified(15),
                              QStringLiteral("Total Lucro Líquido.......:") + profit.rightJustified(15)}));
    }

    void eachItemTakesTheCostOfItsTimeAndACardSaleItsFeeOnce()
    {
        // The detailed report for shift 7 is the source for every per-item check below.
        const QStringList lines =
            reports::analyseProfit(m_db.connection(), shift(7), reports::readShopTextHeader(m_db.connection()), {})
                .lines();
        const QString cost = QStringLiteral("Custo Total Por Unid......:");
        const QString adjustment = QStringLiteral("Cód. Ajuste de Preço......:");
        const QString net = QStringLiteral("Lucro Líquido.............:");
        // FEIJAO: under history 10, before its first adjustment, under history 11.
        QCOMPARE(valueOf(itemBlock(lines, 4), cost), QStringLiteral("7,00"));
        QCOMPARE(valueOf(itemBlock(lines, 4), adjustment), QStringLiteral("10"));
        QCOMPARE(valueOf(itemBlock(lines, 5), cost), QStringLiteral("5,00"));
        QCOMPARE(valueOf(itemBlock(lines, 5), adjustment), QStringLiteral("SEM REAJUSTE"));
        QCOMPARE(valueOf(itemBlock(lines, 6), cost), QStringLiteral("9,00"));
        QCOMPARE(valueOf(itemBlock(lines, 6), net), QStringLiteral("-14,00"));
        // Sale 102's fee, on its first item listed only.
        QCOMPARE(lines.filter(QStringLiteral("Taxa Cartão")).size(), 1);
        const QStringList first = itemBlock(lines, 2);
        QCOMPARE(valueOf(first, QStringLiteral("Venda.....................:")), QStringLiteral("102"));
        QCOMPARE(valueOf(first, QStringLiteral("Taxa Cartão...............:")), QStringLiteral("1,50"));
        // Item 2's net profit already has the 1,50 fee taken off.
        QCOMPARE(valueOf(first, net), QStringLiteral("3,50"));
        QCOMPARE(valueOf(itemBlock(lines, 5), net), QStringLiteral("5,00"));
        // The removed product keeps its number and nothing else; the cancelled item is not there.
        QVERIFY(itemBlock(lines, 7).isEmpty());
        // No line mentions OLEO, so shift 7 lists no oil items.
        QVERIFY(lines.filter(QStringLiteral("OLEO")).isEmpty());
        // Exactly six item lines are listed, so item numbers run from 1 to 6.
        QCOMPARE(lines.filter(QStringLiteral("Item......................:")).size(), 6);
        // The block's first line is the product name, two lines above its item line.
        QCOMPARE(itemBlock(lines, 1).first(), sales_shop::LongRiceName);
        QCOMPARE(valueOf(itemBlock(lines, 1), QStringLiteral("Data......................:")),
                 QStringLiteral("10/05/2024"));
    }

    void theConsolidatedReportHasOnlyItsTotals()
    {
        reports::ProfitReportOptions consolidated;
        consolidated.detailed = false;
        // The consolidated options are passed with an empty header.
        const reports::ProfitReport r = reports::analyseProfit(m_db.connection(), shift(7), {}, consolidated);
        // The report has only the nine opening lines and the three closing lines, with no item
        // blocks in between.
        QCOMPARE(r.lines().size(), 9 + 3);
        // Dropping the details leaves the profit total the same as in the detailed shift 7 row.
        QCOMPARE(core::ptbr::money(r.totalProfit), QStringLiteral("22,00"));
    }

    void productsSoldAreSummedPerProduct_data()
    {
        QTest::addColumn<SalesFilter>("filter");
        QTest::addColumn<QStringList>("quantities"); // per product, in code order
        QTest::addColumn<QStringList>("totals");     // subtotal, surcharges, discounts, total
        // Products are listed in code order with three-decimal quantities. The totals always
        // satisfy subtotal plus surcharges minus discounts. For example, 12.164,00 + 0,50 − 21,00
        // = 12.143,50.
        QTest::newRow("shift 7") << shift(7) << QStringList{"6,000", "4,000", "1.500,000"}
                                 << QStringList{"12.164,00", "0,50", "21,00", "12.143,50"};
        // Restricting to the grains group keeps only the first two products: 164,00 + 0,50 − 21,00
        // = 143,50.
        QTest::newRow("group and shift, quoted name") << shift(7, sales_shop::Grains) << QStringList{"6,000", "4,000"}
                                                      << QStringList{"164,00", "0,50", "21,00", "143,50"};
        QTest::newRow("May") << period(May1, May31) << QStringList{"7,000", "4,000", "1.500,000"}
                             << QStringList{"12.184,00", "0,50", "21,00", "12.163,50"};
        // The OLEOS group has no surcharges or discounts, so its total equals its subtotal.
        QTest::newRow("group and May") << period(May1, May31, QStringLiteral("OLEOS")) << QStringList{"1.500,000"}
                                       << QStringList{"12.000,00", "0,00", "0,00", "12.000,00"};
        // A shift with no sales gives an empty product list and all four totals at zero.
        QTest::newRow("nothing sold") << shift(9) << QStringList{} << QStringList{"0,00", "0,00", "0,00", "0,00"};
    }

    void productsSoldAreSummedPerProduct()
    {
        QFETCH(SalesFilter, filter);
        QFETCH(QStringList, quantities);
        QFETCH(QStringList, totals);
        const reports::ProductsSold sold = reports::sumProductsSold(m_db.connection(), filter);
        QStringList got;
        for (const reports::SoldProduct& p : sold.products)
            got << core::ptbr::quantity(p.quantity);
        QCOMPARE(got, quantities);
        QCOMPARE((QStringList{core::ptbr::money(sold.subtotal), core::ptbr::money(sold.surcharges),
                              core::ptbr::money(sold.discounts), core::ptbr::money(sold.total)}),
                 totals);
    }

    void productsSoldReplaceTheLastAnalysisAndPrintAsText()
    {
        ScratchDatabase localFile(ScratchDatabase::Schema::Local);
        data::DataModule local(data::Role::Local);
        local.connect(localFile.params());
        // This row stands in the table before keepProductsSold runs. It must not survive.
        local.connection().execute(
            QStringLiteral("insert into RELAPRODVEND (NRCAD, CODPROD, NMPROD) values (1, 9, 'VELHO')"));
        const reports::ProductsSold sold = reports::sumProductsSold(m_db.connection(), shift(7));
        // Calling keepProductsSold twice shows that the table is replaced each time, not appended
        // to. Only the three rows of the last sum remain.
        reports::keepProductsSold(local.connection(), sold);
        reports::keepProductsSold(local.connection(), sold);

        data::Transaction tr(localFile.db);
        data::Statement st(tr,
                           QStringLiteral("select CODPROD, NMPROD, QTD, VLPROD, VLSUBTOTAL, VL_TOT_DESC, VL_TOT_ACRES, "
                                          "VLTOTALCOBRADO from RELAPRODVEND order by NRCAD"));
        st.execute();
        QStringList rows;
        while (st.next()) {
            // Columns 0 and 1 are read as text, column 2 as a quantity, and columns 3 to 7 as
            // money.
            QStringList values{st.value(0).toString(), st.value(1).toString(),
                               core::ptbr::quantity(st.value(2).value<core::Quantity>())};
            for (int i = 3; i < 8; ++i)
                values << core::ptbr::money(st.value(i).value<core::Money>());
            rows << values.join(QLatin1Char('|'));
        }
        // Each row follows subtotal minus discount plus surcharge. For example, 44,00 − 20,00 +
        // 0,50 = 24,50. The per-product subtotals add up to 120,00 + 44,00 + 12.000,00 =
        // 12.164,00, the shift's subtotal.
        QCOMPARE(rows, (QStringList{QStringLiteral("1|") + sales_shop::LongRiceName +
                                        QStringLiteral("|6,000|20,00|120,00|1,00|0,00|119,00"),
                                    QStringLiteral("2|FEIJAO|4,000|10,00|44,00|20,00|0,50|24,50"),
                                    QStringLiteral("3|OLEO|1.500,000|8,00|12.000,00|0,00|0,00|12.000,00")}));

        SalesFilter groupAndMay = period(May1, May31, QStringLiteral("OLEOS"));
        const QStringList text = reports::productsSoldText(reports::readShopTextHeader(m_db.connection()), groupAndMay,
                                                           reports::sumProductsSold(m_db.connection(), groupAndMay));
        const QString rule(42, QLatin1Char('='));
        // This header has no phone line. The group and period each get their own line. The outflow
        // quantity prints without a thousands separator, while the money totals keep it.
        QCOMPARE(
            text,
            (QStringList{QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("RUA DAS FLORES, 120-CENTRO"),
                         QStringLiteral("CNPJ: 12.345.678/0001-95  I.E: 123456"), rule,
                         QStringLiteral("RELATÓRIO DE PRODUTOS VENDIDOS"), rule, QStringLiteral("GRUPO: OLEOS"),
                         QStringLiteral("PERÍODO: 01/05/2024 a 31/05/2024"), rule,
                         QStringLiteral("CÓD. BARRAS     NOME DO PRODUTO"), rule,
                         QStringLiteral("7890000000035 => OLEO"), QStringLiteral("Saída .: 1500,000"), QString(), rule,
                         QStringLiteral("SUB TOTAL EM VENDAS  .: 12.000,00"),
                         QStringLiteral("ACRÉSCIMOS APLICADOS .: 0,00"), QStringLiteral("DESCONTOS APLICADOS  .: 0,00"),
                         QStringLiteral("TOTAL GERAL EM VENDAS.: 12.000,00")}));
        // Even with an empty header, the shift text still carries the product line and the filter
        // line.
        const QStringList shiftText = reports::productsSoldText({}, shift(7), sold);
        QVERIFY(shiftText.contains(QStringLiteral("7890000000011 => ARROZ TIPO 1 LONGO FINO P")));
        QVERIFY(shiftText.contains(QStringLiteral("TURNO: 7")));
    }
};

// Runs the tests under a non-GUI application. Including the .moc file is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstSalesReports)
#include "tst_sales_reports.moc"
