// The purchase-order registry, the order search and the receipt screen,
// offscreen over a real server database; the two order layouts printed to
// PDF and read back; the bank-entry registry opened with a payment.
#include "purchasing_fixture.h"

#include "data/data_module.h"
#include "finance/bank_entries.h"
#include "finance/payable_plan.h"
#include "finance/ui/tfcadlanccb.h"
#include "forms/screen_catalog.h"
#include "finance/answered_searches.h"
#include "forms/testing/screen_probe.h"
#include "platform/testing/recording_message_service.h"
#include "purchasing/ui/tfbxpedcompras.h"
#include "purchasing/ui/tfcadpedcompras.h"
#include "purchasing/ui/tflocpedcompras.h"
#include "reports/laid_out_document.h"
#include "reports/report_output.h"
#include "reports/report_probe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

using forms::testing::child;
using forms::testing::click;
using forms::testing::typeInto;
using platform::MessageIcon;

namespace {

// Shows the screen and waits until the window system exposes it, because clicks, focus and Tab
// presses only reach a mapped window; if it never appears the whole run stops instead of failing
// later in a confusing place.
void show(QWidget* screen)
{
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen))
        qFatal("screen not shown");
}

// Moves the focus on, as Tab does, so the field is left.
void leave(QWidget* screen, const char* name)
{
    // The Tab goes to whatever holds the focus after setFocus, not to the named child itself, so
    // the field's leave handling runs even when the focus went to an inner editor; the barcode
    // lookup that fills edNmProd depends on this.
    child<QWidget>(screen, name)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

QString text(QWidget* screen, const char* name) { return child<QLineEdit>(screen, name)->text(); }

// Adds to the purchasing fixture everything a screen needs: a server-role data module, a message
// service that records what is shown and replays queued answers, pre-answered searches, and lists
// that collect what the screens hand out through their callbacks.
struct OrderScreensShop : PurchasingShop {
    data::DataModule module{data::Role::Server};
    platform::testing::RecordingMessageService messages;
    // Maps a table name to the code its search returns; FORNECEDOR answers 3, so btLocForn picks
    // the supplier inserted in the constructor without opening a search window.
    AnsweredSearches searches;
    forms::ScreenCatalog catalog{messages};
    // Each of these three lists is filled by the matching callback in context(), so tests count
    // and inspect reports, instalment plans and bank entries instead of opening viewers or other
    // screens.
    QList<reports::LaidOutDocument> printed;
    QList<finance::PayablePlanTerms> plans;
    QList<finance::BankEntry> bankEntries;
    // Returned by findOrder whatever is asked; it stays empty unless a test sets it.
    std::optional<qint64> foundOrder;

    OrderScreensShop()
    {
        module.connect(serverFile.params());
        // Supplier 3 named DISTRIBUIDORA SUL is what edNmForn and the printed "3 - DISTRIBUIDORA
        // SUL" are compared against.
        server.execute(QStringLiteral("insert into FORNECEDOR (CODFORN, NMFANT, DTCAD, USUARIO) "
                                      "values (3, 'DISTRIBUIDORA SUL', '2026-01-01 08:00', 'adm')"));
        searches.keys.insert(QStringLiteral("FORNECEDOR"), 3);
    }

    // Bundles the recording messages, the fixture's rights and session, and the answered searches;
    // screens that take only services, such as the order search and the bank-entry registry, get
    // this same set.
    forms::ScreenServices services() { return {messages, rights, session, &searches}; }

    // The clock returns the fixture's now, so stamps written by the screens are predictable;
    // findOrder ignores both arguments and always returns foundOrder.
    purchasing::OrderScreenContext context()
    {
        return {.services = services(),
                .server = module,
                .cashRegister = cash,
                .clock = [this] { return now; },
                .findOrder = [this](const QString&, QWidget*) { return foundOrder; },
                .showReport = [this](const reports::LaidOutDocument& d, QWidget*) { printed << d; },
                .openPayablePlan = [this](const finance::PayablePlanTerms& t, QWidget*) { plans << t; },
                .openBankEntry = [this](const finance::BankEntry& e, QWidget*) { bankEntries << e; }};
    }

    // Each message becomes "caption: text", the form of every expected string here, for example
    // "Atenção: Pedido fechado!".
    QStringList shown() const
    {
        QStringList texts;
        for (const auto& m : messages.shown())
            texts << m.caption + QStringLiteral(": ") + m.text;
        return texts;
    }
    // Gives an empty string when nothing was shown, so a comparison fails cleanly instead of
    // reading past an empty list.
    QString lastShown() const { return shown().isEmpty() ? QString() : shown().last(); }
};

} // namespace

