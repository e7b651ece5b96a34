// The pre-sale screen and the pre-sale search, offscreen over a real server
// database.
#include "../pos/recording_fixture.h"

#include "data/data_module.h"
#include "data/dataset.h"
#include "forms/screen_catalog.h"
#include "forms/testing/fake_search_screens.h"
#include "forms/testing/screen_probe.h"
#include "forms/testing/typing.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "reports/laid_out_document.h"
#include "returns/ui/tfcadprevenda.h"
#include "returns/ui/tflocprevenda.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using forms::testing::child;
using forms::testing::click;
using forms::testing::typeInto;
using returns::TFCadPreVenda;

namespace {

// Looks a field up by object name and returns its text. It tries a QLabel first and falls back to
// a QLineEdit, so one assertion style reads both status labels such as lblItens and edit boxes
// such as edCODCLI.
QString text(QWidget* screen, const char* name)
{
    if (auto* label = screen->findChild<QLabel*>(QLatin1String(name)))
        return label->text();
    return child<QLineEdit>(screen, name)->text();
}

// The counter of the shop with its pre-sale screen; the dialogs it opens
// answered by the test.
struct Counter : RecordingShop {
    Counter()
    {
        module.connect(serverFile.params());
        catalog.add(QStringLiteral("TFLocPreVenda"), [this](const forms::ScreenRequest& r) { opened << r.callerTag; });
        catalog.add(QStringLiteral("TFDesconto"), [this](const forms::ScreenRequest& r) { opened << r.title; });
    }

    // Builds a fresh screen on each call, and assigning to the unique_ptr destroys any earlier
    // one. The clock returns the fixture's now, the price table is always I, a scale read returns
    // whatever the test put in label, and a printed report only has its page count stored in
    // reported.
    TFCadPreVenda& open()
    {
        screen = std::make_unique<TFCadPreVenda>(returns::PreSaleScreenContext{
            .services = {messages, rights, session, &searches},
            .screens = catalog,
            .server = module.connection(),
            .rows = module.dataset(QStringLiteral("PREVENDA")),
            .root = platform::InstallRoot(root.path()),
            .clock = [this] { return now; },
            .choosePriceTable = [](QWidget*) { return std::optional(pos::PriceTable::I); },
            .readScaleLabel = [this](QWidget*) { return label; },
            .showReport = [this](const reports::LaidOutDocument& d, QWidget*) { reported = d.pages.size(); }});
        screen->show();
        return *screen;
    }
    QWidget* s() const { return screen.get(); }
    // Whether the named push button is enabled; buttonsOn below asks this for each button in turn.
    bool enabled(const char* button) const { return child<QPushButton>(s(), button)->isEnabled(); }
    // The buttons on, in the screen's order.
    QStringList buttonsOn() const
    {
        QStringList on;
        // The array fixes the order of the result, so a QCOMPARE against a list checks both which
        // buttons are on and their order.
        for (const char* b :
             {"btNovo", "btSalvar", "btCancelar", "btAlterar", "btLocalizar", "btDesconto", "btExcluir", "btImprimir"})
            if (enabled(b))
                on << QString::fromLatin1(b);
        return on;
    }
    void customer(const char* code)
    {
        // Typing alone looks nothing up; the Return key press is what makes the screen look up the
        // customer and fill edNMCLI.
        typeInto(s(), "edCODCLI", QString::fromLatin1(code));
        QTest::keyClick(child<QLineEdit>(s(), "edCODCLI"), Qt::Key_Return);
    }
    // A new pre-sale for MARIA in cash with one unit of ARROZ.
    qint32 startQuote()
    {
        click(s(), "btNovo");
        customer("1");
        // An entry has the form quantity*code; here it is one unit of code 789.
        enter(QStringLiteral("1*789"));
        return screen->number();
    }
    void enter(const QString& entry)
    {
        // Same pattern as customer(): the product entry is only taken when Return is pressed.
        typeInto(s(), "edLocProd", entry);
        QTest::keyClick(child<QLineEdit>(s(), "edLocProd"), Qt::Key_Return);
    }
    // Returns an empty string when no message has been shown yet.
    QString lastMessage() const { return messages.shown().isEmpty() ? QString() : messages.shown().last().text; }
    int rowsOf(qint32 number)
    {
        // Counts rows on the server. Items are written there as they are entered, before the
        // pre-sale is saved, so this can be checked in the middle of editing.
        return server.queryValue(QStringLiteral("select count(*) from PREVENDA where NRPREVENDA = ?"), {number})
            .toInt();
    }

