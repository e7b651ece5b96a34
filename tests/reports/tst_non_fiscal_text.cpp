// A text document printed through the non-fiscal receipt layout from the
// local database's single CF row, and the sales report over real VENDAS rows.
#include "data/data_module.h"
#include "data/statement.h"
#include "support/scratch_database.h"
#include "reports/dataset_rows.h"
#include "reports/layouts/sales_report.h"
#include "reports/ui/non_fiscal_text.h"
#include "reports/ui/printer_picker.h"
#include "reports/report_layouter.h"
#include "report_probe.h"

#include <QTemporaryDir>

namespace {

// Reports no printer and refuses every pick, so each print below is expected to be delivered as a
// PDF at the path the test passes in (Delivery::SavedAsPdf).
class NoPrinter final : public reports::PrinterPicker {
public:
    bool printerAvailable() const override { return false; }
    bool pick(QPrinter&) override { return false; }
};

// Every row of every table but CF, and every generator's value, as committed.
QStringList everythingButCF(data::Database& db)
{
    // names() runs a one-column query inside the shared transaction tr and trims each value,
    // because names in the system tables come back padded with spaces and must match "CF" and be
    // quoted exactly.
    data::Transaction tr(db);
    const auto names = [&](const QString& sql) {
        data::Statement st(tr, sql);
        st.execute();
        QStringList out;
        while (st.next())
            out << st.value(0).toString().trimmed();
        return out;
    };
    QStringList contents;
    // System flag 0 with no view BLR leaves only user tables, so views and system tables are never
    // dumped.
    for (const QString& table : names(QStringLiteral(
             "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 and RDB$VIEW_BLR is null"))) {
        // CF is the one table printing may rewrite; any change in another table shows up in the
        // returned list.
        if (table == QLatin1String("CF"))
            continue;
        data::Statement rows(tr, QStringLiteral("select * from \"%1\"").arg(table));
        rows.execute();
        while (rows.next()) {
            QStringList values;
            for (int i = 0; i < rows.columnCount(); ++i)
                values << rows.value(i).toString();
            // Each row becomes "TABLE:v1|v2|…" in column order, so a changed, added or removed row
            // alters the list.
            contents << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    // gen_id with an increment of 0 reads a generator's current value without advancing it, so a
    // print that drew a number from any generator would change its "NAME=value" entry.
    for (const QString& generator :
         names(QStringLiteral("select RDB$GENERATOR_NAME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0")))
        contents << generator + QLatin1Char('=') +
                        tr.queryValue(QStringLiteral("select gen_id(\"%1\", 0) from RDB$DATABASE").arg(generator))
                            .toString();
    // Sorting makes the comparison independent of the order in which tables and rows are returned.
    contents.sort();
    return contents;
}

} // namespace

class TstNonFiscalText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theTextReplacesTheSingleRowAndPrints()
    {
        ScratchDatabase scratch(ScratchDatabase::Schema::Local);
        data::DataModule local(data::Role::Local);
        local.connect(scratch.params());
        // The MSGCF row exists before the snapshot, so the snapshot stays equal only if printing
        // leaves that row as it is.
        local.connection().execute(QStringLiteral("insert into MSGCF (NRCAD, MSG, ATIVO) values (?, ?, ?)"),
                                   {1, QStringLiteral("VOLTE SEMPRE"), 1});
        // Snapshot of everything but CF, taken before either print, for comparison once both texts
        // are printed.
        const QStringList before = everythingButCF(scratch.db);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("cupom.pdf"));

        NoPrinter printers;
        // A heading, a rule of 42 dashes and a caption padded with dots and spaces ahead of its
        // amount.
        const QString closing = QStringLiteral("FECHAMENTO DO CAIXA\n") + QString(42, QLatin1Char('-')) +
                                QStringLiteral("\nSALDO INICIAL........:              100,00");
        // Both texts go to the same PDF path in turn; the second must replace the first in CF and
        // in the file, not add to them.
        for (const QString& text : {QStringLiteral("PRIMEIRO TEXTO"), closing})
            QCOMPARE(reports::printNonFiscalText(local, text, printers, pdf), reports::Delivery::SavedAsPdf);

        // After two prints CF still holds a single row, numbered 1, whose CONTEUDO is the last
        // text.
        data::Transaction tr(scratch.db);
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from CF")).toInt(), 1);
        QCOMPARE(tr.queryValue(QStringLiteral("select NRCAD from CF")).toInt(), 1);
        QCOMPARE(tr.queryValue(QStringLiteral("select CONTEUDO from CF")).toString(), closing);
        QCOMPARE(everythingButCF(scratch.db), before);

        // The database checks above run even where the PDF cannot be read back.
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext (poppler-utils) is needed to read the PDF back");

        const QString page = reports::probe::pdfPages(pdf).join(QLatin1Char('\n'));
        QVERIFY2(page.contains(QStringLiteral("FECHAMENTO DO CAIXA")), qPrintable(page));
        QVERIFY(reports::probe::lineWith(page, QStringLiteral("SALDO INICIAL")).contains(QStringLiteral("100,00")));
        // The file was overwritten by the second print, so the first text must be gone.
        QVERIFY(!page.contains(QStringLiteral("PRIMEIRO TEXTO")));
    }