// Every slot builds its own OrderScreensShop, so no orders, messages or printouts carry over
// between tests or data rows.
class TstOrderScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An order registered, an item of 2,500 units at 4,00 added (10,00 on
    // the order) and removed again; the printed order.
    void registersAnOrderAndItsItems()
    {
        OrderScreensShop c;
        purchasing::TFCadPedCompras screen(c.context());
        show(&screen);
        // btInserir puts the registry into EditingOrder; btLocForn then takes supplier 3 from the
        // answered search.
        click(&screen, "btInserir");
        QCOMPARE(screen.mode(), purchasing::TFCadPedCompras::Mode::EditingOrder);
        click(&screen, "btLocForn");
        QCOMPARE(text(&screen, "edNmForn"), QStringLiteral("DISTRIBUIDORA SUL"));
        // The date is typed as digits only: 9 March 2026.
        typeInto(&screen, "edDtPedido", QStringLiteral("09032026"));
        child<QComboBox>(&screen, "cbFormaPgto")->setCurrentText(QStringLiteral("Dinheiro"));
        click(&screen, "btSalvar");
        QCOMPARE(c.lastShown(),
                 QStringLiteral("Informação: Cadastro efetuado com sucesso.\r\nAdicione agora os itens ao pedido!"));
        // Saving succeeded, so the screen holds the new order's code; it is read without a check
        // because the test needs it from here on.
        const qint64 code = *screen.currentOrder();

        click(&screen, "btIncluirItem");
        typeInto(&screen, "edCodBarras", QStringLiteral("792"));
        // Leaving the barcode field looks the product up; 792 is OLEO at 4,00, so 2,5 units give
        // 2,5 × 4,00 = 10,00 in edVlItem.
        leave(&screen, "edCodBarras");
        QCOMPARE(text(&screen, "edNmProd"), QStringLiteral("OLEO"));
        typeInto(&screen, "edQtdSolicitada", QStringLiteral("2,5"));
        QCOMPARE(text(&screen, "edVlItem"), QStringLiteral("10,00"));
        click(&screen, "btConfirmarItem");
        QCOMPARE(c.lastShown(), QStringLiteral("Informação: Item incluído com sucesso!"));
        QCOMPARE(text(&screen, "edTotalPedido"), QStringLiteral("10,00"));
        // The store is checked too, so the total shown is the saved one and not only a screen sum.
        QCOMPARE(c.orders.order(code)->total, money("10,00"));

        click(&screen, "btImprimir");
        QCOMPARE(c.printed.size(), 1);
        // probe::texts lists the page's texts, and valueAfter reads the text laid out after a
        // label.
        const QStringList page = reports::probe::texts(c.printed[0].pages[0]);
        QVERIFY(page.contains(QStringLiteral("PEDIDO DE FORNECIMENTO")));
        QCOMPARE(reports::probe::valueAfter(c.printed[0].pages[0], QStringLiteral("Fornecedor:")),
                 QStringLiteral("3 - DISTRIBUIDORA SUL"));
        QCOMPARE(reports::probe::valueAfter(c.printed[0].pages[0], QStringLiteral("Valor Total do Pedido:")),
                 QStringLiteral("10,00"));

        // The removal is triggered straight from the grid's action, with no context menu opened;
        // the total falls back to 0,00 and the order has no items left.
        child<QWidget>(&screen, "grdItens")->findChild<QAction*>(QStringLiteral("mnuExcluirItem"))->trigger();
        QCOMPARE(text(&screen, "edTotalPedido"), QStringLiteral("0,00"));
        QVERIFY(c.orders.items(code).isEmpty());
    }

    // What the registry refuses, with the message shown.
    void registryRefusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("order without a supplier") << "no supplier"
                                                  << "Atenção: Campos em destaque obrigatórios!";
        QTest::newRow("item on a received order") << "closed"
                                                  << "Atenção: Pedido fechado!";
        QTest::newRow("printing an order without items") << "print"
                                                         << "Atenção: Nenhum item foi adicionado ao pedido!";
        QTest::newRow("item without a quantity") << "no quantity"
                                                 << "Atenção: Informe a quantidade solicitada!";
    }
    void registryRefusals()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        OrderScreensShop c;
        // The order is created through the orders API with no items, so its total is 0 and
        // printing it is refused.
        const qint64 code = c.orders.create(PurchasingShop::supplier3());
        if (what == QLatin1String("closed"))
            c.receipt.close(code, {});
        purchasing::TFCadPedCompras screen(c.context());
        show(&screen);
        // The registry opens on the existing order as the current one.
        QCOMPARE(screen.currentOrder(), std::optional<qint64>(code));
        if (what == QLatin1String("no supplier")) {
            // With no answered key the supplier search gives nothing, so the new order is saved
            // without a supplier.
            c.searches.keys.clear();
            click(&screen, "btInserir");
            click(&screen, "btSalvar");
        } else if (what == QLatin1String("print")) {
            click(&screen, "btImprimir");
        } else {
            // On the closed order this click alone is refused; in the quantity case the product is
            // found but nothing is typed as the quantity.
            click(&screen, "btIncluirItem");
            if (what == QLatin1String("no quantity")) {
                typeInto(&screen, "edCodBarras", QStringLiteral("792"));
                leave(&screen, "edCodBarras");
                click(&screen, "btConfirmarItem");
            }
        }
        QCOMPARE(c.lastShown(), message);
        // Every refusal leaves the order total at zero and nothing printed.
        QCOMPARE(c.orders.order(code)->total, core::Money());
        QVERIFY(c.printed.isEmpty());
    }

    // Leaving with an order being edited, or an item being entered, asks first.
    void leavingAsks_data()
    {
        QTest::addColumn<bool>("item");
        QTest::addColumn<QString>("question");
        QTest::newRow("order edited")
            << false << "O cadastro do pedido não está finalizado. \rDeseja sair sem salvar as alterações?";
        QTest::newRow("item entered") << true << "Deseja sair sem salvar as alterações?";
    }
    void leavingAsks()
    {
        QFETCH(bool, item);
        QFETCH(QString, question);
        OrderScreensShop c;
        // An order with one item, product 8 × 1, that can be edited or given another item.
        c.orderOf({"8*1"});
        purchasing::TFCadPedCompras screen(c.context());
        show(&screen);
        click(&screen, item ? "btIncluirItem" : "btAlterar");
        // The queued No answers the question reject() asks, so the screen stays visible; the
        // queued Yes then lets it close.
        c.messages.queueAnswer(false);
        screen.reject();
        QVERIFY(screen.isVisible());
        QCOMPARE(c.lastShown(), QStringLiteral("Atenção: ") + question);
        c.messages.queueAnswer(true);
        screen.reject();
        QVERIFY(!screen.isVisible());
    }

    // The receipt screen: too much refused, a delivery with a discount, the
    // closing asked for and confirmed, each payment form handed on its way.
    void receivesAnOrder_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("cashEntries");
        QTest::addColumn<int>("plans");
        QTest::addColumn<int>("bankEntries");
        QTest::newRow("cash") << "Dinheiro"
                              << "Informação: Baixa efetuada com sucesso!" << 1 << 0 << 0;
        QTest::newRow("credit")
            << "Crediário"
            << "Informação: Baixa efetuada com sucesso! Deseja cadastrar agora o parcelamento da conta?" << 0 << 1 << 0;
        QTest::newRow("bank") << "Conta Bancária"
                              << "Informação: Baixa efetuada com sucesso!" << 0 << 0 << 1;
    }
    void receivesAnOrder()
    {
        QFETCH(QString, form);
        QFETCH(QString, message);
        QFETCH(int, cashEntries);
        QFETCH(int, plans);
        QFETCH(int, bankEntries);
        OrderScreensShop c;
        // Two items: product 9 × 10 (CAFE at 3,00, 30,00) and product 8 × 2 (OLEO at 4,00, 8,00),
        // 38,00 in total; the receipt opens on the first item.
        const qint64 code = c.orderOf({"9*10", "8*2"});
        purchasing::TFBxPedCompras screen(c.context());
        show(&screen);
        QCOMPARE(screen.currentOrder(), std::optional<qint64>(code));

        click(&screen, "btInserirQtd");
        // 11 is more than the 10 asked for, so leaving the field refuses it and clears it.
        typeInto(&screen, "edQtdFornecida", QStringLiteral("11"));
        leave(&screen, "edQtdFornecida");
        QCOMPARE(c.lastShown(), QStringLiteral("Erro: Quantidade maior que solicitada!"));
        QCOMPARE(text(&screen, "edQtdFornecida"), QString());
        // 8 units × 3,00 = 24,00; a discount of 10 takes 2,40, so 10 is read as a percentage,
        // leaving 21,60 supplied.
        typeInto(&screen, "edQtdFornecida", QStringLiteral("8"));
        typeInto(&screen, "edDesconto", QStringLiteral("10"));
        QCOMPARE(child<QLabel>(&screen, "lblValorFornecido")->text(),
                 QStringLiteral("Desconto: 2,40   Valor Fornecido: 21,60"));
        click(&screen, "btSalvar");
        QCOMPARE(text(&screen, "edTotalFornecido"), QStringLiteral("21,60"));
        QCOMPARE(child<QLabel>(&screen, "lblSomaFornecido")->text(), QStringLiteral("Total Fornecido: 21,60"));

        // The answer is queued before the click because the question is asked during it: 21,60
        // supplied is below 38,00 asked for.
        c.messages.queueAnswer(true);
        click(&screen, "btFecharPedido");
        QCOMPARE(
            c.lastShown(),
            QStringLiteral("Atenção: O total fornecido é inferior ao total solicitado.\r\nConfirma o fechamento?"));
        typeInto(&screen, "edDtEntrega", QStringLiteral("10032026"));
        child<QComboBox>(&screen, "cbFormaPgto")->setCurrentText(form);
        // This Yes answers the question asked on closing; in the credit row it also accepts
        // registering the instalments, which gives the one plan counted below.
        c.messages.queueAnswer(true);
        click(&screen, "btConfirmarFechamento");
        QCOMPARE(c.lastShown(), message);
        // Each payment form hands on exactly one record: a cash entry, a payable plan or a bank
        // entry.
        QCOMPARE(c.cashEntries().size(), cashEntries);
        QCOMPARE(c.plans.size(), plans);
        QCOMPARE(c.bankEntries.size(), bankEntries);
        // Stock is listed in the order of the codes passed, product 9 first.
        QCOMPARE(c.stockOf({9, 8}), (QStringList{"8,000", "10,000"}));
        QCOMPARE(text(&screen, "edSituacao"), QStringLiteral("FECHADO"));
        // The plan and the bank entry carry the supplied total, 21,60, and not the 38,00 asked
        // for.
        if (plans)
            QCOMPARE(c.plans[0].instalmentValue, money("21,60"));
        if (bankEntries)
            QCOMPARE(c.bankEntries[0].value, money("21,60"));

        // Once the order is FECHADO, both closing it again and entering quantities are refused.
        click(&screen, "btFecharPedido");
        QCOMPARE(c.lastShown(), QStringLiteral("Atenção: Pedido fechado!"));
        click(&screen, "btInserirQtd");
        QCOMPARE(c.lastShown(), QStringLiteral("Atenção: Pedido fechado!"));
    }

    // "Filtrar pedidos" lists all, the open or the received orders; the
    // barcode field moves to the item with exactly that barcode.
    void filtersAndBarcodeJump()
    {
        OrderScreensShop c;
        c.orderOf({"9*1"});
        // Products 8, 5 and 6 make barcode 789 (ARROZ, product 5) the second row, row 1.
        const qint64 closed = c.orderOf({"8*1", "5*1", "6*1"});
        c.receipt.close(closed, {});
        purchasing::TFBxPedCompras screen(c.context());
        show(&screen);
        const auto rows = [&] { return child<QTableView>(&screen, "grdPedidos")->model()->rowCount(); };
        // With no filter chosen, both orders are listed.
        QCOMPARE(rows(), 2);
        screen.filterActions()[1]->trigger();
        QCOMPARE(rows(), 1);
        // After filter 2 the only row is the closed order, so 1 lists the open orders and 2 the
        // received ones.
        screen.filterActions()[2]->trigger();
        QCOMPARE(rows(), 1);
        QCOMPARE(screen.currentOrder(), std::optional<qint64>(closed));
        typeInto(&screen, "edLocCodBarras", QStringLiteral("789"));
        QCOMPARE(child<QTableView>(&screen, "grdItens")->currentIndex().row(), 1);
        // "79" matches no barcode exactly, so the current row stays where 789 put it.
        typeInto(&screen, "edLocCodBarras", QStringLiteral("79"));
        QCOMPARE(child<QTableView>(&screen, "grdItens")->currentIndex().row(), 1);
    }

    // The search by a product's name, within the situation chosen, and its
    // report of what was delivered.
    void searchesAndPrints()
    {
        OrderScreensShop c;
        const qint64 open = c.orderOf({"8*2"});
        const qint64 received = c.orderOf({"8*1"});
        // Only the received order has a delivery: 1 unit of OLEO, 1 × 4,00 = 4,00 supplied.
        c.deliver(received, {"1"});
        c.receipt.close(received, {.deliveryDate = QDate(2026, 3, 10),
                                   .documentKind = {},
                                   .documentNumber = {},
                                   .paymentForm = QStringLiteral("Dinheiro")});
        // The second member of the braced pair collects printed documents, as showReport does for
        // the other screens.
        purchasing::TFLocPedCompras screen(c.services(), c.module.dataset(QStringLiteral("PEDCOMPRAS")), c.module,
                                           {{}, [&c](const reports::LaidOutDocument& d, QWidget*) { c.printed << d; }});
        screen.setCaller(QStringLiteral("RelatPedCompras"), QStringLiteral("RELATÓRIO DE PEDIDO DE COMPRA"), false,
                         true);
        show(&screen);
        // Index 5 searches by product name, the same column number the order search uses; "OLE"
        // matches OLEO in both orders.
        child<QComboBox>(&screen, "cbLocalizarPor")->setCurrentIndex(5);
        typeInto(&screen, "edValor", QStringLiteral("OLE"));
        const auto found = [&] {
            QList<qint64> codes;
            QAbstractItemModel* m = child<QTableView>(&screen, "dbgDados")->model();
            for (int r = 0; r < m->rowCount(); ++r)
                codes << m->index(r, 0).data(Qt::EditRole).toLongLong();
            return codes;
        };
        click(&screen, "btLocalizar");
        QCOMPARE(found(), QList<qint64>{open});
        // Situation index 1 switches the same search from the open order to the received one.
        screen.situationChoice()->setCurrentIndex(1);
        click(&screen, "btLocalizar");
        QCOMPARE(found(), QList<qint64>{received});
        // A row is made current before printing so the report is about that order.
        child<QTableView>(&screen, "dbgDados")
            ->setCurrentIndex(child<QTableView>(&screen, "dbgDados")->model()->index(0, 0));
        click(&screen, "btImprimir");
        QCOMPARE(c.printed.size(), 1);
        const reports::LaidOutPage& page = c.printed[0].pages[0];
        QCOMPARE(reports::probe::valueAfter(page, QStringLiteral("Sit. do Ped.:")), QStringLiteral("FECHADO"));
        QCOMPARE(reports::probe::valueAfter(page, QStringLiteral(" Valor Total Fornecido")), QStringLiteral("4,00"));
    }

    // Both layouts as PDF, read back.
    void layoutsReadBackFromPdf()
    {
        // Reading the PDF back needs pdftotext, so without it the test is skipped and not failed.
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
        OrderScreensShop c;
        // 9 × 10 at 3,00 = 30,00 plus 8 × 2,5 at 4,00 = 10,00 gives the 40,00 order total; the
        // CAFE line read back shows "8/10" as 8 supplied with a 2,40 discount.
        const qint64 code = c.orderOf({"9*10", "8*2,5"});
        c.deliver(code, {"8/10", "2,5"});
        purchasing::TFBxPedCompras receipt(c.context());
        show(&receipt);
        // The receipt prints first, so printed[0] is the receipt layout and printed[1] the order
        // layout.
        click(&receipt, "btImprimir");
        purchasing::TFCadPedCompras registry(c.context());
        show(&registry);
        click(&registry, "btImprimir");
        QCOMPARE(c.printed.size(), 2);
        // The directory and both PDFs are removed when the test ends.
        QTemporaryDir dir;
        QStringList pages;
        for (int n = 0; n < 2; ++n) {
            const QString path = dir.filePath(QStringLiteral("order%1.pdf").arg(n));
            QVERIFY(reports::writePdf(c.printed[n], path));
            // Pages are joined with newlines so lineWith finds a label on any page.
            pages << reports::probe::pdfPages(path).join(QLatin1Char('\n'));
        }
        const QString received = pages[0];
        const QString ordered = pages[1];
        QVERIFY(received.contains(QStringLiteral("BAIXA DE PEDIDO DE FORNECIMENTO")));
        QVERIFY(received.contains(QStringLiteral("Dados do Fornecimento")));
        // simplified() collapses the spacing pdftotext uses to keep columns apart; supplied 21,60
        // + 10,00 = 31,60.
        QCOMPARE(reports::probe::lineWith(received, QStringLiteral("CAFE")).simplified(),
                 QStringLiteral("1 793 CAFE 10,000 UN 30,00 8,000 UN 21,60 2,40"));
        QVERIFY(reports::probe::lineWith(received, QStringLiteral("Valor Total Fornecido"))
                    .contains(QStringLiteral("31,60")));
        QVERIFY(reports::probe::lineWith(received, QStringLiteral("Desconto R$")).contains(QStringLiteral("2,40")));
        QVERIFY(ordered.contains(QStringLiteral("PEDIDO DE FORNECIMENTO")));
        QCOMPARE(reports::probe::lineWith(ordered, QStringLiteral("OLEO")).simplified(),
                 QStringLiteral("2 792 OLEO 2,500 UN 4,00 10,00"));
        QVERIFY(reports::probe::lineWith(ordered, QStringLiteral("Valor Total do Pedido:"))
                    .contains(QStringLiteral("40,00")));
        QVERIFY(reports::probe::lineWith(ordered, QStringLiteral("Fornecedor:"))
                    .contains(QStringLiteral("3 - DISTRIBUIDORA SUL")));
    }

    // The bank-entry registry opened with a payment: a new "Saída" filled
    // in, in editing, the type focused; once the account is chosen it saves
    // as any entry.
    void bankEntryRegistryOpensWithThePayment()
    {
        OrderScreensShop c;
        finance::BankEntry draft;
        draft.type = finance::EntryOut;
        draft.value = money("21,60");
        draft.documentType = QStringLiteral("Código do Pedido");
        draft.documentNumber = QStringLiteral("17");
        draft.description = QStringLiteral("PEDIDO DE COMPRA");
        // Shift 41, the fixture's open shift, should come back as NRAFCAIXA.
        draft.shift = 41;
        finance::TFCadLancCB screen(c.services(), c.module.dataset(QStringLiteral("LANCCB")), c.catalog);
        // The draft is loaded before the screen is shown, which leaves the dataset inserting with
        // the entry type focused.
        screen.startEntry(draft);
        show(&screen);
        QCOMPARE(screen.dataset().state(), data::Dataset::State::Insert);
        QCOMPARE(QApplication::focusWidget(), screen.editorOf(QStringLiteral("TP_LANC")));
        auto* account = qobject_cast<QComboBox*>(screen.editorOf(QStringLiteral("NR_CONTA")));
        account->setCurrentText(QStringLiteral("1234-5"));
        // setCurrentText does not emit textActivated, which Qt emits only on a user's choice, so
        // the signal is sent by hand to run the account handling.
        Q_EMIT account->textActivated(QStringLiteral("1234-5"));
        click(&screen, "btSalvar");
        // The saved row keeps every field of the draft and links account 1234-5 as ID_CONTA 1.
        QCOMPARE(
            c.table(c.server, QStringLiteral("select TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, NRAFCAIXA, ID_CONTA "
                                             "from LANCCB")),
            QStringList{"Saída|21,60|PEDIDO DE COMPRA|Código do Pedido|17|41|1"});
        // The outgoing entry lowers the account's balance to -21,60.
        QCOMPARE(c.table(c.server, QStringLiteral("select SALDO from CB")), QStringList{"-21,60"});
    }
};

// QTEST_MAIN creates the QApplication that the screens need.
QTEST_MAIN(TstOrderScreens)
#include "tst_order_screens.moc"
