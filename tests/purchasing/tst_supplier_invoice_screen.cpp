// The invoice import screen, offscreen over a real server database: a file
// chosen and reviewed, items matched and registered by hand, the goods
// received with the invoice's instalments handed to the payable plan; a
// hostile file and an invoice received before refused with nothing shown.
#include "supplier_invoice_fixture.h"

#include "data/data_module.h"
#include "finance/answered_searches.h"
#include "finance/payable_plan.h"
#include "forms/testing/screen_probe.h"
#include "platform/testing/recording_message_service.h"
#include "purchasing/ui/tfimportanfe.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using forms::testing::child;
using forms::testing::click;

namespace {

struct ImportScreenShop : InvoiceShop {
    data::DataModule module{data::Role::Server};
    platform::testing::RecordingMessageService messages;
    AnsweredSearches searches;
    QString chosenFile;
    QList<finance::PayablePlanTerms> plans;

    ImportScreenShop() { module.connect(serverFile.params()); }

    purchasing::OrderScreenContext context()
    {
        return {.services = {messages, rights, session, &searches},
                .server = module,
                .cashRegister = cash,
                .clock = [this] { return now; },
                .findOrder = {},
                .showReport = {},
                .openPayablePlan = [this](const finance::PayablePlanTerms& t, QWidget*) { plans << t; },
                .openBankEntry = {},
                .showHelp = {},
                .chooseInvoiceFile = [this](QWidget*) { return chosenFile; }};
    }
};

QStringList column(QTableWidget* grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->item(r, column)->text();
    return out;
}

} // namespace

class TstSupplierInvoiceScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The unknown supplier accepted, the cheese matched through the product
    // search, the biscuit registered at 3,50; "Receber" makes one received
    // order and offers the plan with the invoice's two instalments.
    void reviewsAndReceives()
    {
        ImportScreenShop c;
        purchasing::TFImportaNFe screen(c.context());
        screen.resize(1366, 768);
        screen.show();
        c.chosenFile = invoicePath(Invoice101);
        c.messages.queueAnswer(true); // register the supplier
        click(&screen, "btEscolherArquivo");
        QCOMPARE(c.messages.shownTexts().size(), 1);
        QVERIFY(c.messages.shownTexts().first().contains(
            QStringLiteral("O fornecedor Distribuidora Exemplo (CNPJ 45.781.236/0001-40) não está cadastrado.")));
        auto* grid = child<QTableWidget>(&screen, "grdItens");
        QCOMPARE(column(grid, 8), (QStringList{"Associado", "Associado", "Novo", "A associar"}));
        QCOMPARE(column(grid, 11), (QStringList{"10,000", "24,000", "6,000", "1,250"}));
        QCOMPARE(child<QComboBox>(&screen, "cbFormaPgto")->currentText(), QStringLiteral("Crediário"));

        // Receiving with a new product unpriced is refused.
        click(&screen, "btReceber");
        QCOMPARE(
            c.messages.shownTexts().last(),
            QStringLiteral("Atenção: Item 3 (BISCOITO AMANTEIGADO 200G): o preço de venda do produto novo deve ser "
                           "maior que o custo (2,33)."));

        c.searches.keys.insert(QStringLiteral("PRODUTO"), 22);
        grid->selectRow(3);
        click(&screen, "btAssociar");
        grid->selectRow(2);
        child<QLineEdit>(&screen, "edPrecoVenda")->setText(QStringLiteral("3,50"));
        click(&screen, "btAplicar");
        QCOMPARE(column(grid, 8), (QStringList{"Associado", "Associado", "Novo", "Associado"}));
        QCOMPARE(column(grid, 9).last(), QStringLiteral("22 - QUEIJO MINAS"));
        QCOMPARE(column(grid, 13)[2], QStringLiteral("3,50"));

        c.messages.queueAnswer(true); // the instalment plan now
        click(&screen, "btReceber");
        QVERIFY2(c.messages.shownTexts().last().startsWith(
                     QStringLiteral("Informação: Mercadorias recebidas: pedido de compra ")),
                 qPrintable(c.messages.shownTexts().last()));
        QCOMPARE(c.stockOf({20, 21, 22}), (QStringList{"15,000", "24,000", "1,250"}));
        QCOMPARE(c.plans.size(), 1);
        QCOMPARE(c.plans.first().proposed.size(), 2);
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(!screen.review());
    }

    // Refused files leave the screen empty, with the reason shown.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("receivedBefore");
        QTest::addColumn<QString>("shown");
        QTest::newRow("external entity")
            << "nfe_entidade_externa.xml" << false
            << "Importar NF-e: O arquivo traz uma declaração de tipo de documento (DOCTYPE) com entidades, o que uma NF-e "
               "não tem. Nada foi importado.";
        QTest::newRow("received before")
            << Invoice101 << true << "Atenção: Esta NF-e já foi importada (pedido de compra %1). Nada foi importado.";
    }
    void refusedFiles()
    {
        QFETCH(QString, file);
        QFETCH(bool, receivedBefore);
        QFETCH(QString, shown);
        ImportScreenShop c;
        c.registerSupplier();
        if (receivedBefore)
            shown = shown.arg(c.import.receive(c.decided101(), InvoiceShop::paidBy("Dinheiro")).order);
        purchasing::TFImportaNFe screen(c.context());
        screen.show();
        c.chosenFile = invoicePath(file.toLatin1().constData());
        click(&screen, "btEscolherArquivo");
        QCOMPARE(c.messages.shownTexts(), QStringList{shown});
        QCOMPARE(child<QTableWidget>(&screen, "grdItens")->rowCount(), 0);
        QVERIFY(!screen.review());
    }
};

QTEST_MAIN(TstSupplierInvoiceScreen)
#include "tst_supplier_invoice_screen.moc"