    data::DataModule module{data::Role::Server};
    platform::testing::RecordingMessageService messages;
    platform::testing::ScriptedRights rights;
    forms::ScreenCatalog catalog{messages};
    forms::testing::FakeSearchScreens searches;
    // Stays empty unless a test sets it; F3 then reads this value as the scale label.
    std::optional<QString> label;
    QStringList opened;
    // Stays empty until the screen shows a report, then holds that report's page count.
    std::optional<qsizetype> reported;
    std::unique_ptr<TFCadPreVenda> screen;
};

} // namespace

class TstPreSaleScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A quote taken at the counter: a new number, the customer, two items,
    // saved and printed.
    void takingAQuote()
    {
        Counter c;
        TFCadPreVenda& screen = c.open();
        // With no pre-sale started, only New and Search are available.
        QCOMPARE(c.buttonsOn(), (QStringList{QStringLiteral("btNovo"), QStringLiteral("btLocalizar")}));
        click(c.s(), "btNovo");
        QVERIFY(screen.number() > 0);
        QCOMPARE(text(c.s(), "lblNrPreVenda"), QString::number(screen.number()));
        QCOMPARE(text(c.s(), "stbModo"), QStringLiteral("Inclusão"));
        QCOMPARE(text(c.s(), "stbTabela"), QStringLiteral("Tabela I"));
        QCOMPARE(child<QComboBox>(c.s(), "cbFPgto")->currentText(), QStringLiteral("Dinheiro"));
        QCOMPARE(c.buttonsOn(), (QStringList{QStringLiteral("btSalvar"), QStringLiteral("btCancelar")}));

        // An item entered before a customer is chosen is refused with a message.
        c.enter(QStringLiteral("789"));
        QCOMPARE(c.lastMessage(), QStringLiteral("Cliente não informado!"));
        c.customer("1");
        QCOMPARE(text(c.s(), "edNMCLI"), QStringLiteral("MARIA SILVA"));
        c.enter(QStringLiteral("3*789"));
        c.enter(QStringLiteral("2*790"));
        QCOMPARE(c.rowsOf(screen.number()), 2);
        QCOMPARE(text(c.s(), "lblItens"), QStringLiteral("2 item(ns)"));
        // The total is 3 × 10,00 for code 789 plus 2 × 8,60 for code 790, that is 30,00 + 17,20 =
        // 47,20.
        QCOMPARE(text(c.s(), "ceTotal"), QStringLiteral("47,20"));
        // Once items exist, the customer and the payment form are locked, while the grid's first
        // action stays on; closedPreSale shows that action off after saving.
        QVERIFY(!child<QLineEdit>(c.s(), "edCODCLI")->isEnabled());
        QVERIFY(!child<QComboBox>(c.s(), "cbFPgto")->isEnabled());
        QVERIFY(child<QTableView>(c.s(), "grdItens")->actions().first()->isEnabled());
        // Stock is only compared.
        QCOMPARE(c.stock(c.server, 5), qty("100"));

        // F7 in the product entry saves the pre-sale.
        QTest::keyClick(child<QLineEdit>(c.s(), "edLocProd"), Qt::Key_F7);
        QCOMPARE(c.lastMessage(),
                 QStringLiteral("Cadastro efetuado com sucesso!\r\rPré-Venda: %1\rForma de Pgto.: Dinheiro")
                     .arg(screen.number()));
        QCOMPARE(screen.mode(), TFCadPreVenda::Mode::Browsing);
        QCOMPARE(c.buttonsOn(), (QStringList{QStringLiteral("btNovo"), QStringLiteral("btAlterar"),
                                             QStringLiteral("btLocalizar"), QStringLiteral("btDesconto"),
                                             QStringLiteral("btExcluir"), QStringLiteral("btImprimir")}));
        // F10 on the grid prints, and the report laid out has one page.
        QTest::keyClick(child<QTableView>(c.s(), "grdItens"), Qt::Key_F10);
        QCOMPARE(c.reported, std::optional<qsizetype>(1));
        QTest::keyClick(child<QTableView>(c.s(), "grdItens"), Qt::Key_F6);
        QCOMPARE(c.opened, QStringList{QStringLiteral("DESCONTO")});
    }

    // A part of the name lists the customers holding it; the arrows walk
    // them; a code without a customer clears the three fields.
    void customerFields()
    {
        Counter c;
        c.open();
        click(c.s(), "btNovo");
        auto* name = child<QLineEdit>(c.s(), "edNMCLI");
        // Both MARIA SILVA and JOSE COSTA contain an S, so the list shows two rows.
        typeInto(c.s(), "edNMCLI", QStringLiteral("S"));
        QCOMPARE(child<QTableWidget>(c.s(), "grdClientes")->rowCount(), 2);
        // With these two rows, Down puts code 1 in the code field and the following Up puts code 2
        // there.
        QTest::keyClick(name, Qt::Key_Down);
        QCOMPARE(text(c.s(), "edCODCLI"), QStringLiteral("1"));
        QTest::keyClick(name, Qt::Key_Up);
        QCOMPARE(text(c.s(), "edCODCLI"), QStringLiteral("2"));
        // Return takes the highlighted customer into the name field.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(text(c.s(), "edNMCLI"), QStringLiteral("JOSE COSTA"));
        c.customer("77");
        QCOMPARE(c.lastMessage(), QStringLiteral("Cliente não localizado!"));
        QCOMPARE(text(c.s(), "edNMCLI"), QString());
    }

    // A product picked in the product search waits for its quantity, which
    // is compared with the stock when left, and for "Confirmar Inclusão de
    // Item".
    void itemFromTheProductSearch()
    {
        Counter c;
        c.open();
        click(c.s(), "btNovo");
        c.customer("1");
        // The fake search answers product code 6, which the label then shows as 790 - FEIJAO.
        c.searches.answer = 6;
        click(c.s(), "btLocProd");
        QCOMPARE(c.searches.requests.last().callerTag, QStringLiteral("CadPreVenda"));
        QCOMPARE(text(c.s(), "lblProduto"), QStringLiteral("790 - FEIJAO"));
        // 500 is more than the 100 in stock. The screen warns, quoting both numbers, and empties
        // the quantity field.
        typeInto(c.s(), "edQtd", QStringLiteral("500"));
        QTest::keyClick(child<QLineEdit>(c.s(), "edQtd"), Qt::Key_Return);
        QCOMPARE(c.lastMessage(), QStringLiteral("Este item não possui quantidade suficiente no estoque!\r\r"
                                                 "Quantidade atual no estoque: 100\rQuantidade solicitada: 500"));
        QCOMPARE(text(c.s(), "edQtd"), QString());
        // Confirming with the quantity field empty is refused.
        click(c.s(), "btConfirmaItem");
        QCOMPARE(c.lastMessage(), QStringLiteral("Quantidade não informada!"));
        typeInto(c.s(), "edQtd", QStringLiteral("2"));
        click(c.s(), "btConfirmaItem");
        // Only the confirmed item is written, with 2 × 8,60 = 17,20.
        QCOMPARE(c.table(c.server, QStringLiteral("select CODPROD, QTD, SUBTOTAL from PREVENDA")),
                 QStringList{QStringLiteral("6|2,000|17,20")});
        QCOMPARE(c.stock(c.server, 6), qty("100"));
    }

    // Leaving with the pre-sale unfinished asks; "Sim" deletes its rows (the
    // number is not given back), "Não" keeps the screen as it was.
    void leavingAnUnfinishedPreSale_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Sim") << true;
        QTest::newRow("Não") << false;
    }
    void leavingAnUnfinishedPreSale()
    {
        QFETCH(bool, yes);
        Counter c;
        TFCadPreVenda& screen = c.open();
        const qint32 number = c.startQuote();
        // Queues the answer the recording message service gives to the next question.
        c.messages.queueAnswer(yes);
        QTest::keyClick(child<QLineEdit>(c.s(), "edLocProd"), Qt::Key_Escape);
        QCOMPARE(
            c.messages.shown().last().text,
            QStringLiteral(
                "Pré-venda não finalizada!\rDeseja cancelar e sair?\rSe você sair agora, a pré-venda será cancelada!"));
        QCOMPARE(screen.isVisible(), !yes);
        // Sim deletes the pre-sale's rows and closes the screen; Não keeps both.
        QCOMPARE(c.rowsOf(number), yes ? 0 : 1);
        if (yes) {
            // A new screen gets the next number, not the number of the pre-sale that was
            // cancelled.
            c.open();
            click(c.s(), "btNovo");
            QCOMPARE(c.screen->number(), number + 1);
        }
    }

    // A closed pre-sale is shown and printed, never changed or discounted;
    // the lone item of a pre-sale cannot be removed on its own.
    void closedPreSale()
    {
        Counter c;
        TFCadPreVenda& screen = c.open();
        const qint32 number = c.startQuote();
        // After saving, the grid's first action is off.
        click(c.s(), "btSalvar");
        QVERIFY(!child<QTableView>(c.s(), "grdItens")->actions().first()->isEnabled());
        // Closes the pre-sale directly in the database, behind the screen, and showPreSale then
        // reloads it.
        c.server.execute(QStringLiteral("update PREVENDA set SITUACAO = 'FECHADA', NRDAVENDA = 555"));
        screen.showPreSale(number);
        QCOMPARE(text(c.s(), "edNMCLI"), QStringLiteral("MARIA SILVA"));
        const QString refused = QStringLiteral("Não é permitida a alteração de pré-vendas fechadas!");
        // The change is refused and the screen stays in Browsing mode.
        click(c.s(), "btAlterar");
        QCOMPARE(c.lastMessage(), refused);
        QCOMPARE(screen.mode(), TFCadPreVenda::Mode::Browsing);
        // The discount gets the same refusal, and no discount screen is requested.
        click(c.s(), "btDesconto");
        QCOMPARE(c.lastMessage(), refused);
        QVERIFY(c.opened.isEmpty());
        // Printing is still allowed for a closed pre-sale.
        click(c.s(), "btImprimir");
        QVERIFY(c.reported);
    }

    // F3: refused before a pre-sale and without a customer; then the label's
    // entry is taken as a typed one.
    void scaleLabel()
    {
        Counter c;
        c.open();
        c.label = QStringLiteral("2,5*791");
        // F3 on the grid before New is refused, even though a label is waiting.
        QTest::keyClick(child<QTableView>(c.s(), "grdItens"), Qt::Key_F3);
        QCOMPARE(c.lastMessage(), QStringLiteral("Inicie uma pre-venda antes de informar um código de balança!"));
        click(c.s(), "btNovo");
        // Index 2 of the payment box is the form that ends up stored as Cartão below.
        child<QComboBox>(c.s(), "cbFPgto")->setCurrentIndex(2);
        QTest::keyClick(child<QLineEdit>(c.s(), "edLocProd"), Qt::Key_F3);
        QCOMPARE(c.lastMessage(), QStringLiteral("Informe o cliente antes de inserir o código da balança!"));
        c.customer("2");
        QTest::keyClick(child<QLineEdit>(c.s(), "edLocProd"), Qt::Key_F3);
        // The label's 2,5*791 is taken like a typed entry: product 7, quantity 2,500, charged
        // 8,75, that is 2,5 × 3,50. The row also carries the payment form and customer chosen
        // before.
        QCOMPARE(c.table(c.server, QStringLiteral("select CODPROD, QTD, VLTOTALCOBRADO, TPPGTO, NMCLI from PREVENDA")),
                 QStringList{QStringLiteral("7|2,500|8,75|Cartão|JOSE COSTA")});
    }

    // The search lists open, closed or all pre-sale rows; opened by the sale
    // screen it also offers the pre-sale screen, and hands back the number
    // of the row chosen.
    void search()
    {
        Counter c;
        // Inserts two rows by user adm, pre-sale 41 open and pre-sale 42 closed.
        for (int n : {1, 2}) {
            c.server.execute(
                QStringLiteral("insert into PREVENDA (NRCAD, NRPREVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                               "SUBTOTAL, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, SITUACAO) values (?, ?, 5, 'ARROZ', "
                               "'UN', 1, 10, 10, 10, '2026-03-10', '09:00', 'adm', ?)"),
                {n, 40 + n, n == 1 ? QStringLiteral("ABERTA") : QStringLiteral("FECHADA")});
        }
        int added = 0;
        // The add-item callback only counts clicks, so the test can see that the button reaches
        // it.
        returns::TFLocPreVenda search({c.messages, c.rights, c.session, nullptr},
                                      c.module.dataset(QStringLiteral("PREVENDA")), [&added](QWidget*) { ++added; });
        // Called from the sale screen, the search shows the add-item button.
        search.setCaller(QStringLiteral("Vendas"));
        search.show();
        auto* add = child<QPushButton>(&search, "btAddItem");
        QVERIFY(add->isVisible());
        click(&search, "btAddItem");
        QCOMPARE(added, 1);
        auto* state = child<QComboBox>(&search, "cbSituacao");
        // Both rows carry USUARIO adm, so the text filter matches both of them, and only the
        // situation index (0, 1 or 2) decides which numbers come back.
        const auto numbersFound = [&](int situation) {
            state->setCurrentIndex(situation);
            child<QComboBox>(&search, "cbLocalizarPor")->setCurrentIndex(3);
            typeInto(&search, "edValor", QStringLiteral("adm"));
            child<QComboBox>(&search, "cbOpcaoFiltro")->setCurrentIndex(1);
            click(&search, "btLocalizar");
            QStringList numbers;
            for (int r = 0; r < search.dataset().recordCount(); ++r)
                numbers << search.dataset().valueAt(r, QStringLiteral("NRPREVENDA")).toString();
            return numbers;
        };
        QCOMPARE(numbersFound(0), QStringList{QStringLiteral("41")});
        QCOMPARE(numbersFound(1), QStringList{QStringLiteral("42")});
        QCOMPARE(numbersFound(2), (QStringList{QStringLiteral("41"), QStringLiteral("42")}));
        // Row 1 holds 42 after the last search, which listed both rows, so selecting it hands back
        // 42.
        search.dataset().setCurrentRow(1);
        click(&search, "btSelecionar");
        QCOMPARE(search.chosenPreSale(), std::optional<qint32>(42));

        // Called from the pre-sale screen itself, the add-item button is hidden; the callback is
        // left empty.
        returns::TFLocPreVenda fromCounter({c.messages, c.rights, c.session, nullptr},
                                           c.module.dataset(QStringLiteral("PREVENDA")), {});
        fromCounter.setCaller(QStringLiteral("CadPreVenda"));
        fromCounter.show();
        QVERIFY(!child<QPushButton>(&fromCounter, "btAddItem")->isVisible());
    }
};

QTEST_MAIN(TstPreSaleScreens)
#include "tst_presale_screens.moc"
