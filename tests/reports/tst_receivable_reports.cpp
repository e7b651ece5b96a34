// The receivables report, the settlement receipt and the detailed sale
// report, laid out from rows.
#include "report_probe.h"

#include "core/money.h"
#include "reports/layouts/receivables_report.h"
#include "reports/layouts/sales_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"
#include "reports/report_output.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using probe::money;

namespace {

ReportInputs inputs()
{
    // A fixed print time keeps the laid-out header the same on every run.
    ReportInputs in;
    in.company = probe::sampleCompany(false);
    in.printedAt = QDateTime(QDate(2026, 3, 10), QTime(16, 5, 0));
    return in;
}

// "code|customer|name|charged|paid" per account.
MemoryRows accounts(const QStringList& caseTexts)
{
    MemoryRows rows;
    for (const QString& caseText : caseTexts) {
        const QStringList f = caseText.split(QLatin1Char('|'));
        const QVariant charged = money(f[3].toUtf8().constData());
        const QVariant paid = money(f[4].toUtf8().constData());
        // With no discount or surcharge, the account value and the charged value are the same
        // amount.
        rows.append(
            {{QStringLiteral("CODCAR"), f[0].toInt()},
             {QStringLiteral("CODCLI"), f[1].toInt()},
             {QStringLiteral("NMCLI"), f[2]},
             {QStringLiteral("DESCRCAR"), QStringLiteral("VENDA CREDIÁRIO")},
             {QStringLiteral("TPDOC"), QStringLiteral("Nº da Venda")},
             {QStringLiteral("NRDOC"), QStringLiteral("1207")},
             {QStringLiteral("NRPARC"), 2},
             {QStringLiteral("QTDPARC"), 3},
             {QStringLiteral("VLCAR"), charged},
             {QStringLiteral("VLDESC"), money("0")},
             {QStringLiteral("PCTDESC"), money("0")},
             {QStringLiteral("VLACRES"), money("0")},
             {QStringLiteral("PCTACRES"), money("0")},
             {QStringLiteral("VLCOBRADO"), charged},
             {QStringLiteral("VLPG"), paid},
             {QStringLiteral("SLDDEV"), QVariant::fromValue(charged.value<core::Money>() - paid.value<core::Money>())},
             {QStringLiteral("SITCAR"), paid == charged ? QStringLiteral("FECHADA") : QStringLiteral("ABERTA")},
             {QStringLiteral("DTVENC"), QDate(2026, 4, 10)},
             {QStringLiteral("DTPGTO"), paid == charged ? QVariant(QDate(2026, 3, 9)) : QVariant()},
             {QStringLiteral("DTCAD"), QDate(2026, 3, 1)},
             {QStringLiteral("CODLANCCAIXA"), paid == charged ? QStringLiteral("CX12") : QString()}});
    }
    return rows;
}

// An item of sale 120041 paid in cash, on credit and by debit card.
QVariantHash saleItem(const char* code, const char* name, const char* maker, const char* qty, const char* charged)
{
    // The shared probe row is extended with the maker and two more payment parts; with cash at
    // 10,00, these make 10,00 + 8,60 + 10,00 = 28,60, the total of both items used below.
    QVariantHash row = probe::saleItem(120041, code, name, qty, charged, charged, "10,00", "0");
    row.insert(QStringLiteral("NMFABR"), QString::fromUtf8(maker));
    row.insert(QStringLiteral("VLPGCREDIARIO"), money("8,60"));
    row.insert(QStringLiteral("VLPGCARTAODEB"), money("10,00"));
    return row;
}

} // namespace

class TstReceivableReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both receivable layouts print each account's block, group the accounts
    // by customer as the rows come with the customer's sums, and sum them all
    // at the end; the report also counts them.
    void accountsByCustomer_data()
    {
        QTest::addColumn<Report>("report");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("customerCaption");
        // Receivables are counted only by the report; the receipt prints no count, so its expected
        // value is empty.
        QTest::addColumn<QString>("count"); // after "CONTAS A RECEBER", empty when not printed
        QTest::newRow("pprCAR") << layouts::receivablesReport() << "RELATÓRIO DE CONTAS A RECEBER"
                                << "CLIENTE:"
                                << "3";
        // The receipt labels the customer's name with its own caption; the rest of the block is
        // shared.
        QTest::newRow("pprComprBxCar") << layouts::receivableSettlementReceipt()
                                       << "COMPROVANTE DE QUITAÇÃO TOTAL/PARCIAL DE DÉBITOS"
                                       << "NOME DO CLIENTE:"
                                       << "";
    }
    void accountsByCustomer()
    {
        QFETCH(Report, report);
        QFETCH(QString, title);
        QFETCH(QString, customerCaption);
        QFETCH(QString, count);
        // Customer 1 has accounts 501 (33,33, fully paid) and 502 (33,33, 10,00 paid); customer 2
        // has 610 (1.250,00, unpaid). Customer 1's sums: 66,66 charged, 43,33 paid, 23,33 due.
        const LaidOutDocument doc = layOutReport(
            report,
            accounts({"501|1|MARIA SILVA|33,33|33,33", "502|1|MARIA SILVA|33,33|10,00", "610|2|JOSE COSTA|1.250,00|0"}),
            inputs());
        QCOMPARE(doc.page.paperSize(), QSizeF(210, 297));
        // Three accounts fit on one A4 portrait page, so the checks below read only that page.
        QCOMPARE(doc.pages.size(), 1);
        const LaidOutPage& page = doc.pages[0];
        QVERIFY(probe::findText(page, title));

        QCOMPARE(probe::linesAfter(doc, QStringLiteral("CÓDIGO DO CLIENTE:")),
                 (QStringList{"1 " + customerCaption + " MARIA SILVA", "2 " + customerCaption + " JOSE COSTA"}));
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("TOTAL COBRADO:")),
                 (QStringList{"66,66 TOTAL PAGO: 43,33 TOTAL DEVEDOR: 23,33",
                              "1.250,00 TOTAL PAGO: 0,00 TOTAL DEVEDOR: 1.250,00"}));
        // Totals: 66,66 + 1.250,00 = 1.316,66 charged, 43,33 paid, 23,33 + 1.250,00 = 1.273,33
        // due.
        QCOMPARE(probe::valueAfter(page, QStringLiteral("SOMA DOS VALORES COBRADOS")), QStringLiteral("1.316,66"));
        QCOMPARE(probe::valueAfter(page, QStringLiteral("SOMA DOS VALORES PAGOS")), QStringLiteral("43,33"));
        QCOMPARE(probe::valueAfter(page, QStringLiteral("SOMA DOS SALDOS DEVEDORES")), QStringLiteral("1.273,33"));
        // For the receipt, which has no such caption, valueAfter is expected to give an empty
        // string.
        QCOMPARE(probe::valueAfter(page, QStringLiteral("CONTAS A RECEBER")), count);

        // The block of the paid account.
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("CÓDIGO DA CONTA")).first(),
                 QStringLiteral("501 HISTÓRICO VENDA CREDIÁRIO"));
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("DOCUMENTO")).first(),
                 QStringLiteral("Nº da Venda  1207 PARCELA 2 / 3 VENCIMENTO 10/04/2026"));
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("VALOR DA CONTA")).first(),
                 QStringLiteral("33,33 DESCONTO (-) 0,00 0,00 % ACRÉSCIMO (+) 0,00 0,00 %"));
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("VALOR COBRADO")).first(),
                 QStringLiteral("(=) 33,33 TOTAL PAGO 33,33 SALDO DEVEDOR 0,00"));
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("SITUAÇÃO DA CONTA")).first(),
                 QStringLiteral("FECHADA PAGO EM 09/03/2026 CADASTRO 01/03/2026"));
        // Only account 501 is closed, so only its block names cash entry CX12; the other two print
        // empty lines.
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("LCTO DO CAIXA")), (QStringList{"CX12", "", ""}));
    }

    // Rows with no accounts: the heads and zero sums.
    void noAccounts()
    {
        // Even with no rows, the report lays out a first page with its heads, zero sums and a
        // count of 0.
        const LaidOutDocument doc = layOutReport(layouts::receivablesReport(), MemoryRows(), inputs());
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("CÓDIGO DO CLIENTE:")), QStringList{});
        QCOMPARE(probe::valueAfter(doc.pages[0], QStringLiteral("SOMA DOS SALDOS DEVEDORES")), QStringLiteral("0,00"));
        QCOMPARE(probe::valueAfter(doc.pages[0], QStringLiteral("CONTAS A RECEBER")), QStringLiteral("0"));
    }

    // The detailed sale: the caller's customer, each item with its
    // manufacturer, the sale's total, count and four payment parts once.
    void saleDetail()
    {
        MemoryRows rows;
        rows.append(saleItem("789", "ARROZ 5KG", "TIO JOÃO", "2", "20,00"));
        rows.append(saleItem("790", "FEIJAO 1KG", "KICALDO", "1", "8,60"));
        ReportInputs in = inputs();
        // The customer comes from the parameters under the SaleDetailCustomer key, not from the
        // rows.
        in.parameters.insert(QString::fromLatin1(layouts::SaleDetailCustomer), QStringLiteral("MARIA SILVA"));
        const LaidOutDocument doc = layOutReport(layouts::saleDetailReport(), rows, in);
        // The detailed sale is laid out on A4 landscape, 297 × 210.
        QCOMPARE(doc.page.paperSize(), QSizeF(297, 210));
        const LaidOutPage& page = doc.pages[0];
        QVERIFY(probe::findText(page, QStringLiteral("RELATÓRIO DETALHADO DE ITENS VENDIDOS")));
        QCOMPARE(probe::valueAfter(page, QStringLiteral("CLIENTE:")), QStringLiteral("MARIA SILVA"));
        // Two items share one sale header line; its date, payment form and seller come from the
        // shared probe row.
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("Nº DA VENDA:")),
                 QStringList{"120041 DATA: 17/05/2024 FORMA DE PGTO: Dinheiro VENDEDOR: JOAO"});
        // rightOf gives the texts to the right on the same line; the first two are the column
        // captions after the barcode one.
        QCOMPARE(probe::rightOf(page, QStringLiteral("Cód. Barras:")).mid(0, 2),
                 (QStringList{"Produto:", "Fabricante / Marca"}));
        // The item row: quantity printed with three decimals, the unit, the amounts and
        // percentages, then the time of sale.
        QCOMPARE(probe::rightOf(page, QStringLiteral("789")),
                 (QStringList{"ARROZ 5KG", "TIO JOÃO", "2,000", "UN", "20,00", "20,00", "0,00 %", "0,00", "0,00 %",
                              "0,00", "20,00", "10:15:00"}));
        // Two items, 20,00 + 8,60 = 28,60.
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("TOTAL DE ITENS:")),
                 QStringList{"2 TOTAL GERAL DA VENDA: 28,60"});
        // Each item row carries the payment parts, but they are printed once for the sale, not
        // summed per item.
        QCOMPARE(probe::linesAfter(doc, QStringLiteral("PGTO. DINHEIRO")),
                 QStringList{"10,00 PGTO. A PRAZO 8,60 PGTO. CARTÃO 0,00 PGTO. CARTÃO DÉB. 10,00"});
        // The detailed sale has no plain "TOTAL:" caption.
        QVERIFY(!probe::findText(page, QStringLiteral("TOTAL:")));
    }

    // Each layout read back from its PDF: the title, the customer and the sums.
    void readBackFromPdf_data()
    {
        QTest::addColumn<Report>("report");
        QTest::addColumn<QStringList>("lines"); // "caption|the whole line holding it", spaces made single
        // Two accounts: 33,33 + 1.250,00 = 1.283,33 charged, 33,33 paid and 1.250,00 due.
        const QStringList sums{"SOMA DOS VALORES COBRADOS|SOMA DOS VALORES COBRADOS 1.283,33",
                               "SOMA DOS VALORES PAGOS|SOMA DOS VALORES PAGOS 33,33",
                               "SOMA DOS SALDOS|SOMA DOS SALDOS DEVEDORES 1.250,00"};
        // For the report, the count of the two accounts also follows "CONTAS A RECEBER".
        QTest::newRow("pprCAR") << layouts::receivablesReport()
                                << QStringList{"RELATÓRIO DE CONTAS A RECEBER|RELATÓRIO DE CONTAS A RECEBER",
                                               "JOSE COSTA|CÓDIGO DO CLIENTE: 2 CLIENTE: JOSE COSTA",
                                               "CONTAS A RECEBER|CONTAS A RECEBER 2"} +
                                       sums;
        QTest::newRow("pprComprBxCar") << layouts::receivableSettlementReceipt()
                                       << QStringList{"COMPROVANTE|COMPROVANTE DE QUITAÇÃO TOTAL/PARCIAL DE DÉBITOS",
                                                      "MARIA SILVA|CÓDIGO DO CLIENTE: 1 NOME DO CLIENTE: MARIA SILVA"} +
                                              sums;
    }
    void readBackFromPdf()
    {
        QFETCH(Report, report);
        QFETCH(QStringList, lines);
        if (!probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("contas.pdf"));
        QVERIFY(writePdf(
            layOutReport(report, accounts({"501|1|MARIA SILVA|33,33|33,33", "610|2|JOSE COSTA|1.250,00|0"}), inputs()),
            pdf));
        const QString page = probe::pdfPages(pdf).value(0);
        for (const QString& expected : lines) {
            const QStringList parts = expected.split(QLatin1Char('|'));
            // The title line also holds "CONTAS A RECEBER" and comes before the count line, so the
            // last matching line is the one kept.
            QString last; // the count shares its caption with the title
            for (const QString& line : page.split(QLatin1Char('\n')))
                if (line.contains(parts[0]))
                    last = line.simplified();
            QCOMPARE(last, parts[1]);
        }
    }

    void saleDetailReadBackFromPdf()
    {
        // The PDF checks need pdftotext; the test is skipped where it is missing.
        if (!probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
        MemoryRows rows;
        rows.append(saleItem("789", "ARROZ 5KG", "TIO JOÃO", "2", "20,00"));
        ReportInputs in = inputs();
        in.parameters.insert(QString::fromLatin1(layouts::SaleDetailCustomer), QStringLiteral("MARIA SILVA"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("venda.pdf"));
        QVERIFY(writePdf(layOutReport(layouts::saleDetailReport(), rows, in), pdf));
        // One item fits on the first page, which is the only page read.
        const QString page = probe::pdfPages(pdf).value(0);
        QCOMPARE(probe::lineWith(page, QStringLiteral("DETALHADO")),
                 QStringLiteral("RELATÓRIO DETALHADO DE ITENS VENDIDOS"));
        QCOMPARE(probe::lineWith(page, QStringLiteral("CLIENTE:")), QStringLiteral("CLIENTE: MARIA SILVA"));
        // The whole item row comes back as one line, in the columns' order.
        QCOMPARE(probe::lineWith(page, QStringLiteral("TIO JOÃO")),
                 QStringLiteral("789 ARROZ 5KG TIO JOÃO 2,000 UN 20,00 20,00 0,00 % 0,00 0,00 % 0,00 20,00 10:15:00"));
        // With one item the total is 20,00, although the payment line still shows 28,60 in parts,
        // since each item row carries the sale's payments.
        QCOMPARE(probe::lineWith(page, QStringLiteral("TOTAL DE ITENS:")),
                 QStringLiteral("TOTAL DE ITENS: 1 TOTAL GERAL DA VENDA: 20,00"));
        QCOMPARE(probe::lineWith(page, QStringLiteral("PGTO. DINHEIRO")),
                 QStringLiteral("PGTO. DINHEIRO 10,00 PGTO. A PRAZO 8,60 PGTO. CARTÃO 0,00 PGTO. CARTÃO DÉB. 10,00"));
    }
};

QTEST_MAIN(TstReceivableReports)
#include "tst_receivable_reports.moc"
