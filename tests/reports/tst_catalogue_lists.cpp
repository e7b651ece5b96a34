// The printed lists of the catalogue's search screens, written to PDF and
// read back: titles, one line per row with its formats, and the closing
// counts and stock estimates (also of an empty list).
#include "report_probe.h"

#include "core/money.h"
#include "reports/layouts/bank_entries_report.h"
#include "reports/layouts/customer_report.h"
#include "reports/layouts/group_report.h"
#include "reports/layouts/manufacturer_report.h"
#include "reports/layouts/product_report.h"
#include "reports/layouts/product_simple_report.h"
#include "reports/layouts/supplier_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"
#include "reports/report_output.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using probe::money;
using probe::quantity;

// Lets Report and MemoryRows be data columns that QFETCH can read back.
Q_DECLARE_METATYPE(reports::Report)
Q_DECLARE_METATYPE(reports::MemoryRows)

namespace {

// The print time is fixed so the page header is the same on every run; the company comes with its
// sample logo.
ReportInputs inputs()
{
    ReportInputs in;
    in.company = probe::sampleCompany();
    in.printedAt = QDateTime(QDate(2024, 5, 17), QTime(14, 32, 5));
    return in;
}

// Builds a row in group 3, MERCEARIA. The unit profit VLPU is price minus cost: ARROZ 12,50 − 8,00
// = 4,50 and FEIJÃO 9,90 − 6,00 = 3,90. Stock turns these into the 45,00 and 9,75 of the full
// report's profit estimate. PCTLPU and the ICMS fields are fixed and do not follow from price or
// cost.
QVariantHash product(int code, const char* barcode, const char* name, const char* stock, const char* price,
                     const char* cost)
{
    const core::Money p = money(price).value<core::Money>();
    const core::Money c = money(cost).value<core::Money>();
    return {{QStringLiteral("CODPROD"), code},
            {QStringLiteral("CODBARRAS"), QString::fromLatin1(barcode)},
            {QStringLiteral("NMPROD"), QString::fromUtf8(name)},
            {QStringLiteral("UNIDMED"), QStringLiteral("UN")},
            {QStringLiteral("CODGRUPO"), 3},
            {QStringLiteral("NMGRUPO"), QStringLiteral("MERCEARIA")},
            {QStringLiteral("QTDESTATU"), quantity(stock)},
            {QStringLiteral("QTDESTMIN"), quantity("1")},
            {QStringLiteral("VLCOMPRA"), QVariant::fromValue(c)},
            {QStringLiteral("PCTICMS"), money("18")},
            {QStringLiteral("VLICMS"), money("0")},
            {QStringLiteral("VLTC"), QVariant::fromValue(c)},
            {QStringLiteral("VLVENDA"), QVariant::fromValue(p)},
            {QStringLiteral("VLPU"), QVariant::fromValue(p - c)},
            {QStringLiteral("PCTLPU"), money("56,25")}};
}

// One whole and one fractional stock; both print with three decimals, as 10,000 and 2,500.
MemoryRows twoProducts()
{
    return {product(1, "7891000100103", "ARROZ TIPO 1", "10", "12,50", "8,00"),
            product(2, "7891000200209", "FEIJÃO 1KG", "2,5", "9,90", "6,00")};
}

// The caller names the code and name columns, so the same three rows serve both groups and
// manufacturers. Codes run 1 to 3, with DTCAD on day n of March. A braced list is evaluated left
// to right, so ++n runs before QDate reads n. LIMPEZA therefore gets code 2 and 02/03/2024.
MemoryRows codeNameRows(const char* code, const char* name)
{
    MemoryRows rows;
    int n = 0;
    for (const char* text : {"BEBIDAS", "LIMPEZA", "MERCEARIA"})
        rows.append({{QString::fromLatin1(code), ++n},
                     {QString::fromLatin1(name), QString::fromLatin1(text)},
                     {QStringLiteral("DTCAD"), QDateTime(QDate(2024, 3, n), QTime(10, 0))}});
    return rows;
}

// The first supplier fills most columns, with the CNPJ as bare digits for the report to format.
// The second has only a code and a name, so its lines print captions with nothing after them.
MemoryRows suppliers()
{
    return {{{QStringLiteral("CODFORN"), 7},
             {QStringLiteral("NMFANT"), QStringLiteral("ATACADO SUL")},
             {QStringLiteral("RZSOC"), QStringLiteral("Atacado Sul Ltda")},
             {QStringLiteral("CNPJ"), QStringLiteral("11222333000181")},
             {QStringLiteral("ENDERECO"), QStringLiteral("Av. Brasil")},
             {QStringLiteral("NUMERO"), QStringLiteral("100")},
             {QStringLiteral("CIDADE"), QStringLiteral("Porto Alegre")},
             {QStringLiteral("UF"), QStringLiteral("RS")},
             {QStringLiteral("TEL"), QStringLiteral("5133334444")},
             {QStringLiteral("CONTATO"), QStringLiteral("RITA")},
             {QStringLiteral("DTCAD"), QDateTime(QDate(2024, 3, 1), QTime(8, 0))}},
            {{QStringLiteral("CODFORN"), 8}, {QStringLiteral("NMFANT"), QStringLiteral("DISTRIBUIDORA NORTE")}}};
}

// As with suppliers, the first customer carries a bare-digit CPF and a money total to be
// formatted, and the second has only a code and a name.
MemoryRows customers()
{
    return {{{QStringLiteral("CODCLI"), 12},
             {QStringLiteral("NMCLI"), QStringLiteral("MARIA SILVA")},
             {QStringLiteral("CPF"), QStringLiteral("52998224725")},
             {QStringLiteral("ENDERECO"), QStringLiteral("Rua das Flores")},
             {QStringLiteral("NUMERO"), QStringLiteral("120")},
             {QStringLiteral("SITUACAO"), QStringLiteral("Ativo")},
             {QStringLiteral("DTCAD"), QDate(2024, 3, 1)},
             {QStringLiteral("VL_PG_EM_COMPRAS"), money("1.234,50")}},
            {{QStringLiteral("CODCLI"), 13}, {QStringLiteral("NMCLI"), QStringLiteral("JOSE COSTA")}}};
}

// Two deposits on 14/05 and a withdrawal on 15/05.
MemoryRows bankEntries()
{
    MemoryRows rows;
    // A local array of an unnamed struct; day is the May day put into DTCAD, and kind is the
    // literal Entrada or Saída text.
    const struct {
        int id;
        const char* kind;
        const char* value;
        int day;
    } entries[] = {{5, "Entrada", "100,00", 14}, {6, "Entrada", "50,00", 14}, {7, "Saída", "30,00", 15}};
    for (const auto& e : entries)
        rows.append({{QStringLiteral("ID_LANC"), e.id},
                     {QStringLiteral("TP_LANC"), QString::fromUtf8(e.kind)},
                     {QStringLiteral("VL_LANC"), money(e.value)},
                     {QStringLiteral("DESCR_LANC"), QStringLiteral("DEPÓSITO")},
                     {QStringLiteral("NM_BANCO"), QStringLiteral("BANCO X")},
                     {QStringLiteral("AGENCIA"), QStringLiteral("0001")},
                     {QStringLiteral("NR_CONTA"), QStringLiteral("123-4")},
                     {QStringLiteral("DTCAD"), QDate(2024, 5, e.day)}});
    return rows;
}

} // namespace

class TstCatalogueLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A QSKIP here skips every test function of the class, since each one reads a PDF back.
    void initTestCase()
    {
        if (!probe::havePopplerTools())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the PDFs back");
        QVERIFY(m_dir.isValid());
    }

    // Each row gives a layout, its rows, the title that must stand alone on its line, and expected
    // lines.
    void printsRowsAndTotals_data()
    {
        QTest::addColumn<Report>("report");
        QTest::addColumn<MemoryRows>("rows");
        QTest::addColumn<QString>("title");
        // "caption|the whole line holding it", spaces made single.
        QTest::addColumn<QStringList>("lines");

        // LIMPEZA is the second of the three rows, so it prints as code 2 dated 02/03/2024, and
        // TOTAL counts all three.
        QTest::newRow("groups") << layouts::groupReport() << codeNameRows("CODGRUPO", "NMGRUPO")
                                << "RELATÓRIO DE GRUPO DE PRODUTOS"
                                << QStringList{"CÓDIGO|CÓDIGO GRUPO CADASTRO", "LIMPEZA|2 LIMPEZA 02/03/2024",
                                               "TOTAL:|TOTAL: 3"};
        QTest::newRow("manufacturers") << layouts::manufacturerReport() << codeNameRows("CODFABR", "NMFABR")
                                       << "RELATÓRIO DE FABRICANTE/MARCA"
                                       << QStringList{"CÓDIGO|CÓDIGO FABRICANTE/MARCA CADASTRO",
                                                      "MERCEARIA|3 MERCEARIA 03/03/2024", "TOTAL:|TOTAL: 3"};
        // Trailing captions such as I.E.:, COMPL.: and BAIRRO: end their lines because the rows
        // leave those columns out.
        QTest::newRow("suppliers") << layouts::supplierReport() << suppliers() << "CADASTRO DE FORNECEDORES"
                                   << QStringList{
                                          "ATACADO SUL|FORNECEDOR: 7 - ATACADO SUL CADASTRO: 01/03/2024",
                                          "RAZÃO SOCIAL:|RAZÃO SOCIAL: Atacado Sul Ltda CNPJ: 11.222.333/0001-81 I.E.:",
                                          "ENDEREÇO:|ENDEREÇO: Av. Brasil, 100 COMPL.: BAIRRO:",
                                          "DISTRIBUIDORA|FORNECEDOR: 8 - DISTRIBUIDORA NORTE CADASTRO:",
                                          "FORNECEDORES:|FORNECEDORES: 2"};
        // Both stocks and the minimum of 1 print with three decimals.
        QTest::newRow("products, simple")
            << layouts::productSimpleReport() << twoProducts() << "RELATÓRIO SIMPLIFICADO DE PRODUTOS"
            << QStringList{"ARROZ|1 7891000100103 ARROZ TIPO 1 10,000 1,000",
                           "FEIJÃO|2 7891000200209 FEIJÃO 1KG 2,500 1,000", "ITENS CADASTRADOS:|ITENS CADASTRADOS: 2"};
        // Stock x price: 125,00 + 24,75; x cost: 80,00 + 15,00; x profit: 45,00 + 9,75.
        QTest::newRow("products, full")
            << layouts::productReport() << twoProducts() << "CADASTRO DE PRODUTOS"
            << QStringList{"PRODUTO: ARROZ|CÓDIGO: 1 CÓD. BARRAS: 7891000100103 PRODUTO: ARROZ TIPO 1",
                           "GRUPO:|GRUPO: 3 - MERCEARIA FABRICANTE/MARCA: FORNECEDOR:",
                           "ICMS:|ICMS: 18,00 % / 0,00 ISS: IPI: OUTROS CUSTOS:",
                           "ITENS CADASTRADOS:|ITENS CADASTRADOS: 2",
                           "FATURAMENTO:|ESTIMATIVA TOTAL DE FATURAMENTO: 149,75",
                           "TOTAL GASTO|TOTAL GASTO NO ESTOQUE ATUAL: 95,00",
                           "TOTAL DE LUCRO:|ESTIMATIVA TOTAL DE LUCRO: 54,75"};
        // The CPF comes back formatted as 529.982.247-25 and the purchases total in pt-BR money
        // format.
        QTest::newRow("customers") << layouts::customerReport() << customers() << "CADASTRO DE CLIENTE"
                                   << QStringList{"MARIA SILVA|CLIENTE: 12 - MARIA SILVA CÓD. BARRAS:",
                                                  "529.982.247-25|RG: CPF: 529.982.247-25 SITUAÇÃO: Ativo",
                                                  "Rua das Flores, 120|ENDEREÇO: Rua das Flores, 120 COMPL.: BAIRRO:",
                                                  "1.234,50|TOTAL EM COMPRAS (R$): 1.234,50",
                                                  "JOSE COSTA|CLIENTE: 13 - JOSE COSTA CÓD. BARRAS:",
                                                  "TOTAL:|TOTAL: 2"};
        // Entries are grouped by day, and "DATA:" matches the first heading, 14/05. The second
        // heading is found by its own date. The closing totals show count and sum: two Entrada of
        // 100,00 + 50,00 = 150,00 and one Saída of 30,00.
        QTest::newRow("bank entries")
            << layouts::bankEntriesReport() << bankEntries() << "RELATÓRIO DE LANÇAMENTOS BANCÁRIOS"
            << QStringList{"DATA:|DATA: 14/05/2024", "15/05/2024|DATA: 15/05/2024",
                           "LCTO.: 7|CÓD. DO LCTO.: 7 TIPO DE LANÇAMENTO: Saída VALOR DO LANÇAMENTO: 30,00",
                           "Entradas/Depósitos:|Entradas/Depósitos: 2/ 150,00",
                           "Saídas/Retiradas:|Saídas/Retiradas: 1/ 30,00"};
        // An empty row set still lays out one page, with a count of 0 and a 0,00 estimate.
        QTest::newRow("products, none") << layouts::productReport() << MemoryRows() << "CADASTRO DE PRODUTOS"
                                        << QStringList{"ITENS CADASTRADOS:|ITENS CADASTRADOS: 0",
                                                       "FATURAMENTO:|ESTIMATIVA TOTAL DE FATURAMENTO: 0,00"};
    }

    void printsRowsAndTotals()
    {
        QFETCH(Report, report);
        QFETCH(MemoryRows, rows);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);

        // The file name joins report.name and the row count, so the two productReport rows, with 2
        // and 0 rows, write separate files.
        const QString path = m_dir.filePath(report.name + QString::number(rows.rowCount()) + QStringLiteral(".pdf"));
        QVERIFY(writePdf(layOutReport(report, rows, inputs()), path));
        const QStringList pages = probe::pdfPages(path);
        // Every case must fit on one page, and its size must read back as pdfPageSize rounds it.
        QCOMPARE(pages.size(), 1);
        QCOMPARE(probe::pdfPageSize(path), QStringLiteral("595 x 842"));
        const QString page = pages[0];
        // lineWith returns the simplified first matching line, so equality means the title is the
        // only text on its line.
        QCOMPARE(probe::lineWith(page, title), title);
        QVERIFY(page.contains(QStringLiteral("Mercadinho Boa Vista")));
        // Each entry splits at '|' into a caption and the whole expected line. The first line
        // containing the caption is compared, so the caption must not appear earlier on the page.
        // That is why CÓDIGO picks the column captions, above any row.
        for (const QString& expected : lines) {
            const QStringList parts = expected.split(QLatin1Char('|'));
            QCOMPARE(probe::lineWith(page, parts[0]), parts[1]);
        }
    }

private:
    // One directory serves every data row; it exists as long as the test object does, and
    // initTestCase checks that it was created.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstCatalogueLists)
#include "tst_catalogue_lists.moc"
