// The receivable registry, the receivables search and the sale detail,
// offscreen over a real server database.
#include "pos/recording_fixture.h"

#include "answered_searches.h"

#include "data/data_module.h"
#include "finance/receivables.h"
#include "finance/ui/tfcadcar.h"
#include "finance/ui/tfloccar.h"
#include "finance/ui/tfverdetalhescar.h"
#include "forms/screen_catalog.h"
#include "forms/testing/screen_probe.h"
#include "platform/access_rights.h"
#include "platform/testing/recording_message_service.h"
#include "reports/laid_out_document.h"
#include "reports/report_probe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>

using forms::testing::child;
using forms::testing::click;
using forms::testing::typeInto;
using forms::testing::typeText;
using platform::MessageIcon;

namespace {

// Reads a line edit found by object name; `child` is expected to fail the test when no such child
// exists.
QString text(QWidget* screen, const char* name) { return child<QLineEdit>(screen, name)->text(); }

// Moves the focus on, as Tab does, so the field is left.
void leave(QWidget* screen, const char* name)
{
    // Focus is set first so that Tab leaves this field, whatever had focus before, and its
    // focus-out or editing-finished handling runs as it would for a user.
    child<QWidget>(screen, name)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// Shows a screen and waits until its window is active, so that focus changes and synthetic key
// clicks reach its widgets.
void show(QWidget* screen)
{
    screen->show();
    // qFatal aborts the whole run rather than failing one test, since no later step can work
    // without an active window.
    if (!QTest::qWaitForWindowActive(screen))
        qFatal("screen not shown");
}

// What a grid draws a cell with: the delegate's own style option.
struct DelegateOption : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};
// Returns the style option the grid's delegate would paint the first cell of a row with, so font
// and colour can be checked without painting.
QStyleOptionViewItem cellLook(QTableView* grid, int row)
{
    QStyleOptionViewItem option;
    // initStyleOption is protected, so the using-declaration in DelegateOption exposes it. The
    // member pointer still has QStyledItemDelegate as its class, so it can be called on the grid's
    // own delegate, which is not a DelegateOption. This assumes the grid's delegate derives from
    // QStyledItemDelegate.
    const auto look = &DelegateOption::initStyleOption;
    (static_cast<QStyledItemDelegate*>(grid->itemDelegate())->*look)(&option, grid->model()->index(row, 0));
    return option;
}

// The shop of the recording tests (shift 41 open, MARIA with a limit, JOSE
// without), three card operators and the screens' own data module.
struct ReceivablesShop : RecordingShop {
    // Connects the screens' data module to the same server database the fixture writes through
    // `server`. Rows inserted by the tests are then what the screens read. The three card
    // operators have rates 3.5, 2 and 1.5; only code 3 is a credit card with a 30-day term.
    ReceivablesShop()
    {
        // Must run before any screen asks the module for a dataset, since every dataset reads
        // through this connection.
        module.connect(serverFile.params());
        server.execute(
            QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, DTCAD, HRCAD, TX_ADM, NR_DIAS, TPCARTAO) "
                           "values (3, 'VISA', '2026-01-01', '08:00', 3.5, 30, 'Crédito')"));
        server.execute(
            QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, DTCAD, HRCAD, TX_ADM, NR_DIAS, TPCARTAO) "
                           "values (4, 'VISA ELECTRON', '2026-01-01', '08:00', 2, 0, 'Débito')"));
        server.execute(
            QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, DTCAD, HRCAD, TX_ADM, NR_DIAS, TPCARTAO) "
                           "values (5, 'ELO', '2026-01-01', '08:00', 1.5, 0, 'Débito')"));
    }

    // Bundles the recording message service, the allow-all rights, the fixture's session and the
    // answered searches. Messages come out as records to compare, and search dialogs answer from
    // `searches.keys` instead of waiting for a user.
    forms::ScreenServices services() { return {messages, rights, session, &searches}; }

    // The registry, shown.
    std::unique_ptr<finance::TFCadCAR> registryScreen()
    {
        // The date lambda reads the fixture's clock, so the registration date the screen shows and
        // stores is the fixture's current day, not the machine's.
        auto screen = std::make_unique<finance::TFCadCAR>(services(), module.dataset(QStringLiteral("CAR")), registry,
                                                          [this] { return now.date(); });
        show(screen.get());
        return screen;
    }
    // The receivables search opened with a caller tag, shown.
    std::unique_ptr<finance::TFLocCar> searchScreen(const QString& tag)
    {
        // Reports go into `printed` instead of onto the screen, so tests can inspect the laid-out
        // pages.
        forms::SearchOutputs outputs;
        outputs.showReport = [this](const reports::LaidOutDocument& d, QWidget*) { printed << d; };
        auto screen = std::make_unique<finance::TFLocCar>(services(), module.dataset(QStringLiteral("CAR")), outputs);
        // The caller tag alone picks the search's mode. In these tests "CadCAR" is the registry's
        // selection, "BxCAR" the settlement's and "RelatCAR" the report's.
        forms::ScreenRequest request(QString(), nullptr);
        request.callerTag = tag;
        screen->setCaller(request);
        show(screen.get());
        return screen;
    }

    // A CAR row as the checkout or the settlement left it.
    void account(int code, int customer, const char* name, const char* document, const char* history, const char* state,
                 const char* charged, const char* paid, QDate due = QDate(2026, 4, 10), bool cancelled = false)
    {
        // Inserts one single-instalment account directly, bypassing the registry. The debt left
        // (SLDDEV) is charged minus paid; for example, charged 12,00 and paid 2,00 leaves 10,00.
        // CANCELADO is 1 for a cancelled account and null otherwise. Every row belongs to shift 41
        // and has the document kind "Nº da Venda".
        const core::Money c = money(charged), p = money(paid);
        server.execute(
            QStringLiteral("insert into CAR (CODCAR, NRPARC, QTDPARC, VLCAR, VLDESC, VLACRES, VLCOBRADO, VLPG, "
                           "SLDDEV, DESCRCAR, TPDOC, NRDOC, CODCLI, NMCLI, SITCAR, DTVENC, DTCAD, HRCAD, USUARIO, "
                           "NRAFCAIXA, CANCELADO) values (?, 1, 1, ?, 0, 0, ?, ?, ?, ?, 'Nº da Venda', ?, ?, ?, ?, "
                           "?, '2026-03-01', '10:00', 'caixa', 41, ?)"),
            {code, QVariant::fromValue(c), QVariant::fromValue(c), QVariant::fromValue(p), QVariant::fromValue(c - p),
             QString::fromUtf8(history), QString::fromUtf8(document), customer, QString::fromUtf8(name),
             QString::fromUtf8(state), due, cancelled ? QVariant(1) : QVariant()});
    }

    // The texts of every message shown so far, in order; tests compare the whole list, so an extra
    // message fails them.
    QStringList texts() const
    {
        QStringList list;
        for (const auto& m : messages.shown())
            list << m.text;
        return list;
    }
    // Rows are ordered by CODCAR so that instalments created in one save compare in the order they
    // were numbered.
    QStringList rows(const char* columns)
    {
        return table(server, QStringLiteral("select %1 from CAR order by CODCAR").arg(QLatin1String(columns)));
    }

    // A server-role module, whose datasets read the connected server database.
    data::DataModule module{data::Role::Server};
    platform::testing::RecordingMessageService messages;
    platform::AllowAllRights rights;
    // Answers each search dialog by table name from its `keys` map and records every request in
    // `asked`.
    AnsweredSearches searches;
    // The receivables operation the registry saves through; its clock lambda shares the fixture's
    // `now`.
    finance::Receivables registry{server, session, rights, cash, [this] { return now; }};
    // Each report document a search or detail screen hands to `showReport`, in order.
    QList<reports::LaidOutDocument> printed;
};