    void salesReportOverStoredSales()
    {
        ScratchDatabase scratch(ScratchDatabase::Schema::Server);
        data::DataModule server(data::Role::Server);
        server.connect(scratch.params());
        // The parameters bind NRCAD, NRVENDA, VLPROD, VLSUBTOTAL, VLTOTALCOBRADO, TPPGTO, VLPGDIN
        // and VLPGCARTAO, in that order; the other columns are fixed.
        const QString insert = QStringLiteral(
            "insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, VLSUBTOTAL, VL_UNIT_DESC, "
            "VLTOTALCOBRADO, TPPGTO, DTCAD, HRCAD, USUARIO, NRAFCAIXA, VLPGDIN, VLPGCARTAO) "
            "values (?, ?, 1, 'ITEM', 'UN', 1, ?, ?, 0, ?, ?, current_date, current_time, 'adm', 1, ?, ?)");
        using reports::probe::money;
        // Sale 101 has three items of 10,00, and each row carries the whole sale's cash payment of
        // 30,00; the expected cash total of 30,00, not 90,00, means a sale's payment counts once,
        // not once per item.
        for (int i = 1; i <= 3; ++i)
            server.connection().execute(insert, {i, 101, money("10,00"), money("10,00"), money("10,00"),
                                                 QStringLiteral("Dinheiro"), money("30,00"), money("0,00")});
        server.connection().execute(insert, {4, 102, money("20,00"), money("20,00"), money("20,00"),
                                             QStringLiteral("Cartão"), money("0,00"), money("20,00")});
        const std::unique_ptr<data::Dataset> sales = server.dataset(QStringLiteral("VENDAS"));
        // Ordering by NRVENDA and NRCAD keeps each sale's items together in the rows the layouter
        // reads.
        sales->setQuery(QStringLiteral("select * from VENDAS where CANCELADO is null order by NRVENDA, NRCAD"));

        const reports::DatasetRows rows(*sales);
        // No report inputs are given; only the rows feed the totals checked below.
        const auto doc = reports::layOutReport(reports::layouts::salesReport(), rows, {});
        const auto& last = doc.pages.last();
        QCOMPARE(reports::probe::valueAfter(last, QStringLiteral("TOTAL PGTO DINHEIRO")), QStringLiteral("30,00"));
        QCOMPARE(reports::probe::valueAfter(last, QStringLiteral("TOTAL PGTO CARTÃO")), QStringLiteral("20,00"));
        // 30,00 in cash plus 20,00 by card for sale 102 gives the 50,00 total.
        QCOMPARE(reports::probe::valueAfter(last, QStringLiteral("TOTAL:")), QStringLiteral("50,00"));
    }
};

QTEST_MAIN(TstNonFiscalText)
#include "tst_non_fiscal_text.moc"
