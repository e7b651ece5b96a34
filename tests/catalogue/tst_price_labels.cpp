// Price labels: the terminal's label list kept in its local database, the
// labels generated from it, the label mode of the product search and the
// printed sheets scanned back.
#include "catalogue/price_label_list.h"
#include "catalogue/ui/price_label_panel.h"
#include "catalogue/ui/tfetqprod.h"
#include "catalogue/ui/tflocproduto.h"
#include "data/data_module.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/statement.h"
#include "forms/testing/typing.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "reports/report_output.h"
#include "reports/report_probe.h"
#include "support/product_rows.h"
#include "support/scratch_database.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using catalogue::LabelProduct;
using catalogue::PriceLabelList;

namespace {

// Builds a label product whose barcode defaults to "789" followed by the code padded to ten
// digits, e.g. code 7 gives "7890000000007"; the price is always 9,90, parsed in Brazilian
// notation.
LabelProduct product(int code, const QString& barcode = {})
{
    LabelProduct p;
    p.code = code;
    p.barcode = barcode.isEmpty() ? QStringLiteral("789%1").arg(code, 10, 10, QLatin1Char('0')) : barcode;
    p.name = QStringLiteral("PRODUTO %1").arg(code);
    p.unit = QStringLiteral("UN");
    p.reference = QStringLiteral("R%1").arg(code);
    p.price = *core::ptbr::parseMoney(QStringLiteral("9,90"));
    return p;
}

// The product codes of the labels to print, in their order.
QList<int> labelCodes(data::Connection& local)
{
    QList<int> codes;
    // NRCAD orders the rows, so the list returned is the order in which labels will print.
    data::Statement st(local.readTransaction(), QStringLiteral("select CODPROD from ETQPROD order by NRCAD"));
    st.execute();
    while (st.next())
        codes << st.value(0).toInt();
    return codes;
}

} // namespace

// Each test gets fresh server and local scratch databases through init and cleanup, so labels and
// list rows never carry over from one test to the next.
class TstPriceLabels : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_serverFile;
    std::unique_ptr<ScratchDatabase> m_localFile;
    std::unique_ptr<data::DataModule> m_server;
    std::unique_ptr<data::DataModule> m_local;
    platform::testing::RecordingMessageService m_messages;
    platform::testing::ScriptedRights m_rights;
    platform::Session m_session;

    // The label list and the generated labels both live in the terminal's local database, reached
    // through this connection.
    data::Connection& local() { return m_local->connection(); }