// Starts a new account and fills what the registry asks for.
void fillAccount(finance::TFCadCAR& s, ReceivablesShop& shop, int customer, const QString& value,
                 const QString& instalments, const QString& history = QStringLiteral("CONTA DA LOJA"))
{
    // "Inserir" is expected to move focus straight to the customer search button; the comparison
    // fails the test otherwise.
    click(&s, "btInserir");
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&s, "btLocCliente"));
    // A customer of 0 skips the search, leaving the account without a customer for the refusal
    // tests.
    if (customer) {
        // The search answers with this key, and the registry fills code and name from the customer
        // row.
        shop.searches.keys.insert(QStringLiteral("CLIENTE"), customer);
        click(&s, "btLocCliente");
    }
    // An empty history is left untyped, so the field stays empty for the refusal case.
    if (!history.isEmpty())
        typeInto(&s, "edDESCRCAR", history);
    typeInto(&s, "edVLCAR", value);
    child<QComboBox>(&s, "cbTPDOC")->setCurrentText(QStringLiteral("Carnê"));
    typeInto(&s, "edNRDOC", QStringLiteral("77"));
    typeInto(&s, "edDTVENC", QStringLiteral("31/01/2026"));
    typeInto(&s, "edQTDPARC", instalments);
    // Leaving the count is what recomputes the charge of one instalment, so the charge compares
    // only after this step.
    leave(&s, "edQTDPARC");
}

} // namespace

