// The stock adjustment, price-history and price adjustment screens,
// offscreen over a real server database: what the user types and sees, the
// messages given and what is stored.
#include "pos/recording_fixture.h"

#include "data/data_module.h"
#include "forms/testing/fake_search_screens.h"
#include "forms/testing/screen_probe.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "reports/laid_out_document.h"
#include "stock/price_adjustment.h"
#include "stock/stock_adjustment.h"
#include "stock/ui/tfajusestq.h"
#include "stock/ui/tfalteravlprod.h"
#include "stock/ui/tflochistprod.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>

using forms::testing::child;
using forms::testing::click;
using forms::testing::typeInto;
using forms::testing::typeText;
using platform::MessageIcon;

namespace {

// Finds a line edit on the screen by its object name.
QLineEdit* box(QWidget* screen, const char* name) { return child<QLineEdit>(screen, name); }
QString text(QWidget* screen, const char* name) { return box(screen, name)->text(); }
QString label(QWidget* screen, const char* name) { return child<QLabel>(screen, name)->text(); }
// The object name of the widget holding focus, or an empty string when none does.
QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// Types into the box, then Enter (which moves on to the next control).
void type(QWidget* screen, const char* name, const QString& typed)
{
    typeInto(screen, name, typed);
    // Return is sent after the text because the screens act when focus leaves a box. That is when
    // "8" becomes "8,00" and the figures that depend on it are worked out.
    QTest::keyClick(box(screen, name), Qt::Key_Return);
}

void show(QWidget* screen)
{
    screen->show();
    // The checks on focus need an active window, so the test stops outright if the screen never
    // becomes active.
    if (!QTest::qWaitForWindowActive(screen))
        qFatal("screen not shown");
}

// The recording shop's ARROZ (5, "789"), FEIJAO (6, "790") and MILHO
// (7, "791"), today being 11/03/2026, and the screens' data module.
struct ScreenShop : RecordingShop {
    ScreenShop()
    {
        // Screens read and write through the data module's connection to the same server database
        // that the `server` checks query.
        module.connect(serverFile.params());
        session.setLogin(QStringLiteral("gerente"));
    }

    // The text of every message shown so far, in the order shown.
    QStringList texts() const
    {
        QStringList list;
        for (const auto& m : messages.shown())
            list << m.text;
        return list;
    }
    QStringList codes(data::Dataset& rows, const QString& column)
    {
        QStringList list;
        // recordCount is called, and its result dropped, before fetchedCount bounds the loop.
        rows.recordCount();
        for (int r = 0; r < rows.fetchedCount(); ++r)
            list << rows.valueAt(r, column).toString();
        return list;
    }
    // A history row of a product, on a day.
    void addHistory(int key, int product, const QString& name, const QDate& day)
    {
        // Old and new prices are fixed (purchase and cost 6 → 7, tables 11, 12, 13), saved at
        // 09:00 by 'adm'. The barcode is 700 plus the key, e.g. key 2 gives "702", which the
        // barcode search relies on.
        server.execute(QStringLiteral("insert into HISTPROD (CODCAD, CODPROD, CODBARRAS, NMPROD, VLCOMP_ANT, VLCT_ANT, "
                                      "VLCOMP_NV, VLCT_NV, VLV_TB1_NV, VLV_TB2_NV, VLV_TB3_NV, DTNV, HRNV, USUARIONV) "
                                      "values (?, ?, ?, ?, 6, 6, 7, 7, 11, 12, 13, ?, '09:00', 'adm')"),
                       {key, product, QString::number(700 + key), name, day});
    }

    data::DataModule module{data::Role::Server};
    platform::testing::RecordingMessageService messages;
    platform::testing::ScriptedRights rights;
    // Stands in for the product search: each request is recorded and answered with the product
    // code in `answer`.
    forms::testing::FakeSearchScreens searches;
    forms::ScreenServices services{messages, rights, session, &searches};
    // One day after the adjustment test's clock, so the screen's default date differs from any
    // fixed date set elsewhere.
    const QDate today{2026, 3, 11};
};

} // namespace

class TstStockScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "Inserir", the movement, the product from the search, the quantity,
    // "Salvar": the stock moves and the adjustment is listed.
    void adjustsTheStockOfTheChosenProduct()
    {
        ScreenShop c;
        // The fake search will pick ARROZ, code 5.
        c.searches.answer = 5;
        // This adjustment has no fixed clock; the saved date comes from the screen's date box,
        // which defaults to `today`.
        stock::StockAdjustment adjustment(c.module.connection(), c.rights);
        stock::TFAjusEstq screen(c.services, c.module.dataset(QStringLiteral("AJESTQ")), adjustment,
                                 [&c] { return c.today; });
        show(&screen);
        QCOMPARE(screen.windowTitle(), QStringLiteral("AJUSTE DE ESTOQUE"));
        // Inserir puts the focus on the movement choice and shows its hint; the date box is
        // already filled with today.
        click(&screen, "btInserir");
        QCOMPARE(focused(), QStringLiteral("cbTPMOV"));
        QCOMPARE(screen.statusBar()->currentMessage(),
                 QStringLiteral("Selecione: 'Entrada' => Para somar ao estoque; 'Saída' => Para subtrair do estoque."));
        QCOMPARE(text(&screen, "edDATA"), QStringLiteral("11/03/2026"));
        child<QComboBox>(&screen, "cbTPMOV")->setCurrentText(QStringLiteral("Saída"));
        // Exactly one search is opened, tagged "AjusEstq". Its answer fills barcode and name and
        // moves focus to the quantity.
        click(&screen, "btLocalizarProduto");
        QCOMPARE(c.searches.requests.size(), 1);
        QCOMPARE(c.searches.requests[0].callerTag, QStringLiteral("AjusEstq"));
        QCOMPARE(c.searches.requests[0].title, QStringLiteral("LOCALIZAR PRODUTO"));
        QCOMPARE(text(&screen, "edCODBARRAS"), QStringLiteral("789"));
        QCOMPARE(text(&screen, "edNMPROD"), QStringLiteral("ARROZ"));
        QCOMPARE(focused(), QStringLiteral("edQTD"));
        QCOMPARE(screen.statusBar()->currentMessage(), QStringLiteral("Quantidade a ser somada/subtraída do estoque"));
        // Saída of 2,5 from 100 leaves 97,500, as checked below.
        type(&screen, "edQTD", QStringLiteral("2,5"));
        type(&screen, "edMOTIVO", QStringLiteral("QUEBRA"));
        click(&screen, "btSalvar");

        QCOMPARE(c.texts(), QStringList{QStringLiteral("Cadastro efetuado com sucesso!")});
        QCOMPARE(c.messages.shown()[0].caption, QStringLiteral("Informação"));
        QCOMPARE(c.table(c.server, QStringLiteral("select QTDESTATU from PRODUTO where CODPROD = 5")),
                 QStringList{QStringLiteral("97,500")});
        QCOMPARE(c.table(c.server, QStringLiteral("select TPMOV, DATA, CODPROD, QTD, MOTIVO from AJESTQ")),
                 QStringList{QStringLiteral("Saída|11/03/2026|5|2,500|QUEBRA")});
        // After the save the dataset is back in Browse and lists the new row.
        QCOMPARE(screen.dataset().state(), data::Dataset::State::Browse);
        QCOMPARE(c.codes(screen.dataset(), QStringLiteral("NMPROD")), QStringList{QStringLiteral("ARROZ")});
    }

    // "Salvar" without a required value: the warning, the focus on what is
    // missing, nothing written and the row still in entry.
    void refusesMissingValues_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("focus");
        QTest::newRow("movement") << "movement"
                                  << "cbTPMOV";
        QTest::newRow("product") << "product"
                                 << "btLocalizarProduto";
        QTest::newRow("quantity of zero") << "quantity"
                                          << "edQTD";
    }
    void refusesMissingValues()
    {
        QFETCH(QString, missing);
        QFETCH(QString, focus);
        ScreenShop c;
        // The search would pick FEIJAO, code 6, whenever it is opened.
        c.searches.answer = 6;
        stock::StockAdjustment adjustment(c.module.connection(), c.rights);
        stock::TFAjusEstq screen(c.services, c.module.dataset(QStringLiteral("AJESTQ")), adjustment,
                                 [&c] { return c.today; });
        show(&screen);
        click(&screen, "btInserir");
        if (missing != QLatin1String("movement"))
            child<QComboBox>(&screen, "cbTPMOV")->setCurrentText(QStringLiteral("Entrada"));
        if (missing != QLatin1String("product"))
            click(&screen, "btLocalizarProduto");
        // The quantity is typed in every row; zero counts as missing, like an empty value.
        type(&screen, "edQTD", missing == QLatin1String("quantity") ? QStringLiteral("0") : QStringLiteral("3"));
        click(&screen, "btSalvar");

        QCOMPARE(c.texts(), QStringList{QStringLiteral("Os campos em destaque são obrigatórios!")});
        QCOMPARE(c.messages.shown()[0].caption, QStringLiteral("Atenção"));
        // Focus goes to the control for what is missing; for the product that is the search
        // button, since the product is chosen through it.
        QCOMPARE(focused(), focus);
        // The row stays in Insert so the user can correct it and save again.
        QCOMPARE(screen.dataset().state(), data::Dataset::State::Insert);
        QCOMPARE(c.table(c.server, QStringLiteral("select count(*) from AJESTQ")), QStringList{QStringLiteral("0")});
    }

    // "Localizar" by each column, the refusals in their order, and the
    // count shown.
    void searchesTheHistory_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("found"); // CODCAD, or the message
        QTest::addColumn<QString>("focus");
        // Column indexes: 0 adjustment code, 1 product code, 2 barcode, 3 name, 4 dates. The name
        // search matches a prefix: "CAN" finds CANETA AZUL (1, 3) but not BICANA (2).
        QTest::newRow("name beginning with CAN") << 3 << "CAN"
                                                 << ""
                                                 << "" << QStringList{"1", "3"} << "";
        QTest::newRow("adjustment code") << 0 << "2"
                                         << ""
                                         << "" << QStringList{"2"} << "";
        QTest::newRow("product code") << 1 << "8"
                                      << ""
                                      << "" << QStringList{"1", "3"} << "";
        // Barcode 702 is history row 2's, from the 700 + key rule in addHistory.
        QTest::newRow("barcode") << 2 << "702"
                                 << ""
                                 << "" << QStringList{"2"} << "";
        // A quote in the typed value must not break the search; it finds D'ÁGUA (4).
        QTest::newRow("a quote in the name") << 3 << "D'"
                                             << ""
                                             << "" << QStringList{"4"} << "";
        QTest::newRow("dates up to today") << 4 << ""
                                           << "10/03/2026"
                                           << "11/03/2026" << QStringList{"1", "2", "3", "4"} << "";
        // The refusal rows follow the order of the checks, each with its message and the control
        // that gets focus.
        QTest::newRow("no column") << -1 << ""
                                   << ""
                                   << "" << QStringList{"Informe o campo de pesquisa!"} << "cbLocalizarPor";
        QTest::newRow("no value") << 3 << ""
                                  << ""
                                  << "" << QStringList{"Informe o valor de pesquisa!"} << "edValor";
        QTest::newRow("a code that is not a number")
            << 1 << "8A"
            << ""
            << "" << QStringList{"Informe um número como valor de pesquisa!"} << "edValor";
        QTest::newRow("no start date") << 4 << ""
                                       << ""
                                       << "11/03/2026" << QStringList{"Informe a Data Inicial!"} << "edDataInicial";
        QTest::newRow("no end date") << 4 << ""
                                     << "10/03/2026"
                                     << "" << QStringList{"Informe a Data Final!"} << "edDataFinal";
        QTest::newRow("end before start")
            << 4 << ""
            << "11/03/2026"
            << "10/03/2026" << QStringList{"Data Inicial não pode ser maior que Data Final!"} << "edDataInicial";
        // The end date may not pass today, 11/03/2026.
        QTest::newRow("end tomorrow") << 4 << ""
                                      << "10/03/2026"
                                      << "12/03/2026" << QStringList{"Data Final não pode ser maior que a data atual!"}
                                      << "edDataFinal";
    }
    void searchesTheHistory()
    {
        QFETCH(int, column);
        QFETCH(QString, value);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, found);
        QFETCH(QString, focus);
        ScreenShop c;
        c.addProduct({.code = 8, .name = QStringLiteral("CANETA AZUL"), .barcode = QStringLiteral("800")});
        c.addProduct({.code = 9, .name = QStringLiteral("BICANA"), .barcode = QStringLiteral("900")});
        c.addProduct({.code = 10, .name = QStringLiteral("D'ÁGUA"), .barcode = QStringLiteral("1000")});
        c.addHistory(1, 8, QStringLiteral("CANETA AZUL"), QDate(2026, 3, 10));
        c.addHistory(2, 9, QStringLiteral("BICANA"), QDate(2026, 3, 11));
        c.addHistory(3, 8, QStringLiteral("CANETA AZUL"), QDate(2026, 3, 11));
        c.addHistory(4, 10, QStringLiteral("D'ÁGUA"), QDate(2026, 3, 11));
        stock::TFLocHistProd screen(c.services, c.module.dataset(QStringLiteral("HISTPROD")), [&c] { return c.today; });
        screen.setCaller(stock::TFLocHistProd::ReportTag, {}, false, true);
        show(&screen);
        QVERIFY(!child<QComboBox>(&screen, "cbOpcaoFiltro")->isVisible());
        child<QComboBox>(&screen, "cbLocalizarPor")->setCurrentIndex(column);
        // Choosing the date column swaps the value box for the two date boxes.
        QCOMPARE(box(&screen, "edValor")->isVisible(), column != 4);
        QCOMPARE(box(&screen, "edDataInicial")->isVisible(), column == 4);
        if (column == 4) {
            type(&screen, "edDataInicial", from);
            type(&screen, "edDataFinal", to);
        } else {
            type(&screen, "edValor", value);
        }
        click(&screen, "btLocalizar");
        if (!focus.isEmpty()) {
            QCOMPARE(c.texts(), found);
            // Only the "não pode ser maior" refusals are captioned "Erro"; the others are
            // "Atenção".
            const bool error = found[0].contains(QStringLiteral("não pode ser maior"));
            QCOMPARE(c.messages.shown()[0].caption, error ? QStringLiteral("Erro") : QStringLiteral("Atenção"));
            QCOMPARE(focused(), focus);
            return;
        }
        QCOMPARE(c.texts(), QStringList{});
        QCOMPARE(c.codes(screen.dataset(), QStringLiteral("CODCAD")), found);
        // The count label may not be set at once, so it is polled until it matches.
        QTRY_COMPARE(label(&screen, "lblRegistros"), QStringLiteral("%1 registro(s) localizado(s).").arg(found.size()));
    }

    // "Todos", the pop-up entries on the row shown and without one, and
    // "Imprimir".
    void showsAllAndTheRowsOfOneProductOrDay()
    {
        ScreenShop c;
        c.addProduct({.code = 8, .name = QStringLiteral("CANETA AZUL"), .barcode = QStringLiteral("800")});
        c.addHistory(1, 8, QStringLiteral("CANETA AZUL"), QDate(2026, 3, 9));
        c.addHistory(2, 5, QStringLiteral("ARROZ"), QDate(2026, 3, 10));
        c.addHistory(3, 8, QStringLiteral("CANETA AZUL"), QDate(2026, 3, 10));
        QList<int> printedPages;
        stock::TFLocHistProd screen(
            c.services, c.module.dataset(QStringLiteral("HISTPROD")), [&c] { return c.today; },
            {.askExportPath = {},
             .showReport = [&](const reports::LaidOutDocument& d, QWidget*) { printedPages << int(d.pages.size()); }});
        screen.setCaller(stock::TFLocHistProd::ReportTag, {}, false, true);
        show(&screen);
        click(&screen, "btTodos");
        QCOMPARE(label(&screen, "lblRegistros"), QStringLiteral("Mostrando todos os registros: 3"));

        screen.dataset().setCurrentRow(0); // adjustment 1, of CANETA AZUL on 09/03
        // Narrows to the current row's product: CANETA AZUL's rows 1 and 3.
        screen.ofProductEntry()->trigger();
        QCOMPARE(c.codes(screen.dataset(), QStringLiteral("CODCAD")), (QStringList{"1", "3"}));
        QCOMPARE(label(&screen, "lblRegistros"), QStringLiteral("2 registro(s) localizado(s)."));
        // Within that narrowed list, row 1 is adjustment 3. Its day, 10/03, then gives rows 2 and
        // 3, across products.
        screen.dataset().setCurrentRow(1); // adjustment 3, on 10/03
        screen.ofDayEntry()->trigger();
        QCOMPARE(c.codes(screen.dataset(), QStringLiteral("CODCAD")), (QStringList{"2", "3"}));
        click(&screen, "btImprimir");
        QCOMPARE(printedPages, QList<int>{1});

        child<QComboBox>(&screen, "cbLocalizarPor")->setCurrentIndex(3);
        // "ZZZ" matches no name, leaving no current row for the three actions that follow.
        type(&screen, "edValor", QStringLiteral("ZZZ"));
        click(&screen, "btLocalizar");
        screen.ofProductEntry()->trigger();
        screen.ofDayEntry()->trigger();
        click(&screen, "btImprimir");
        // Each action is refused with the same error, and no further report is printed.
        QCOMPARE(c.texts(), QStringList(3, QStringLiteral("Nenhum registro selecionado!")));
        QCOMPARE(c.messages.shown()[0].caption, QStringLiteral("Erro"));
        QCOMPARE(printedPages, QList<int>{1});
    }

    // A whole adjustment as a user makes it: the product found while its
    // barcode is typed, the new values following, the questions and the
    // refusal of a negative profit, the confirmation, and the product's
    // history afterwards.
    void adjustsAProductAsAUserWould()
    {
        ScreenShop c;
        // Fixed clock for the saved history, at 17:00.
        stock::PriceAdjustment adjustment(c.module.connection(), c.session, c.rights,
                                          [] { return QDateTime(QDate(2026, 3, 11), QTime(17, 0)); });
        stock::TFAlteraVlProd screen(c.services, adjustment, c.module.dataset(QStringLiteral("HISTPROD")));
        show(&screen);
        QCOMPARE(screen.windowTitle(), QStringLiteral("REAJUSTE INDIVIDUAL DE PREÇOS"));
        // Barcode entry and Confirmar stay disabled until Novo Reajuste is clicked.
        QVERIFY(!box(&screen, "edCodBarras")->isEnabled());
        QVERIFY(!child<QPushButton>(&screen, "btConfirmar")->isEnabled());

        click(&screen, "btNovoReajuste");
        QCOMPARE(focused(), QStringLiteral("edCodBarras"));
        auto* list = child<QTableWidget>(&screen, "dbgProdutos");
        // Typing "7" lists the three products whose barcode starts with 7 (789, 790, 791).
        typeText(box(&screen, "edCodBarras"), QStringLiteral("7"));
        QVERIFY(list->isVisible());
        QCOMPARE(list->rowCount(), 3);
        // Moving through the list shows the highlighted product's values before it is chosen.
        QTest::keyClick(box(&screen, "edCodBarras"), Qt::Key_Down); // to FEIJAO, shown with its values
        QCOMPARE(label(&screen, "lblCodigo"), QStringLiteral("6"));
        QCOMPARE(text(&screen, "edProduto"), QStringLiteral("FEIJAO"));
        QCOMPARE(text(&screen, "ceVlVendaTab1Atual"), QStringLiteral("8,60"));
        QTest::keyClick(box(&screen, "edCodBarras"), Qt::Key_Up);
        // Return on ARROZ loads it and hides the list.
        QTest::keyClick(box(&screen, "edCodBarras"), Qt::Key_Return); // leaves: ARROZ is loaded
        QVERIFY(!list->isVisible());
        QCOMPARE(text(&screen, "edCodBarras"), QStringLiteral("789"));
        QCOMPARE(text(&screen, "edProduto"), QStringLiteral("ARROZ"));
        QCOMPARE(text(&screen, "ceVlCompraAtual"), QStringLiteral("6,00"));
        QCOMPARE(text(&screen, "ceVlVendaTab1Atual"), QStringLiteral("10,00"));
        QCOMPARE(text(&screen, "cePctLucroTab1Atual"), QStringLiteral("50,00"));

        // New purchase price 8: the new table 1 price keeps the 50% profit, 8,00 × 1,5 = 12,00, a
        // profit of 4,00. The change is 2,00, or 33,33% of the old 6,00.
        type(&screen, "ceVlCompraNovo", QStringLiteral("8"));
        QCOMPARE(text(&screen, "ceVlCompraNovo"), QStringLiteral("8,00"));
        QCOMPARE(text(&screen, "ceCustoTotalNovo"), QStringLiteral("8,00"));
        QCOMPARE(text(&screen, "ceVlVendaTab1Novo"), QStringLiteral("12,00"));
        QCOMPARE(text(&screen, "ceLucroTab1Novo"), QStringLiteral("4,00"));
        QCOMPARE(label(&screen, "lblVarCompra"), QStringLiteral("2,00"));
        QCOMPARE(label(&screen, "lblVarCompraPct"), QStringLiteral("33,33%"));
        QCOMPARE(label(&screen, "lblVarCusto"), QStringLiteral("2,00"));
        // 10% ICMS on 8,00 is 0,80. The cost becomes 8,80 and table 1 becomes 8,80 × 1,5 = 13,20.
        type(&screen, "cePctICMSNovo", QStringLiteral("10"));
        QCOMPARE(text(&screen, "cePctICMSNovo"), QStringLiteral("10,00%"));
        QCOMPARE(text(&screen, "ceVlICMSNovo"), QStringLiteral("0,80"));
        QCOMPARE(text(&screen, "ceVlVendaTab1Novo"), QStringLiteral("13,20"));

        // Queues a yes to the question that leaving table 2 with a zero profit asks: 8,80 − 8,80 =
        // 0,00, shown in red.
        c.messages.queueAnswer(true);
        type(&screen, "ceVlVendaTab2Novo", QStringLiteral("8,8"));
        QCOMPARE(text(&screen, "ceLucroTab2Novo"), QStringLiteral("0,00"));
        QVERIFY(box(&screen, "ceLucroTab2Novo")->styleSheet().contains(QLatin1String("red")));
        c.messages.queueAnswer(true);
        // 8 is below the cost of 8,80, a loss of 0,80. The question for a negative profit is asked
        // and answered yes.
        type(&screen, "ceVlVendaTab3Novo", QStringLiteral("8"));
        QCOMPARE(text(&screen, "ceLucroTab3Novo"), QStringLiteral("-0,80"));
        QCOMPARE(c.texts(), (QStringList{stock::profitQuestionText(stock::ProfitQuestion::Zero),
                                         stock::profitQuestionText(stock::ProfitQuestion::Negative)}));
        QVERIFY(c.messages.shown()[0].isQuestion());
        QCOMPARE(c.messages.shown()[0].caption, QStringLiteral("Atenção"));
        c.messages.clear();

        // Confirmar still refuses the negative profit, sends focus back to table 3 and writes no
        // history.
        click(&screen, "btConfirmar");
        QCOMPARE(c.texts(),
                 QStringList{QStringLiteral("O valor do Lucro por Unidade não pode ser negativo.\r\nCaso "
                                            "contrário, você terá prejuízos em cada unidade\r\nvendida deste "
                                            "produto!")});
        QCOMPARE(focused(), QStringLiteral("ceVlVendaTab3Novo"));
        QCOMPARE(c.table(c.server, QStringLiteral("select count(*) from HISTPROD")), QStringList{QStringLiteral("0")});
        c.messages.clear();
        // 9,50 − 8,80 leaves a profit of 0,70, shown in green, and Confirmar then succeeds.
        type(&screen, "ceVlVendaTab3Novo", QStringLiteral("9,5"));
        QVERIFY(box(&screen, "ceLucroTab3Novo")->styleSheet().contains(QLatin1String("green")));
        click(&screen, "btConfirmar");
        QCOMPARE(c.texts(), QStringList{QStringLiteral("Reajuste realizado com sucesso!!!")});
        // After success the screen is cleared, ready for another adjustment.
        QCOMPARE(text(&screen, "edCodBarras"), QString());
        QCOMPARE(text(&screen, "ceVlCompraAtual"), QString());
        QVERIFY(child<QPushButton>(&screen, "btNovoReajuste")->isEnabled());
        // VLPU2 stores table 2's zero profit; TEMAJUSTE marks the product as adjusted.
        QCOMPARE(c.table(c.server, QStringLiteral("select VLCOMPRA, VLICMS, VLTC, VLVENDA, VLVENDA2, VLPU2, VLVENDA3, "
                                                  "TEMAJUSTE from PRODUTO where CODPROD = 5")),
                 QStringList{QStringLiteral("8,00|0,80|8,80|13,20|8,80|0,00|9,50|1")});

        // The product again: its adjustment listed with the values it replaced.
        click(&screen, "btNovoReajuste");
        // Typing part of the name finds ARROZ and fills its barcode. Its one history row shows the
        // values it replaced: 6,00, 10,00 and 50,00.
        type(&screen, "edProduto", QStringLiteral("ARR"));
        QCOMPARE(text(&screen, "edCodBarras"), QStringLiteral("789"));
        QCOMPARE(screen.history().recordCount(), 1);
        child<QTableView>(&screen, "dbgHistorico")->selectRow(0);
        QCOMPARE(label(&screen, "lblAnt_VLCOMP_ANT"), QStringLiteral("6,00"));
        QCOMPARE(label(&screen, "lblAnt_VLV_TB1_ANT"), QStringLiteral("10,00"));
        QCOMPARE(label(&screen, "lblAnt_PCTLPU_TB1_ANT"), QStringLiteral("50,00"));
    }

    // What "Confirmar" and leaving the product refuse, and the rates of a
    // product bought for nothing.
    void refusalsAndRatesWithoutABase()
    {
        ScreenShop c;
        // MILHO is made free to buy, giving a zero base for the percentage changes below.
        c.server.execute(QStringLiteral("update PRODUTO set VLCOMPRA = 0, VLTC = 0 where CODPROD = 7"));
        stock::PriceAdjustment adjustment(c.module.connection(), c.session, c.rights);
        stock::TFAlteraVlProd screen(c.services, adjustment, c.module.dataset(QStringLiteral("HISTPROD")));
        show(&screen);
        click(&screen, "btNovoReajuste");
        click(&screen, "btConfirmar");
        QCOMPARE(c.texts(), QStringList{QStringLiteral("Informe o produto!")});
        QCOMPARE(focused(), QStringLiteral("edCodBarras"));
        c.messages.clear();

        // An unknown barcode is refused as an error and the box is emptied.
        type(&screen, "edCodBarras", QStringLiteral("999"));
        QCOMPARE(c.texts(), QStringList{QStringLiteral("Produto não localizado!")});
        QCOMPARE(c.messages.shown()[0].caption, QStringLiteral("Erro"));
        QCOMPARE(text(&screen, "edCodBarras"), QString());
        c.messages.clear();

        type(&screen, "edCodBarras", QStringLiteral("791"));
        QCOMPARE(text(&screen, "edProduto"), QStringLiteral("MILHO"));
        // A product alone is not enough; the new purchase price is required.
        click(&screen, "btConfirmar");
        QCOMPARE(c.texts(), QStringList{QStringLiteral("Informe o novo valor de compra!")});
        QCOMPARE(focused(), QStringLiteral("ceVlCompraNovo"));
        type(&screen, "ceVlCompraNovo", QStringLiteral("2"));
        QCOMPARE(label(&screen, "lblVarCompra"), QStringLiteral("2,00"));
        // With a zero base the change still shows as 2,00, but both percentages show a dash
        // instead of a number.
        QCOMPARE(label(&screen, "lblVarCompraPct"), QStringLiteral("—"));
        QCOMPARE(label(&screen, "lblVarCustoPct"), QStringLiteral("—"));
    }
};

QTEST_MAIN(TstStockScreens)
#include "tst_stock_screens.moc"