private Q_SLOTS:
    // The server gets one company row before each test; messages recorded by an earlier test are
    // cleared so each test sees only its own.
    void init()
    {
        m_serverFile = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_localFile = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Local, QStringLiteral("local.fdb"));
        m_server = std::make_unique<data::DataModule>(data::Role::Server);
        m_server->connect(m_serverFile->params());
        m_local = std::make_unique<data::DataModule>(data::Role::Local);
        m_local->connect(m_localFile->params());
        m_server->connection().execute(
            QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, CNPJ, DTCAD) values (1, 'MERCADINHO BOA VISTA', "
                           "'12345678000195', current_timestamp)"));
        m_messages.clear();
    }

    void cleanup()
    {
        // Disarmed first, so a fault that a failing test armed but never triggered cannot fire in
        // the next test.
        data::FaultInjection::disarm();
        // Data modules go before the scratch files they are connected to.
        m_local.reset();
        m_server.reset();
        m_localFile.reset();
        m_serverFile.reset();
    }

    // Each list row gives as many labels as its count, in the list's order;
    // the list itself stays as it was, and generating again gives the same labels.
    void labelsFollowTheCounts_data()
    {
        QTest::addColumn<QList<int>>("counts"); // per product 1, 2, 3; -1: no count
        QTest::addColumn<int>("forAll");        // applied to every row first; -1: not applied
        QTest::addColumn<QList<int>>("labels");

        // {3, 0, 1} gives three labels of product 1, none of product 2 and one of product 3, i.e.
        // 1, 1, 1, 3.
        QTest::newRow("as added") << QList<int>{1, 1, 1} << -1 << QList<int>{1, 2, 3};
        QTest::newRow("three of one, none of another") << QList<int>{3, 0, 1} << -1 << QList<int>{1, 1, 1, 3};
        QTest::newRow("no count gives none") << QList<int>{-1, 2, -1} << -1 << QList<int>{2, 2};
        // The count for all replaces each row's own count, including 5, 0 and no count, so every
        // product gives two labels.
        QTest::newRow("two for all") << QList<int>{5, 0, -1} << 2 << QList<int>{1, 1, 2, 2, 3, 3};
    }

    void labelsFollowTheCounts()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, forAll);
        QFETCH(QList<int>, labels);
        PriceLabelList list(local());
        // add returns the key used to address the row afterwards; a count of -1 in the data is
        // passed as no count at all.
        for (int code = 1; code <= 3; ++code) {
            const qint64 key = list.add(product(code));
            const int count = counts[code - 1];
            list.setCount(key, count < 0 ? std::nullopt : std::optional<int>(count));
        }
        if (forAll >= 0)
            list.setCountOfAll(forAll);

        // generateLabels returns how many labels it wrote.
        QCOMPARE(list.generateLabels(), labels.size());
        QCOMPARE(labelCodes(local()), labels);
        // Generating a second time must replace the earlier labels, not append to them.
        QCOMPARE(list.generateLabels(), labels.size());
        QCOMPARE(labelCodes(local()), labels);
        // Generating consumes nothing: all three list rows remain.
        QCOMPARE(list.items().size(), 3);
    }

    void removedRowGivesNoLabels()
    {
        PriceLabelList list(local());
        const qint64 first = list.add(product(1));
        list.add(product(2));
        // Rows are removed by the key that add returned; the remaining row is then removed by the
        // key found through items().
        list.remove(first);
        list.generateLabels();
        QCOMPARE(labelCodes(local()), QList<int>{2});
        list.remove(list.items().first().key);
        QVERIFY(list.isEmpty());
    }

    // A generation that fails part-way leaves the labels of the one before.
    void failedGenerationKeepsThePreviousLabels()
    {
        // The first generation leaves one label for product 1; the second would give six, three
        // for each of two products.
        PriceLabelList list(local());
        list.add(product(1));
        list.generateLabels();
        list.add(product(2));
        list.setCountOfAll(3);
        // Arms a lost-connection error at an execute step of the local connection, so the second
        // generation fails part-way through.
        data::FaultInjection::fail(
            {data::Role::Local, data::Step::Execute, 4, data::FaultInjection::Error::ConnectionLost});
        QVERIFY_THROWS_EXCEPTION(data::DbError, list.generateLabels());
        // Confirms the exception came from the injected fault and not from some other error.
        QVERIFY(data::FaultInjection::fired());
        // The label of the first generation must still be there.
        QCOMPARE(labelCodes(local()), QList<int>{1});
    }

    // Thirty labels on a Letter sheet ("Aplicar" giving each product one),
    // printed to PDF: every barcode reads back as its product's code.
    void thirtyLabelsScanBack()
    {
        // The PDF is rasterised and its barcodes decoded by outside tools; without them the test
        // is skipped instead of failing.
        if (!reports::probe::haveBarcodeScanner())
            QSKIP("zbarimg (zbar-tools) and pdftoppm are needed to scan the labels");
        PriceLabelList list(local());
        QStringList expected;
        // Codes not divisible by 3 get numeric barcodes such as "7891000100001" for code 1;
        // multiples of 3 get text such as "INT-3", so both kinds must print and scan back as Code
        // 128.
        for (int code = 1; code <= 30; ++code) {
            const LabelProduct p =
                product(code, code % 3 ? QStringLiteral("789100010%1").arg(code, 4, 10, QLatin1Char('0'))
                                       : QStringLiteral("INT-%1").arg(code));
            list.add(p);
            expected << p.barcode;
        }
        // Every count starts at zero, so labels come out only if the screen's "Aplicar" sets them
        // to one.
        list.setCountOfAll(0);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("etiquetas.pdf"));
        bool written = false;
        // The print callback writes the laid-out document to a PDF instead of a printer, and
        // records whether writing succeeded.
        catalogue::TFEtqProd screen(
            m_messages, list, *m_local, m_server->connection(),
            [&](const reports::LaidOutDocument& d, QWidget*) { written = reports::writePdf(d, pdf); });
        screen.show();
        screen.countForAll()->setValue(1);
        screen.findChild<QPushButton*>(QStringLiteral("btAplicar"))->click();
        screen.sheetChoice()->setCurrentIndex(1); // Letter, 30 a page
        screen.findChild<QPushButton*>(QStringLiteral("btGerar"))->click();
        // No message may be shown at all, error or warning.
        QVERIFY(m_messages.shown().isEmpty());
        QVERIFY(written);
        QCOMPARE(screen.statusStep()->text(), QStringLiteral("Concluído..."));

        // Expected is sorted before it is compared with the probe's list.
        expected.sort();
        QCOMPARE(reports::probe::scannedCode128(pdf), expected);
    }

    // The label mode of the product search: products go into the list by
    // "Adicionar" and by a double click, stay there whatever the search
    // shows next, and leave it by Delete; "Imprimir" needs a row.
    void labelModeOfTheProductSearch()
    {
        // Three products named ARROZ and one named FEIJAO, so a search by name for "FEIJ" narrows
        // the grid to one row.
        for (int code = 1; code <= 3; ++code)
            insertProduct(m_server->connection(),
                          {code, QStringLiteral("ARROZ %1").arg(code), QStringLiteral("78910000000%1").arg(code)});
        insertProduct(m_server->connection(), {4, QStringLiteral("FEIJAO"), QStringLiteral("7891000000049")});
        PriceLabelList list(local());
        int labelScreens = 0;
        catalogue::TFLocProduto screen({m_messages, m_rights, m_session}, m_server->dataset(QStringLiteral("PRODUTO")));
        screen.setCaller(QStringLiteral("Etiquetas"), {}, false, true);
        // The callback counts how often the label screen would open, without opening it.
        screen.showLabelList(list, [&](QWidget*) { ++labelScreens; });
        screen.show();
        QTableWidget* labels = screen.labelPanel()->grid();
        auto* print = screen.findChild<QPushButton*>(QStringLiteral("btImprimir"));

        // Printing with an empty list must show one explanatory message and must not open the
        // label screen.
        print->click();
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(
            m_messages.shown()[0].text,
            QStringLiteral("Nenhum item foi incluído na lista de impressão.\r\n"
                           "Para inclusão, selecione o item desejado e clique no botão 'Adicionar'.\r\n"
                           "Também é possível incluir um item com um duplo clique com o botão esquerdo do mouse."));
        QCOMPARE(labelScreens, 0);

        // Moves the search's current record to product 2 before "Adicionar" adds it.
        screen.dataset().locate(QStringLiteral("CODPROD"), 2);
        screen.findChild<QPushButton*>(QStringLiteral("btAdicionar"))->click();
        // Another page of the search: only FEIJAO shows.
        screen.findChild<QComboBox*>(QStringLiteral("cbLocalizarPor"))->setCurrentIndex(2);
        screen.findChild<QLineEdit*>(QStringLiteral("edValor"))->setText(QStringLiteral("FEIJ"));
        screen.findChild<QPushButton*>(QStringLiteral("btLocalizar"))->click();
        QCOMPARE(screen.dataset().recordCount(), 1);
        QTableView* products = screen.grid();
        // A single click first selects the cell in column 2; the double click then adds the row
        // under it.
        const QRect cell = products->visualRect(products->model()->index(0, 2));
        QTest::mouseClick(products->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(products->viewport(), Qt::LeftButton, {}, cell.center());
        // ARROZ 2 is still listed although the search no longer shows it, and rows keep the order
        // in which they were added; column 2 holds the name.
        QCOMPARE(labels->rowCount(), 2);
        QCOMPARE(labels->item(0, 2)->text(), QStringLiteral("ARROZ 2"));
        QCOMPARE(labels->item(1, 2)->text(), QStringLiteral("FEIJAO"));

        // A count typed into the grid is saved.
        labels->item(1, 5)->setText(QStringLiteral("4"));
        // Column 5 of the label grid holds the count, and editing it updates the list itself.
        QCOMPARE(list.items().at(1).count, std::optional<int>(4));

        // Delete acts on the current row, so row 0 (ARROZ 2) is removed from both the grid and the
        // list.
        labels->setCurrentCell(0, 5);
        QTest::keyClick(labels, Qt::Key_Delete);
        QCOMPARE(labels->rowCount(), 1);
        QCOMPARE(list.items().size(), 1);
        QCOMPARE(list.items().at(0).product.name, QStringLiteral("FEIJAO"));

        // Messages are cleared so that only what the second print shows is checked.
        m_messages.clear();
        print->click();
        QVERIFY(m_messages.shown().isEmpty());
        QCOMPARE(labelScreens, 1);
        // In label mode the search offers no "Selecionar" button.
        QVERIFY(!screen.findChild<QPushButton*>(QStringLiteral("btSelecionar"))->isVisible());
    }
};

// QTEST_MAIN, unlike the other suites, because this one shows widgets.
QTEST_MAIN(TstPriceLabels)
#include "tst_price_labels.moc"