// Offscreen tests of the receivables registry, its search and the sale detail screen. Each test
// builds a fresh ReceivablesShop, so rows and messages never carry over between tests.
class TstReceivableScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "Salvar" registers through the operation: one account, or one split at
    // once into monthly rows, each with the same charge; the customer with a
    // limit has it added to the credit used.
    void registersAndSplits_data()
    {
        // Customer 1 has a credit limit and customer 2 has none.
        QTest::addColumn<int>("customer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("instalments");
        QTest::addColumn<QString>("charged"); // "Valor Cobrado da Parcela" once the count is left
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("rows"); // PARCELADO, NRPARC, QTDPARC, VLCAR, VLCOBRADO, DTVENC
        QTest::addColumn<QStringList>("customerAfter");
        const QString saved = QStringLiteral("Cadastro efetuado com sucesso!!!");
        // The customer's credit columns move by the account's value. 150,00 raises the used credit
        // to 250,00 and lowers the rest to 250,00; for 100,00 in the next row they become 200,00
        // and 300,00. Both fit a customer who started with 100,00 used and 400,00 left.
        QTest::newRow("one account") << 1 << "150,00"
                                     << "1"
                                     << "150,00" << QStringList{saved} << QStringList{"-|1|1|150,00|150,00|31/01/2026"}
                                     << QStringList{"1|250,00|250,00"};
        // 100,00 over 3 gives 33,33 per row. Each row keeps the same charge, with due dates on the
        // last day of each following month; the February row shows the end of a shorter month.
        QTest::newRow("100,00 in 3 from 31 January")
            << 1 << "100,00"
            << "3"
            << "33,33" << QStringList{saved, QStringLiteral("Numero de parcelas gravado com sucesso")}
            << QStringList{"Sim|1|3|33,33|33,33|31/01/2026", "Sim|2|3|33,33|33,33|28/02/2026",
                           "Sim|3|3|33,33|33,33|31/03/2026"}
            << QStringList{"1|200,00|300,00"};
        // Without a limit the customer's credit columns stay empty, while the split still happens.
        QTest::newRow("customer without a limit")
            << 2 << "80,00"
            << "2"
            << "40,00" << QStringList{saved, QStringLiteral("Numero de parcelas gravado com sucesso")}
            << QStringList{"Sim|1|2|40,00|40,00|31/01/2026", "Sim|2|2|40,00|40,00|28/02/2026"} << QStringList{"2|-|-"};
    }
    void registersAndSplits()
    {
        QFETCH(int, customer);
        QFETCH(QString, value);
        QFETCH(QString, instalments);
        QFETCH(QString, charged);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, customerAfter);
        ReceivablesShop shop;
        const auto s = shop.registryScreen();
        fillAccount(*s, shop, customer, value, instalments);
        // Proves the customer search was opened on behalf of the registry, not of another screen.
        QCOMPARE(shop.searches.asked.last().callerTag, QStringLiteral("CadCAR"));
        QCOMPARE(text(s.get(), "edCODCLI"), QString::number(customer));
        QCOMPARE(text(s.get(), "edNMCLI"),
                 customer == 1 ? QStringLiteral("MARIA SILVA") : QStringLiteral("JOSE COSTA"));
        QCOMPARE(text(s.get(), "edVLCOBRADO"), charged);
        QCOMPARE(text(s.get(), "edSITCAR"), QStringLiteral("ABERTA"));
        // The registration date comes from the fixture's clock through the registryScreen lambda.
        QCOMPARE(text(s.get(), "edDTCAD"), QStringLiteral("10/03/2026"));

        // One save gives one information message, plus a second one when the account was split
        // into instalments.
        click(s.get(), "btSalvar");
        QCOMPARE(shop.texts(), messages);
        for (const auto& m : shop.messages.shown()) {
            QCOMPARE(m.icon, MessageIcon::Information);
            QCOMPARE(m.caption, QStringLiteral("Informação"));
        }
        QCOMPARE(shop.rows("PARCELADO, NRPARC, QTDPARC, VLCAR, VLCOBRADO, DTVENC"), rows);
        // "distinct" collapses every row written by the save; exactly one result proves all
        // instalments share customer, user, shift 41 and the registration date.
        QCOMPARE(shop.table(shop.server, QStringLiteral("select distinct CODCLI, USUARIO, NRAFCAIXA, DTCAD from CAR")),
                 QStringList{QStringLiteral("%1|caixa|41|10/03/2026").arg(customer)});
        // CREDUS and CREDREST are read back to check that the full value, not one instalment,
        // moved the credit.
        QCOMPARE(shop.table(shop.server,
                            QStringLiteral("select CODCLI, CREDUS, CREDREST from CLIENTE where CODCLI = ?"),
                            {customer}),
                 customerAfter);
        // Browsing again, on the account's first row.
        QVERIFY(!child<QPushButton>(s.get(), "btSalvar")->isEnabled());
        // After saving the screen returns to browsing on the lowest CODCAR the save wrote.
        QCOMPARE(text(s.get(), "edCODCAR"), shop.rows("CODCAR").first());
    }

    // A refused save names the first thing missing, moves the focus there
    // and writes nothing.
    void refusesAnIncompleteAccount_data()
    {
        // Each row leaves out exactly one required item, with the other fields filled as usual.
        QTest::addColumn<int>("customer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no customer") << 0 << "10,00"
                                     << "CONTA"
                                     << "Código do Cliente não informado!"
                                     << "btLocCliente";
        QTest::newRow("no value") << 1 << ""
                                  << "CONTA"
                                  << "Valor da Conta não informado!"
                                  << "edVLCAR";
        QTest::newRow("no history") << 1 << "10,00"
                                    << ""
                                    << "Descrição da Conta não informado!"
                                    << "edDESCRCAR";
    }
    void refusesAnIncompleteAccount()
    {
        QFETCH(int, customer);
        QFETCH(QString, value);
        QFETCH(QString, history);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ReceivablesShop shop;
        const auto s = shop.registryScreen();
        // A count of 2 is given so that the instalment count is never what the refusal is about.
        fillAccount(*s, shop, customer, value, QStringLiteral("2"), history);
        click(s.get(), "btSalvar");
        QCOMPARE(shop.texts(), QStringList{message});
        QCOMPARE(shop.messages.shown().last().icon, MessageIcon::Warning);
        QCOMPARE(shop.messages.shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // An empty CAR table proves nothing reached the database before the refusal.
        QVERIFY(shop.rows("CODCAR").isEmpty());
        // Still editing, so the user can complete the field that now has focus and save again.
        QVERIFY(child<QPushButton>(s.get(), "btSalvar")->isEnabled());
    }

    // Leaving the value or the count shows the charge of one instalment; a
    // count of zero, or none yet, divides nothing.
    void chargeFollowsTheValueAndTheCount_data()
    {
        // A count of 0 or an empty count leaves the charge equal to the whole value, 100,00,
        // instead of dividing.
        QTest::addColumn<QString>("instalments");
        QTest::addColumn<QString>("charged");
        QTest::newRow("three") << "3"
                               << "33,33";
        QTest::newRow("zero") << "0"
                              << "100,00";
        QTest::newRow("none") << ""
                              << "100,00";
    }
    void chargeFollowsTheValueAndTheCount()
    {
        QFETCH(QString, instalments);
        QFETCH(QString, charged);
        ReceivablesShop shop;
        const auto s = shop.registryScreen();
        fillAccount(*s, shop, 1, QStringLiteral("100,00"), instalments);
        QCOMPARE(text(s.get(), "edVLCOBRADO"), charged);
        // Changing the value and leaving it recomputes the charge with the count already typed:
        // 10,00 over 3 gives 3,33, and 10,00 with no usable count.
        typeInto(s.get(), "edVLCAR", QStringLiteral("10,00"));
        leave(s.get(), "edVLCAR");
        QCOMPARE(text(s.get(), "edVLCOBRADO"),
                 instalments == QStringLiteral("3") ? QStringLiteral("3,33") : QStringLiteral("10,00"));
        // A count of zero or none is refused at save, even though the charge was shown without
        // error.
        if (instalments != QStringLiteral("3")) {
            click(s.get(), "btSalvar");
            QCOMPARE(shop.texts().last(), QStringLiteral("Total de Parcelas não informado!"));
        }
    }

    // An instalment of a split account changed keeps its own charge, and its
    // count stays; paid and cancelled accounts are not changed here.
    void changesAnOpenInstalment()
    {
        // The account is created through the operation, without the screen: 100,00 in 3 gives
        // three rows of 33,33. The first is then marked paid in the database.
        ReceivablesShop shop;
        finance::ReceivableInput in;
        in.customer = 1;
        in.customerName = QStringLiteral("MARIA SILVA");
        in.history = QStringLiteral("CONTA DA LOJA");
        in.value = money("100,00");
        in.documentKind = QStringLiteral("Carnê");
        in.documentNumber = QStringLiteral("77");
        in.due = QDate(2026, 4, 10);
        in.instalments = 3;
        const qint64 first = shop.registry.add(in);
        shop.server.execute(
            QStringLiteral("update CAR set SITCAR = 'FECHADA', VLPG = VLCOBRADO, SLDDEV = 0 where CODCAR = ?"),
            {first});
        const auto s = shop.registryScreen();
        // A paid instalment cannot be changed, so "Alterar" is off while the first row is current.
        QVERIFY(!child<QPushButton>(s.get(), "btAlterar")->isEnabled()); // the first, paid
        s->dataset().setCurrentRow(1);
        QVERIFY(child<QPushButton>(s.get(), "btAlterar")->isEnabled());
        click(s.get(), "btAlterar");
        // The instalment count cannot be edited on one instalment of a split account.
        QVERIFY(!child<QLineEdit>(s.get(), "edQTDPARC")->isEnabled());
        typeInto(s.get(), "edDTVENC", QStringLiteral("20/05/2026"));
        // Leaving the value would divide it by the count if the count were used. Here it stays
        // 33,33 instead of 33,33 / 3 = 11,11, because one instalment keeps its own charge.
        leave(s.get(), "edVLCAR");
        QCOMPARE(text(s.get(), "edVLCOBRADO"), QStringLiteral("33,33"));
        click(s.get(), "btSalvar");
        // Changing one instalment gives only the plain saved message, with no instalment message.
        QCOMPARE(shop.texts(), QStringList{QStringLiteral("Cadastro efetuado com sucesso!!!")});
        // Only the second row's due date changes; the paid first row and the third row keep their
        // values, and the split is not redone.
        QCOMPARE(shop.rows("NRPARC, QTDPARC, VLCAR, VLCOBRADO, SLDDEV, DTVENC, SITCAR"),
                 (QStringList{"1|3|33,33|33,33|0,00|10/04/2026|FECHADA", "2|3|33,33|33,33|33,33|20/05/2026|ABERTA",
                              "3|3|33,33|33,33|33,33|10/06/2026|ABERTA"}));
    }

    // The operator list follows the name typed; leaving takes the operator
    // chosen there, none for an empty name, and says so when none matches.
    void cardOperatorFromTheList_data()
    {
        // The text typed into the operator name after emptying it; empty means the name is left
        // empty.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("down"); // rows moved down the list
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("stored"); // CODBANDCARTAO|NMBANDCARTAO
        QTest::addColumn<QString>("message");
        // Matches are listed by name with the rate shown with two decimals (3.5 becomes 3,50).
        // Moving down one row picks the second match, code 4.
        QTest::newRow("first match") << "VI" << 0 << QStringList{"VISA|3,50", "VISA ELECTRON|2,00"} << "3|VISA"
                                     << "";
        QTest::newRow("second match") << "VI" << 1 << QStringList{"VISA|3,50", "VISA ELECTRON|2,00"}
                                      << "4|VISA ELECTRON"
                                      << "";
        // A quote and SQL wildcards match nothing, so no operator is stored and the screen says so
        // when the field is left.
        QTest::newRow("a quote and wildcards taken literally") << "V%'" << 0 << QStringList{} << "-|-"
                                                               << "Bandeira não localizada!";
        // An emptied name lists all three operators in name order and stores none, without a
        // message.
        QTest::newRow("emptied") << "" << 0 << QStringList{"ELO|1,50", "VISA|3,50", "VISA ELECTRON|2,00"} << "-|-"
                                 << "";
    }
    void cardOperatorFromTheList()
    {
        QFETCH(QString, typed);
        QFETCH(int, down);
        QFETCH(QStringList, listed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        ReceivablesShop shop;
        const auto s = shop.registryScreen();
        // Customer 2 and a single instalment keep credit limits and splitting out of this test.
        fillAccount(*s, shop, 2, QStringLiteral("50,00"), QStringLiteral("1"));
        QLineEdit* name = child<QLineEdit>(s.get(), "edNMBANDCARTAO");
        name->setFocus();
        // Typing one letter and erasing it makes the name empty again after an edit, which opens
        // the list with every operator.
        typeText(name, QStringLiteral("X"));
        QTest::keyClick(name, Qt::Key_Backspace); // an emptied name lists every operator
        if (!typed.isEmpty())
            typeText(name, typed);
        // The operator list is a popup table owned by the screen and reached through
        // `operatorList()`.
        QTableWidget* list = s->operatorList();
        QVERIFY(list->isVisible());
        QStringList shown;
        for (int r = 0; r < list->rowCount(); ++r)
            shown << list->item(r, 0)->text() + QLatin1Char('|') + list->item(r, 1)->text();
        QCOMPARE(shown, listed);
        QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("Cartão"));
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("% Adm."));
        for (int i = 0; i < down; ++i)
            QTest::keyClick(name, Qt::Key_Down);
        // Leaving the name field closes the list and takes the highlighted row, or none.
        leave(s.get(), "edNMBANDCARTAO");
        QVERIFY(!list->isVisible());
        // Joined into one string so that "no message" compares equal to an empty expected text.
        QCOMPARE(shop.texts().join(QString()), message);
        typeInto(s.get(), "edNRCARTAOCREDITO", QStringLiteral("4111"));
        click(s.get(), "btSalvar");
        // The card number is always stored, whether or not an operator was found.
        QCOMPARE(shop.rows("CODBANDCARTAO, NMBANDCARTAO, NRCARTAOCREDITO"),
                 QStringList{stored + QStringLiteral("|4111")});
    }

    // "Excluir" asks first (No preselected); the customer's credit stays.
    void deletesAfterAsking()
    {
        // Saving 60,00 raises customer 1's used credit from 100,00 to 160,00.
        ReceivablesShop shop;
        const auto s = shop.registryScreen();
        fillAccount(*s, shop, 1, QStringLiteral("60,00"), QStringLiteral("1"));
        click(s.get(), "btSalvar");
        // Clearing leaves only the delete confirmation in the list, and the queued yes answers it.
        shop.messages.clear();
        shop.messages.queueAnswer(true);
        click(s.get(), "btExcluir");
        QCOMPARE(shop.texts(), QStringList{QStringLiteral("Confirma exclusão?")});
        // The question is asked with No as its default button, so pressing Enter would not delete.
        QCOMPARE(*shop.messages.shown().first().questionDefault, platform::DefaultButton::No);
        QVERIFY(shop.rows("CODCAR").isEmpty());
        // Still 160,00 after the delete: removing an account does not give its value back to the
        // customer's used credit.
        QCOMPARE(shop.table(shop.server, QStringLiteral("select CREDUS from CLIENTE where CODCLI = 1")),
                 QStringList{QStringLiteral("160,00")});
    }

    // "Localizar" opens the receivables search as the registry's and shows the account chosen.
    void findsThroughTheSearch()
    {
        ReceivablesShop shop;
        // Two accounts for different customers, so the chosen key visibly changes what the
        // registry shows.
        shop.account(501, 1, "MARIA SILVA", "900", "VENDA CREDIÁRIO", "ABERTA", "30,00", "0");
        shop.account(502, 2, "JOSE COSTA", "901", "VENDA CREDIÁRIO", "ABERTA", "45,00", "0");
        const auto s = shop.registryScreen();
        // The search will answer with account 502, the second row, rather than whatever is
        // current.
        shop.searches.keys.insert(QStringLiteral("CAR"), 502);
        click(s.get(), "btLocalizar");
        QCOMPARE(shop.searches.asked.last().table, QStringLiteral("CAR"));
        QCOMPARE(shop.searches.asked.last().callerTag, QStringLiteral("CadCAR"));
        QCOMPARE(shop.searches.asked.last().title, QStringLiteral("LOCALIZAR CONTAS A RECEBER"));
        QCOMPARE(text(s.get(), "edCODCAR"), QStringLiteral("502"));
        QCOMPARE(text(s.get(), "edNMCLI"), QStringLiteral("JOSE COSTA"));
    }

    // What each column of "Localizar por:" leaves to choose.
    void columnChoiceSetsTheControls_data()
    {
        // Index into "Localizar por:". Rows cover code, customer name, document, shift and two
        // date columns.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("dates");
        QTest::addColumn<bool>("stateEnabled");
        QTest::addColumn<bool>("optionEnabled");
        QTest::newRow("account code") << 0 << false << false << false;
        QTest::newRow("customer name") << 2 << false << true << true;
        QTest::newRow("document") << 3 << false << false << false;
        QTest::newRow("shift") << 8 << false << true << true;
        QTest::newRow("due date") << 10 << true << true << false;
        QTest::newRow("registration date") << 11 << true << true << false;
    }
    void columnChoiceSetsTheControls()
    {
        QFETCH(int, column);
        QFETCH(bool, dates);
        QFETCH(bool, stateEnabled);
        QFETCH(bool, optionEnabled);
        ReceivablesShop shop;
        const auto s = shop.searchScreen(QStringLiteral("RelatCAR"));
        QCOMPARE(s->stateChoice()->currentText(), QStringLiteral("0-Contas Abertas"));
        // The option is set to 1 before the column is chosen, so a column that finds only whole
        // values must put it back to "Igual a".
        child<QComboBox>(s.get(), "cbOpcaoFiltro")->setCurrentIndex(1);
        child<QComboBox>(s.get(), "cbLocalizarPor")->setCurrentIndex(column);
        // Date columns swap the single value field for a start and an end date field.
        QCOMPARE(child<QLineEdit>(s.get(), "edValor")->isVisible(), !dates);
        QCOMPARE(child<QLineEdit>(s.get(), "edDataInicial")->isVisible(), dates);
        QCOMPARE(s->stateChoice()->isEnabled(), stateEnabled);
        QCOMPARE(child<QComboBox>(s.get(), "cbOpcaoFiltro")->isEnabled(), optionEnabled);
        if (!optionEnabled && !dates) // found whole
            QCOMPARE(child<QComboBox>(s.get(), "cbOpcaoFiltro")->currentText(), QStringLiteral("0 - Igual a"));
    }

    // Searches by column, option and state: cancelled accounts never, the
    // code and the document in every other state, values taken literally.
    void searches_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("option"); // 0 "Igual a", 1 "Que contém"; -1: "Todos"
        QTest::addColumn<QString>("value");
        // State index 0 finds open accounts, 1 paid ones and 2 both.
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<int>>("found");
        // Accounts 501 and 503 are open, 502 is paid, 504 is cancelled and 505 belongs to a name
        // containing a quote.
        QTest::newRow("name, open") << 2 << 1 << "SILVA" << 0 << QList<int>{501, 503};
        QTest::newRow("name, paid") << 2 << 1 << "SILVA" << 1 << QList<int>{502};
        QTest::newRow("name, both") << 2 << 1 << "SILVA" << 2 << QList<int>{501, 502, 503};
        QTest::newRow("name equal") << 2 << 0 << "MARIA SILVA" << 2 << QList<int>{501, 502};
        // The state is open, yet paid 502 is found: a document search ignores the state, though
        // never the cancelled flag.
        QTest::newRow("document in every state but cancelled") << 3 << 0 << "900" << 0 << QList<int>{501, 502};
        QTest::newRow("a cancelled account's code") << 0 << 0 << "504" << 2 << QList<int>{};
        // The quote inside the typed text must reach the query as data, finding 505.
        QTest::newRow("a quote found literally") << 2 << 1 << "D'ÁV" << 0 << QList<int>{505};
        QTest::newRow("a quote alone") << 9 << 1 << "'" << 2 << QList<int>{};
        // Only 503 has a literal "50%". If % acted as a wildcard, 502's history, which has "500"
        // but no percent sign, would match too.
        QTest::newRow("a percent sign literally") << 4 << 1 << "50%" << 2 << QList<int>{503};
        // Open accounts due inside the range are 501 and 505; 503 is due the next month and 504 is
        // cancelled.
        QTest::newRow("due dates, open") << 10 << 0 << "01/04/2026-30/04/2026" << 0 << QList<int>{501, 505};
        QTest::newRow("shift, both") << 8 << 0 << "41" << 2 << QList<int>{501, 502, 503, 505};
        QTest::newRow("Todos") << 0 << -1 << "" << 1 << QList<int>{501, 502, 503, 505};
    }
    void searches()
    {
        QFETCH(int, column);
        QFETCH(int, option);
        QFETCH(QString, value);
        QFETCH(int, state);
        QFETCH(QList<int>, found);
        ReceivablesShop shop;
        shop.account(501, 1, "MARIA SILVA", "900", "VENDA CREDIÁRIO", "ABERTA", "30,00", "0", QDate(2026, 4, 10));
        shop.account(502, 1, "MARIA SILVA", "900", "VENDA CREDIÁRIO 500", "FECHADA", "30,00", "30,00",
                     QDate(2026, 5, 10));
        shop.account(503, 3, "ANA SILVA", "77", "DESCONTO DE 50% NA CONTA", "ABERTA", "12,00", "2,00",
                     QDate(2026, 5, 2));
        shop.account(504, 1, "MARIA SILVA", "901", "VENDA CREDIÁRIO", "CANCELADA", "20,00", "0", QDate(2026, 4, 12),
                     true);
        shop.account(505, 4, "PEDRO D'ÁVILA", "902", "VENDA CARTÃO", "ABERTA", "99,90", "0", QDate(2026, 4, 30));
        const auto s = shop.searchScreen(QStringLiteral("CadCAR"));
        // The search runs no query until asked, so nothing is fetched on opening.
        QCOMPARE(s->dataset().fetchedCount(), 0); // opens empty
        if (option < 0) {
            s->stateChoice()->setCurrentIndex(state);
            click(s.get(), "btTodos");
        } else {
            child<QComboBox>(s.get(), "cbLocalizarPor")->setCurrentIndex(column);
            // Columns that disable the option keep their forced "Igual a"; setting it anyway would
            // test a choice the user cannot make.
            if (child<QComboBox>(s.get(), "cbOpcaoFiltro")->isEnabled())
                child<QComboBox>(s.get(), "cbOpcaoFiltro")->setCurrentIndex(option);
            s->stateChoice()->setCurrentIndex(state);
            // Indexes 10 and up are the date columns; the expected value there holds both dates
            // separated by '-'.
            if (column >= 10) {
                typeInto(s.get(), "edDataInicial", value.section(QLatin1Char('-'), 0, 0));
                typeInto(s.get(), "edDataFinal", value.section(QLatin1Char('-'), 1, 1));
            } else {
                typeInto(s.get(), "edValor", value);
            }
            click(s.get(), "btLocalizar");
        }
        // A successful search shows no message.
        QCOMPARE(shop.texts(), QStringList{});
        QList<int> keys;
        for (int r = 0; r < s->dataset().recordCount(); ++r)
            keys << s->dataset().valueAt(r, QStringLiteral("CODCAR")).toInt();
        // Sorted because the result order is not what is under test.
        std::sort(keys.begin(), keys.end());
        QCOMPARE(keys, found);
        // QTRY_COMPARE keeps retrying, since the count label may be updated only after further
        // event processing.
        QTRY_COMPARE(child<QLabel>(s.get(), "lblRegistros")->text(),
                     QStringLiteral("%1 registro(s) localizado(s).").arg(found.size()));
    }

    // "Localizar" refuses a search it cannot run.
    void refusesASearch_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // An index of -1 leaves "Localizar por:" without a column.
        QTest::newRow("no column") << -1 << ""
                                   << ""
                                   << "Informe um campo de pesquisa!";
        QTest::newRow("no value") << 2 << ""
                                  << ""
                                  << "Informe um valor de pesquisa!";
        // The start date is checked before the end date, and each refusal shows a single message.
        QTest::newRow("no start") << 10 << ""
                                  << "01/04/2026"
                                  << "Data Inicial não informada!";
        QTest::newRow("start after end") << 11 << "02/04/2026"
                                         << "01/04/2026"
                                         << "Data Inicial maior que Data Final!";
    }
    void refusesASearch()
    {
        QFETCH(int, column);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        ReceivablesShop shop;
        const auto s = shop.searchScreen(QStringLiteral("CadCAR"));
        child<QComboBox>(s.get(), "cbLocalizarPor")->setCurrentIndex(column);
        if (column >= 10) {
            typeInto(s.get(), "edDataInicial", from);
            typeInto(s.get(), "edDataFinal", to);
        }
        click(s.get(), "btLocalizar");
        QCOMPARE(shop.texts(), QStringList{message});
    }

    // By caller tag: the registry's "Selecionar" hands back the account, the
    // settlement's the rows found (which it loads into its own dataset), the
    // report's "Imprimir" prints them.
    void modes()
    {
        ReceivablesShop shop;
        shop.account(501, 1, "MARIA SILVA", "900", "VENDA CREDIÁRIO", "ABERTA", "30,00", "0");
        shop.account(502, 1, "MARIA SILVA", "900", "VENDA CREDIÁRIO", "FECHADA", "30,00", "30,00");
        shop.account(503, 2, "JOSE COSTA", "901", "VENDA CREDIÁRIO", "ABERTA", "45,00", "5,00");
        // Searches column 1 for the value "1"; with the states each mode uses this finds customer
        // 1's accounts and not account 503.
        auto findMaria = [](finance::TFLocCar* s) {
            child<QComboBox>(s, "cbLocalizarPor")->setCurrentIndex(1);
            typeInto(s, "edValor", QStringLiteral("1"));
            click(s, "btLocalizar");
        };

        const auto registry = shop.searchScreen(QStringLiteral("CadCAR"));
        QVERIFY(child<QPushButton>(registry.get(), "btSelecionar")->isVisible());
        QVERIFY(!child<QPushButton>(registry.get(), "btImprimir")->isVisible());
        click(registry.get(), "btSelecionar");
        // "Selecionar" with nothing found gives an error message and hands nothing back.
        QCOMPARE(shop.texts(), QStringList{QStringLiteral("Nenhum registro selecionado!")});
        QCOMPARE(shop.messages.shown().last().caption, QStringLiteral("Erro"));
        QVERIFY(!registry->chosenRows());
        findMaria(registry.get());
        click(registry.get(), "btSelecionar");
        // The default state finds only open accounts, so the only key is 501.
        QCOMPARE(*registry->chosenKey(), QVariant(501));

        // The settlement mode hands back the search's statement rather than a key.
        const auto settlement = shop.searchScreen(QStringLiteral("BxCAR"));
        settlement->stateChoice()->setCurrentIndex(2);
        findMaria(settlement.get());
        click(settlement.get(), "btSelecionar");
        // Selecting closes the search screen.
        QVERIFY(!settlement->isVisible());
        const std::optional<data::SearchStatement> rows = settlement->chosenRows();
        QVERIFY(rows);
        // The statement carries select, count and source texts with shared parameters, so another
        // dataset can load the same rows.
        const std::unique_ptr<data::Dataset> own = shop.module.dataset(QStringLiteral("CAR"));
        own->setQuery(rows->select, rows->params);
        QCOMPARE(own->recordCount(), 2);
        QCOMPARE(own->valueAt(1, QStringLiteral("CODCAR")), QVariant(502));
        // The count query agrees with the two rows, 501 and 502, found with state index 2 (both).
        QCOMPARE(shop.module.connection().queryValue(rows->count, rows->params).toInt(), 2);
        // The source text takes any aggregate: the remaining debt is 30,00 + 0,00 = 30,00.
        QCOMPARE(shop.module.connection()
                     .queryValue(QStringLiteral("select sum(SLDDEV)") + rows->source, rows->params)
                     .value<core::Money>(),
                 money("30,00"));

        // Report mode shows "Imprimir" and "Exportar" instead of "Selecionar".
        const auto report = shop.searchScreen(QStringLiteral("RelatCAR"));
        QVERIFY(!child<QPushButton>(report.get(), "btSelecionar")->isVisible());
        QVERIFY(child<QPushButton>(report.get(), "btImprimir")->isVisible());
        QVERIFY(child<QPushButton>(report.get(), "btExportar")->isVisible());
        click(report.get(), "btTodos");
        click(report.get(), "btImprimir");
        QCOMPARE(shop.printed.size(), 1);
        const reports::LaidOutPage& page = shop.printed.first().pages.first();
        QVERIFY(reports::probe::findText(page, QStringLiteral("RELATÓRIO DE CONTAS A RECEBER")));
        // The total of remaining debt over the three accounts is 30,00 + 0,00 + 40,00 = 70,00.
        QCOMPARE(reports::probe::valueAfter(page, QStringLiteral("SOMA DOS SALDOS DEVEDORES")),
                 QStringLiteral("70,00"));
        QCOMPARE(reports::probe::valueAfter(page, QStringLiteral("CONTAS A RECEBER")), QStringLiteral("3"));
    }

    // Accounts marked cancelled are drawn grey and struck through.
    void cancelledRowsStruckThrough()
    {
        ReceivablesShop shop;
        shop.account(501, 1, "MARIA SILVA", "900", "VENDA CREDIÁRIO", "ABERTA", "30,00", "0");
        // Same data as 501 except for the cancelled flag, so any difference in look comes from
        // that flag alone.
        shop.account(502, 1, "MARIA SILVA", "900", "VENDA CREDIÁRIO", "ABERTA", "30,00", "0", QDate(2026, 4, 10), true);
        const auto s = shop.searchScreen(QStringLiteral("RelatCAR"));
        click(s.get(), "btTodos");
        // The search's grid draws the cancelled row struck through and in grey (150,150,150).
        QVERIFY(!cellLook(s->grid(), 0).font.strikeOut());
        QVERIFY(cellLook(s->grid(), 1).font.strikeOut());
        QCOMPARE(cellLook(s->grid(), 1).palette.color(QPalette::Text), QColor(150, 150, 150));

        const auto registry = shop.registryScreen();
        // The registry's grid marks the same row the same way.
        QVERIFY(cellLook(registry->grid(), 1).font.strikeOut());
    }

    // The sale a receivable came from: its items, total, count, payment and
    // seller; "Imprimir" prints them under the receivable's customer.
    void saleDetail_data()
    {
        QTest::addColumn<bool>("sale"); // the document names a recorded sale
        QTest::newRow("a recorded sale") << true;
        QTest::newRow("a document that is no sale") << false;
    }
    void saleDetail()
    {
        QFETCH(bool, sale);
        ReceivablesShop shop;
        // A real sale is made first so the detail screen can be given its number as the document.
        shop.sale = shop.newSale();
        // Two item lines, two of one product and one of another; the detail counts lines, so it
        // shows 2 items.
        shop.sell({QStringLiteral("2*789"), QStringLiteral("1*790")});
        // A cash-and-credit sale of 28,60: 8,60 paid in cash and 20,00 on credit in 2 instalments
        // for customer 1.
        const pos::FinishedSale f = shop.finished({.kind = pos::PaymentKind::CashCredit,
                                                   .total = money("28,60"),
                                                   .split = {money("8,60"), money("20,00"), {}},
                                                   .tendered = money("8,60"),
                                                   .customer = {1, QStringLiteral("MARIA SILVA")},
                                                   .credit = plan("20,00", 2),
                                                   .card = std::nullopt});
        shop.newRecording()->record(f);
        forms::SearchOutputs outputs;
        outputs.showReport = [&shop](const reports::LaidOutDocument& d, QWidget*) { shop.printed << d; };
        // The detail screen gets the document and the receivable's customer name directly. With
        // "NOTA 12" the document names no recorded sale.
        finance::TFVerDetalhesCAR s(shop.messages, shop.module.dataset(QStringLiteral("VENDAS")),
                                    sale ? QString::number(f.number) : QStringLiteral("NOTA 12"),
                                    QStringLiteral("MARIA SILVA"), outputs);
        show(&s);
        // A document that is no sale shows no items and a zero total rather than an error.
        QCOMPARE(s.items().recordCount(), sale ? 2 : 0);
        QCOMPARE(child<QLabel>(&s, "lblTotalVenda")->text(),
                 sale ? QStringLiteral("Total da Venda: 28,60") : QStringLiteral("Total da Venda: 0,00"));
        QCOMPARE(child<QLabel>(&s, "lblTotalItens")->text(),
                 sale ? QStringLiteral("Total de itens: 2") : QStringLiteral("Total de itens: 0"));
        QCOMPARE(child<QLabel>(&s, "lblNrVenda")->text(), sale ? QString::number(f.number) : QString());
        QCOMPARE(child<QLabel>(&s, "lblVendedor")->text(), sale ? QStringLiteral("caixa") : QString());
        // The payment label is filled exactly when the document is a sale.
        QVERIFY(!child<QLabel>(&s, "lblFormaPgto")->text().isEmpty() == sale);
        click(&s, "btImprimir");
        if (!sale) {
            // Printing without items gives a message and no report.
            QCOMPARE(shop.texts(), QStringList{QStringLiteral("Nenhum registro selecionado!")});
            QVERIFY(shop.printed.isEmpty());
            return;
        }
        QCOMPARE(shop.printed.size(), 1);
        const reports::LaidOutPage& page = shop.printed.first().pages.first();
        QVERIFY(reports::probe::findText(page, QStringLiteral("RELATÓRIO DETALHADO DE ITENS VENDIDOS")));
        // The report's customer is the name passed to the screen, taken from the receivable.
        QCOMPARE(reports::probe::valueAfter(page, QStringLiteral("CLIENTE:")), QStringLiteral("MARIA SILVA"));
        QCOMPARE(reports::probe::valueAfter(page, QStringLiteral("TOTAL GERAL DA VENDA:")), QStringLiteral("28,60"));
    }
};

// QTEST_MAIN supplies main() with a QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TstReceivableScreens)
#include "tst_receivable_screens.moc"
