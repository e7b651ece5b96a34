// Reading a supplier's electronic invoice: both forms it comes in, exact
// quantities and costs, and every file that is not a complete invoice (or
// tries to make the reader fetch or expand anything) refused with its reason.
#include "core/ptbr.h"
#include "platform/operation_error.h"
#include "purchasing/supplier_invoice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using purchasing::SupplierInvoice;

namespace {

QByteArray invoiceFile(const QString& name)
{
    QFile f(QStringLiteral(BALCORA_TEST_DATA_DIR "/../purchasing/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test invoice %s", qPrintable(name));
    return f.readAll();
}

QString refusalOf(const QByteArray& xml)
{
    try {
        purchasing::readSupplierInvoice(xml);
    } catch (const platform::OperationError& e) {
        return e.text();
    }
    return {};
}

QString itemText(const purchasing::InvoiceItem& i)
{
    using namespace core::ptbr;
    return QStringList{QString::number(i.number),
                       i.code,
                       i.barcode,
                       i.unitBarcode,
                       i.name,
                       i.unit,
                       formatDecimal(i.quantity.units(), 4),
                       formatDecimal(i.unitCost.units(), 4),
                       money(i.value),
                       money(i.discount),
                       i.taxUnit,
                       formatDecimal(i.taxQuantity.units(), 4)}
        .join(QLatin1Char('|'));
}

} // namespace

class TstSupplierInvoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The authorised envelope (with its signature in another namespace) and
    // the bare invoice read alike.
    void readsBothForms_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("instalments");
        QTest::newRow("authorised envelope")
            << "nfe_101_distribuidora_exemplo.xml"
            << "35261245781236000140550010000001011123456780|101|1|10/12/2026|45781236000140|Distribuidora Exemplo Ltda|"
               "Distribuidora Exemplo|111222333444|Rua das Amostras|100|São Paulo|SP|184,34|184,24"
            << QStringList{"1|A-100|7891000000014|7891000000014|ACUCAR CRISTAL 1KG|UN|10,0000|4,5000|45,00|0,00|UN|10,0000",
                           "2|L-200|7891000000021|7891000000038|LEITE UHT INTEGRAL 1L CX 12|CX|2,0000|42,0000|84,00|0,00|UN|24,0000",
                           "3|N-300|7891000000045|7891000000045|BISCOITO AMANTEIGADO 200G|PCT|6,0000|2,3500|14,10|0,10|PCT|6,0000",
                           "4|G-400|||QUEIJO MINAS FRESCAL|KG|1,2500|32,9900|41,24|0,00|KG|1,2500"}
            << QStringList{"001|13/01/2027|92,12", "002|12/02/2027|92,12"};
        QTest::newRow("bare invoice, no instalments")
            << "nfe_102_sem_envelope.xml"
            << "35261245781236000140550010000001021123456788|102|1|12/12/2026|45781236000140|Distribuidora Exemplo Ltda|"
               "Distribuidora Exemplo||||||102,00|102,00"
            << QStringList{"1|G-400|||QUEIJO MINAS FRESCAL|KG|2,0000|30,0000|60,00|0,00||0,0000",
                           "2|L-200|7891000000021|7891000000038|LEITE UHT INTEGRAL 1L CX 12|CX|1,0000|42,0000|42,00|0,00|UN|12,0000"}
            << QStringList{};
    }
    void readsBothForms()
    {
        QFETCH(QString, file);
        QFETCH(QString, head);
        QFETCH(QStringList, items);
        QFETCH(QStringList, instalments);
        const SupplierInvoice inv = purchasing::readSupplierInvoice(invoiceFile(file));
        const purchasing::InvoiceIssuer& e = inv.issuer;
        QCOMPARE(QStringList({inv.accessKey, inv.number, inv.series, core::ptbr::date(inv.issued), e.cnpj, e.name,
                              e.tradeName, e.stateRegistration, e.street, e.number, e.city, e.state,
                              core::ptbr::money(inv.productsTotal), core::ptbr::money(inv.invoiceTotal)})
                     .join(QLatin1Char('|')),
                 head);
        QStringList gotItems;
        for (const purchasing::InvoiceItem& i : inv.items)
            gotItems << itemText(i);
        QCOMPARE(gotItems, items);
        QStringList gotInstalments;
        for (const purchasing::InvoiceInstalment& d : inv.instalments)
            gotInstalments
                << QStringLiteral("%1|%2|%3").arg(d.number, core::ptbr::date(d.due), core::ptbr::money(d.value));
        QCOMPARE(gotInstalments, instalments);
    }

    // Unit costs come with up to ten decimals: kept to four, halves to even.
    void unitCostsToFourDecimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cost");
        QTest::newRow("ten decimals") << "32.9912345678"
                                      << "32,9912";
        QTest::newRow("half below to even") << "0.12345"
                                            << "0,1234";
        QTest::newRow("half above to even") << "0.12355"
                                            << "0,1236";
        QTest::newRow("no decimals") << "7"
                                     << "7,0000";
    }
    void unitCostsToFourDecimals()
    {
        QFETCH(QString, text);
        QFETCH(QString, cost);
        QByteArray xml = invoiceFile(QStringLiteral("nfe_101_distribuidora_exemplo.xml"));
        xml.replace("<vUnCom>32.9900000000</vUnCom>", "<vUnCom>" + text.toLatin1() + "</vUnCom>");
        const SupplierInvoice inv = purchasing::readSupplierInvoice(xml);
        QCOMPARE(core::ptbr::formatDecimal(inv.items[3].unitCost.units(), 4), cost);
    }

    // Hostile, malformed and incomplete files: each refused with its reason.
    // A document type declaration is refused before any entity in it is
    // expanded or fetched.
    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("from"); // a change made to the file, if any
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("refusal");
        const QString base = QStringLiteral("nfe_101_distribuidora_exemplo.xml");
        const QString doctype =
            QStringLiteral("O arquivo traz uma declaração de tipo de documento (DOCTYPE) com entidades, "
                           "o que uma NF-e não tem. Nada foi importado.");
        const QString notInvoice =
            QStringLiteral("O arquivo não é uma NF-e: falta o grupo infNFe no espaço de nomes da NF-e.");
        QTest::newRow("entity expansion") << "nfe_entidades_expandidas.xml" << QByteArray() << QByteArray() << doctype;
        QTest::newRow("external entity") << "nfe_entidade_externa.xml" << QByteArray() << QByteArray() << doctype;
        QTest::newRow("external DTD") << base << QByteArray("<nfeProc ")
                                      << QByteArray(
                                             "<!DOCTYPE nfeProc SYSTEM \"http://127.0.0.1:9/nfe.dtd\">\n<nfeProc ")
                                      << doctype;
        QTest::newRow("malformed")
            << base << QByteArray("</ICMSTot>") << QByteArray("</ICMSTot")
            << "O arquivo não é um XML válido (erro na linha 119, coluna 7). Nada foi importado.";
        QTest::newRow("undeclared entity")
            << base << QByteArray("<xNome>Distribuidora Exemplo Ltda") << QByteArray("<xNome>&segredo;")
            << "O arquivo não é um XML válido (erro na linha 17, coluna 24). "
               "Nada foi importado.";
        QTest::newRow("wrong namespace") << base << QByteArray("http://www.portalfiscal.inf.br/nfe")
                                         << QByteArray("http://example.com/nota") << notInvoice;
        QTest::newRow("no namespace") << base << QByteArray(" xmlns=\"http://www.portalfiscal.inf.br/nfe\"")
                                      << QByteArray() << notInvoice;
        QTest::newRow("missing totals") << base << QByteArray("<vNF>184.24</vNF>") << QByteArray()
                                        << "Totais (ICMSTot): falta total/ICMSTot/vNF. Nada foi importado.";
        QTest::newRow("items not adding up")
            << base << QByteArray("<vProd>184.34</vProd>") << QByteArray("<vProd>184.35</vProd>")
            << "A soma dos itens (184,34) não confere com o total de produtos da nota (184,35). Nada foi importado.";
        QTest::newRow("access key check digit")
            << base << QByteArray("1123456780") << QByteArray("1123456781")
            << "A chave de acesso da nota (\"35261245781236000140550010000001011123456781\") não é válida. Nada foi importado.";
        QTest::newRow("issuer CNPJ check digits")
            << base << QByteArray("<CNPJ>45781236000140</CNPJ>") << QByteArray("<CNPJ>45781236000141</CNPJ>")
            << "O CNPJ do emitente (\"45781236000141\") falta ou não é válido. "
               "Nada foi importado.";
        QTest::newRow("decimal comma")
            << base << QByteArray("<qCom>1.2500</qCom>") << QByteArray("<qCom>1,25</qCom>")
            << "Item 4: o valor de prod/qCom (\"1,25\") não é um número válido. Nada foi importado.";
        QTest::newRow("negative value") << base << QByteArray("<vDup>92.12</vDup>") << QByteArray("<vDup>-92.12</vDup>")
                                        << "Duplicata 001: o valor de vDup (\"-92.12\") não é um número válido. "
                                           "Nada foi importado.";
        QTest::newRow("item without quantity") << base << QByteArray("<qCom>6.0000</qCom>") << QByteArray()
                                               << "Item 3: falta prod/qCom. Nada foi importado.";
        QTest::newRow("bad due date")
            << base << QByteArray("2027-02-12") << QByteArray("2027-02-30")
            << "Duplicata 002: a data de dVenc (\"2027-02-30\") não é válida. Nada foi importado.";
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, refusal);
        QByteArray xml = invoiceFile(file);
        if (!from.isEmpty()) {
            QVERIFY(xml.contains(from));
            xml.replace(from, to);
        }
        QCOMPARE(refusalOf(xml), refusal);
    }

    // A file above 10 MB is refused without being parsed.
    void oversizedFileRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grande.xml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray xml = invoiceFile(QStringLiteral("nfe_101_distribuidora_exemplo.xml"));
        xml.replace("</nfeProc>", QByteArray(purchasing::InvoiceFileLimit, ' ') + "</nfeProc>");
        f.write(xml);
        f.close();
        try {
            purchasing::readSupplierInvoiceFile(path);
            QFAIL("an oversized file was read");
        } catch (const platform::OperationError& e) {
            QCOMPARE(e.text(),
                     QStringLiteral("O arquivo tem mais de 10 MB, grande demais para uma NF-e. Nada foi importado."));
        }
    }
};

QTEST_GUILESS_MAIN(TstSupplierInvoice)
#include "tst_supplier_invoice.moc"
