// The received-cheque registry, search and settlement screens, offscreen
// over a real server database.
#include "pos/recording_fixture.h"

#include "answered_searches.h"

#include "data/data_module.h"
#include "finance/cheque_settlement.h"
#include "finance/cheques.h"
#include "finance/ui/tfbxchqcli.h"
#include "finance/ui/tfcadchqcli.h"
#include "finance/ui/tflocchqcli.h"
#include "forms/screen_catalog.h"
#include "forms/testing/screen_probe.h"
#include "platform/access_rights.h"
#include "platform/testing/recording_message_service.h"
#include "pos/card_lookup.h"
#include "reports/laid_out_document.h"
#include "reports/report_probe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using forms::testing::child;
using forms::testing::click;
using forms::testing::typeInto;
using platform::MessageIcon;

namespace {

// Reads the current text of the line edit with that object name; used to check what a screen
// filled in by itself.
QString text(QWidget* screen, const char* name) { return child<QLineEdit>(screen, name)->text(); }

// Shows the screen and waits until it is the active window, so focus checks through
// QApplication::focusWidget and simulated clicks act on it; if it never activates, qFatal stops
// the whole run.
void show(QWidget* screen)
{
    screen->show();
    if (!QTest::qWaitForWindowActive(screen))
        qFatal("screen not shown");
}

// Builds a cheque with fixed bank details and a deposit date of 1 March 2026 plus the number's
// last two digits: 512 gives 13/03/2026, 505 gives 06/03/2026, 520 gives 21/03/2026 and 500 gives
// 01/03/2026.
finance::ChequeInput cheque(qint64 number, const char* issuer, const char* value)
{
    finance::ChequeInput in;
    in.issuerName = QString::fromUtf8(issuer);
    in.value = money(value);
    in.number = number;
    in.bank = QStringLiteral("BANCO DO POVO");
    in.agency = QStringLiteral("0123");
    in.account = QStringLiteral("45678-9");
    in.depositFrom = QDate(2026, 3, 1).addDays(int(number % 100));
    return in;
}

// The shop of the recording tests (shift 41 open, MARIA, the bank account
// 1234-5 of BANCO CENTRAL and a second one) and the screens' own data module.
struct ChequeShop : RecordingShop {
    ChequeShop()
    {
        // The screens' module connects with the server file's parameters, so its datasets read the
        // same database that the registry and the settlement write to.
        module.connect(serverFile.params());
        // A second bank account, ID 2 and number 9999-0, so a bank settlement can choose an
        // account other than the first.
        server.execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) "
                                      "values (2, 'BANCO DO SUL', '9999-0', '0002', 0)"));
    }

    // Every screen gets the same message recorder, rights, session and answered searches, so the
    // tests read all messages and search requests from the shop.
    forms::ScreenServices services() { return {messages, rights, session, &searches}; }

    std::unique_ptr<finance::TFCadCHQCLI> registryScreen()
    {
        // The registry screen edits the module's CHQCLI dataset and saves through the shop's
        // registry.
        auto s = std::make_unique<finance::TFCadCHQCLI>(services(), module.dataset(QStringLiteral("CHQCLI")), registry);
        show(s.get());
        return s;
    }
    std::unique_ptr<finance::TFLocCHQCLI> searchScreen(const QString& tag)
    {
        // Reports the search screen shows are kept in printed instead of being displayed.
        forms::SearchOutputs outputs;
        outputs.showReport = [this](const reports::LaidOutDocument& d, QWidget*) { printed << d; };
        auto s = std::make_unique<finance::TFLocCHQCLI>(services(), module.dataset(QStringLiteral("CHQCLI")), outputs);
        forms::ScreenRequest request(QString(), nullptr);
        // The caller tag selects the screen's mode: with "RelatCHQCLI" the select button is hidden
        // and printing is offered, as printsTheReport checks.
        request.callerTag = tag;
        s->setCaller(request);
        show(s.get());
        return s;
    }
    std::unique_ptr<finance::TFBxCHQCLI> settlementScreen()
    {
        // The settlement screen reaches the database through these callbacks: settle goes to the
        // shop's settlement, the accounts come from a card lookup over the module's connection,
        // find returns whatever the test put in found, and print records only the number of rows
        // handed to it.
        auto s = std::make_unique<finance::TFBxCHQCLI>(finance::ChequeSettlementContext{
            .services = services(),
            .cheques = module.dataset(QStringLiteral("CHQCLI")),
            .settle = [this](const finance::ChequeSettlementOrder& o) { settlement.settle(o); },
            .bankAccounts = [this] { return pos::CardLookup(module.connection()).accounts(QString()); },
            .find = [this](QWidget*) { return found; },
            .print = [this](data::Dataset& rows, QWidget*) { printedRows << rows.recordCount(); }});
        show(s.get());
        return s;
    }

    // The text of every message shown since the start or the last clear, in the order shown.
    QStringList texts() const
    {
        QStringList list;
        for (const auto& m : messages.shown())
            list << m.text;
        return list;
    }
    // Cheque rows in registry-code order, in the form the tests expect: columns joined by "|" and
    // null written as "-".
    QStringList rows(const char* columns)
    {
        return table(server, QStringLiteral("select %1 from CHQCLI order by COD_CHQ").arg(QLatin1String(columns)));
    }

    data::DataModule module{data::Role::Server};
    platform::testing::RecordingMessageService messages;
    platform::AllowAllRights rights;
    AnsweredSearches searches;
    // The registry writes through the fixture's server connection and the settlement through the
    // module's; both take the time from the shop's now.
    finance::Cheques registry{server, session, rights, cash, [this] { return now; }};
    finance::ChequeSettlement settlement{module.connection(), session, rights, cash, [this] { return now; }};
    // What find hands back to the settlement screen; a test sets it before clicking btLocalizar.
    std::optional<finance::FoundCheques> found;
    QList<reports::LaidOutDocument> printed;
    QList<int> printedRows;
};

} // namespace

class TstChequeScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "Salvar" registers what was typed, the issuer typed or taken from the
    // customers; what is missing or already registered is refused with the
    // row kept in edit.
    void registrySaves_data()
    {
        QTest::addColumn<bool>("fromCustomers");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows"); // COD_EMIT, NM_EMIT, VL_CHQ, NR_CHEQUE, DT_PARA_DEP, USUARIO, NRAFCAIXA
        // The cheque registered before the screen opens: its issuer was typed, so COD_EMIT is
        // null, and its date is cleared by the test.
        const QStringList before{"-|JOAO PRADO|10,00|500|-|caixa|41"};
        // A customer chosen through the search fills COD_EMIT with 1 and the name with MARIA
        // SILVA; the value 1.250,50 is stored as typed.
        QTest::newRow("issuer from the customers")
            << true << "1.250,50"
            << "870"
            << "Cadastro efetuado com sucesso!"
            << "Informação" << QStringList{before[0], "1|MARIA SILVA|1.250,50|870|20/04/2026|caixa|41"};
        // The typed "pedro alves" is stored upper-cased, and "80" becomes 80,00.
        QTest::newRow("issuer typed") << false << "80"
                                      << "871"
                                      << "Cadastro efetuado com sucesso!"
                                      << "Informação"
                                      << QStringList{before[0], "-|PEDRO ALVES|80,00|871|20/04/2026|caixa|41"};
        // A zero value or number is refused as missing with caption "Atenção", writing nothing;
        // only this caption is checked to return focus to the issuer name.
        QTest::newRow("value zero") << false << "0,00"
                                    << "872"
                                    << "Campos em destaque obrigatórios!"
                                    << "Atenção" << before;
        QTest::newRow("number zero") << false << "80"
                                     << "0"
                                     << "Campos em destaque obrigatórios!"
                                     << "Atenção" << before;
        // Number 500 already belongs to the first row, so it is refused with caption "Erro".
        QTest::newRow("number registered") << false << "80"
                                           << "500"
                                           << "Nº de cheque já cadastrado!!!"
                                           << "Erro" << before;
    }
    void registrySaves()
    {
        QFETCH(bool, fromCustomers);
        QFETCH(QString, value);
        QFETCH(QString, number);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        QFETCH(QStringList, rows);
        ChequeShop shop;
        shop.registry.add(cheque(500, "JOAO PRADO", "10,00"));
        // Clears the date the helper gave cheque 500 (01/03/2026), so that row reads "-" in every
        // expected list.
        shop.server.execute(QStringLiteral("update CHQCLI set DT_PARA_DEP = null"));
        const auto s = shop.registryScreen();
        // Inserting starts a new row: focus goes to the issuer name and btProximo is disabled
        // while editing.
        click(s.get(), "btInserir");
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(s.get(), "edNM_EMIT"));
        QVERIFY(!child<QPushButton>(s.get(), "btProximo")->isEnabled());
        if (fromCustomers) {
            // The answered search returns key 1 for CLIENTE; the screen must ask with caller tag
            // "CadCHQCLI" and put that key in edCOD_EMIT.
            shop.searches.keys.insert(QStringLiteral("CLIENTE"), 1);
            click(s.get(), "btLocCliente");
            QCOMPARE(shop.searches.asked.last().callerTag, QStringLiteral("CadCHQCLI"));
            QCOMPARE(text(s.get(), "edCOD_EMIT"), QStringLiteral("1"));
        } else {
            typeInto(s.get(), "edNM_EMIT", QStringLiteral("pedro alves"));
        }
        typeInto(s.get(), "edVL_CHQ", value);
        typeInto(s.get(), "edNR_CHEQUE", number);
        typeInto(s.get(), "edNM_BANCO", QStringLiteral("BANCO DO POVO"));
        typeInto(s.get(), "edAGENCIA", QStringLiteral("0123"));
        typeInto(s.get(), "edNR_CONTA", QStringLiteral("45678-9"));
        typeInto(s.get(), "edDT_PARA_DEP", QStringLiteral("20/04/2026"));
        click(s.get(), "btSalvar");
        // Each save shows exactly one message, success and refusal alike.
        QCOMPARE(shop.texts(), QStringList{message});
        QCOMPARE(shop.messages.shown().last().caption, caption);
        QCOMPARE(shop.rows("COD_EMIT, NM_EMIT, VL_CHQ, NR_CHEQUE, DT_PARA_DEP, USUARIO, NRAFCAIXA"), rows);
        // Only the "Informação" caption marks a save; then the row leaves edit, so Salvar is
        // disabled and Proximo enabled, while a refusal keeps the opposite.
        const bool saved = caption == QStringLiteral("Informação");
        QCOMPARE(child<QPushButton>(s.get(), "btSalvar")->isEnabled(), !saved);
        QCOMPARE(child<QPushButton>(s.get(), "btProximo")->isEnabled(), saved);
        // Focus returns to the issuer name after a missing-field refusal; the duplicate-number
        // case does not check focus.
        if (caption == QStringLiteral("Atenção"))
            QCOMPARE(QApplication::focusWidget(), child<QWidget>(s.get(), "edNM_EMIT"));
    }

    // A settled cheque is shown but not changed, and its delete is refused
    // with the program's message; a held one is deleted once confirmed.
    void registryKeepsSettledCheques()
    {
        ChequeShop shop;
        // The settled cheque is added first, so the screen opens on it.
        const qint64 settled = shop.registry.add(cheque(500, "JOAO PRADO", "10,00"));
        shop.registry.add(cheque(501, "ANA LIMA", "20,00"));
        shop.settlement.settle({.cheques = {settled}});
        const auto s = shop.registryScreen();
        QCOMPARE(text(s.get(), "edSITUACAO_CHEQUE"), QStringLiteral("DEPOSITADO NO CAIXA"));
        // A settled cheque cannot be changed: Alterar is disabled while it is current.
        QVERIFY(!child<QPushButton>(s.get(), "btAlterar")->isEnabled());
        // Answers yes to the delete confirmation before the click that asks it.
        shop.messages.queueAnswer(true);
        click(s.get(), "btExcluir");
        // The confirmation is shown first, then the database's refusal for a related row; there
        // are exactly two messages and both cheques stay.
        QCOMPARE(shop.messages.shown().first().text, QStringLiteral("Confirma Exclusão?"));
        QCOMPARE(shop.messages.shown().last().caption, QStringLiteral("Erro: Operação não realizada!"));
        QCOMPARE(shop.messages.shown().last().text,
                 QStringLiteral("A EXCLUSÃO NÃO FOI REALIZADA PELO SEGUINTE MOTIVO:\rO registro selecionado está "
                                "relacionado a outros registros do banco de dados."));
        QCOMPARE(shop.messages.shown().size(), 2);
        QCOMPARE(shop.rows("NR_CHEQUE").size(), 2);

        // The next row is the held cheque 501, which may be changed; once its deletion is
        // confirmed, only 500 remains.
        click(s.get(), "btProximo");
        QVERIFY(child<QPushButton>(s.get(), "btAlterar")->isEnabled());
        shop.messages.queueAnswer(true);
        click(s.get(), "btExcluir");
        QCOMPARE(shop.rows("NR_CHEQUE"), QStringList{"500"});
    }

    // The first option finds the values that begin with the text, the
    // second those holding it, the third the whole value; a quote is a
    // character like any other; the dates find a range.
    void searches_data()
    {
        // Index into cbLocalizarPor; 11 and above are the deposit-date columns, which search a
        // range instead of a text.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found"); // NM_EMIT, in the column's order
        // With SIL, option 0 finds only SILVA, option 1 also DA SILVA, which sorts first, and
        // option 2 needs the whole value SILVA.
        QTest::newRow("name beginning with SIL") << 1 << 0 << "SIL" << QStringList{"SILVA"};
        QTest::newRow("name holding SIL") << 1 << 1 << "SIL" << QStringList{"DA SILVA", "SILVA"};
        QTest::newRow("name equal to SILVA") << 1 << 2 << "SILVA" << QStringList{"SILVA"};
        // "D'A" matches D'AVILA as plain text, and the search shows no message for it.
        QTest::newRow("a quote in the name") << 1 << 0 << "D'A" << QStringList{"D'AVILA"};
        // The range 10/03 to 21/03/2026 holds cheque 512 (13/03) and 520 (21/03) but not 505
        // (06/03), so the end date is included.
        QTest::newRow("deposit dates") << 11 << 0 << "" << QStringList{"SILVA", "D'AVILA"};
    }
    void searches()
    {
        QFETCH(int, column);
        QFETCH(int, option);
        QFETCH(QString, value);
        QFETCH(QStringList, found);
        ChequeShop shop;
        shop.registry.add(cheque(512, "SILVA", "10,00"));
        shop.registry.add(cheque(505, "DA SILVA", "20,00"));
        shop.registry.add(cheque(520, "D'AVILA", "30,00"));
        const auto s = shop.searchScreen(QStringLiteral("CadCHQCLI"));
        QCOMPARE(child<QComboBox>(s.get(), "cbOpcaoFiltro")->itemText(0), QStringLiteral("0 - Que Contém"));
        child<QComboBox>(s.get(), "cbLocalizarPor")->setCurrentIndex(column);
        // For a date column the value edit is hidden and the option combo disabled; the dates are
        // typed instead.
        const bool dates = column >= 11;
        QCOMPARE(child<QLineEdit>(s.get(), "edValor")->isVisible(), !dates);
        QCOMPARE(child<QComboBox>(s.get(), "cbOpcaoFiltro")->isEnabled(), !dates);
        if (dates) {
            typeInto(s.get(), "edDataInicial", QStringLiteral("10/03/2026"));
            typeInto(s.get(), "edDataFinal", QStringLiteral("21/03/2026"));
        } else {
            child<QComboBox>(s.get(), "cbOpcaoFiltro")->setCurrentIndex(option);
            typeInto(s.get(), "edValor", value);
        }
        click(s.get(), "btLocalizar");
        // A search that works shows no message at all.
        QCOMPARE(shop.texts(), QStringList{});
        QStringList names;
        for (int r = 0; r < s->dataset().recordCount(); ++r)
            names << s->dataset().valueAt(r, QStringLiteral("NM_EMIT")).toString();
        QCOMPARE(names, found);
        // The count label gives the number of rows found, e.g. "2 registro(s) localizado(s)." for
        // the holding search.
        QCOMPARE(child<QLabel>(s.get(), "lblRegistros")->text(),
                 QStringLiteral("%1 registro(s) localizado(s).").arg(found.size()));
    }

    // "Imprimir" of the menu's report lays out ppRCHQCLI over the rows shown.
    void printsTheReport()
    {
        ChequeShop shop;
        shop.registry.add(cheque(512, "SILVA", "10,00"));
        shop.registry.add(cheque(505, "DA SILVA", "1.020,00"));
        // Opened by the report caller, the screen hides btSelecionar and prints the rows it shows.
        const auto s = shop.searchScreen(QStringLiteral("RelatCHQCLI"));
        QVERIFY(!child<QPushButton>(s.get(), "btSelecionar")->isVisible());
        click(s.get(), "btImprimir");
        // One document is laid out; the probes read its first page: 2 cheques totalling 10,00 +
        // 1.020,00 = 1.030,00.
        QCOMPARE(shop.printed.size(), 1);
        const reports::LaidOutPage& page = shop.printed[0].pages[0];
        QVERIFY(reports::probe::findText(page, QStringLiteral("RELATÓRIO DE CHEQUES RECEBIDOS")));
        QCOMPARE(reports::probe::valueAfter(page, QStringLiteral("Nº DE CHEQUES:")), QStringLiteral("2"));
        QCOMPARE(reports::probe::valueAfter(page, QStringLiteral("VALOR TOTAL DOS CHEQUES:")),
                 QStringLiteral("1.030,00"));
    }

    // "Dar baixa" settles the current cheque into the till, says so twice and
    // moves on; the same cheque again is refused.
    void settlesIntoTheTill()
    {
        ChequeShop shop;
        shop.registry.add(cheque(500, "JOAO PRADO", "10,00"));
        shop.registry.add(cheque(501, "ANA LIMA", "20,00"));
        const auto s = shop.settlementScreen();
        // The screen starts on settlement into the till with the account list disabled, showing
        // the first cheque, 500.
        QVERIFY(child<QRadioButton>(s.get(), "rbNoCaixa")->isChecked());
        QVERIFY(!s->accountList()->isEnabled());
        QCOMPARE(child<QLabel>(s.get(), "lblNM_EMIT")->text(), QStringLiteral("JOAO PRADO"));
        click(s.get(), "btDarBaixa");
        // Two messages per settlement, and only the current cheque is settled; the till entry
        // carries the cheque number, 500, as its document.
        QCOMPARE(shop.texts(), (QStringList{"Baixa efetuada com sucesso!", "Operação realizada com sucesso!"}));
        QCOMPARE(shop.rows("NR_CHEQUE, SITUACAO_CHEQUE"), (QStringList{"500|DEPOSITADO NO CAIXA", "501|-"}));
        QCOMPARE(shop.table(shop.server, QStringLiteral("select DESCRLANC, VLLANC, NRDOC from CAIXA")),
                 QStringList{"BAIXA DE CHEQUE RECEBIDO|10,00|500"});
        // After settling, the screen moves on to the next cheque.
        QCOMPARE(child<QLabel>(s.get(), "lblNM_EMIT")->text(), QStringLiteral("ANA LIMA"));

        // Clears the messages so the second attempt's are compared alone.
        shop.messages.clear();
        click(s.get(), "btPrimeiro");
        QCOMPARE(child<QLabel>(s.get(), "lblSITUACAO_CHEQUE")->text(), QStringLiteral("DEPOSITADO NO CAIXA"));
        click(s.get(), "btDarBaixa");
        // Settling the already settled cheque 500 again is refused and adds no till entry.
        QCOMPARE(shop.texts(), QStringList{"Baixa já realizada!"});
        QCOMPARE(shop.server.queryValue(QStringLiteral("select count(*) from CAIXA")).toInt(), 1);
    }

    // "Em Conta Bancária" opens the account list on its first account; the
    // cheques selected go to the account chosen, all at once.
    void settlesSelectedChequesToTheBank()
    {
        ChequeShop shop;
        const QList<qint64> codes{shop.registry.add(cheque(500, "JOAO PRADO", "10,00")),
                                  shop.registry.add(cheque(501, "ANA LIMA", "20,00")),
                                  shop.registry.add(cheque(502, "RUI COSTA", "40,00"))};
        const auto s = shop.settlementScreen();
        // Choosing the bank enables the account list, focuses it and selects its first account,
        // shown as account-bank.
        child<QRadioButton>(s.get(), "rbEmConta")->click();
        QVERIFY(s->accountList()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), s->accountList());
        QCOMPARE(s->accountList()->currentText(), QStringLiteral("1234-5-BANCO CENTRAL"));
        // Index 1 is the account 9999-0 added by the shop.
        s->accountList()->setCurrentIndex(1);
        // Selects rows 0 and 2, cheques 500 and 502; 501 stays held.
        for (int row : {0, 2})
            s->grid()->selectionModel()->select(s->grid()->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        click(s.get(), "btDarBaixa");
        QCOMPARE(shop.texts(), (QStringList{"Baixa efetuada com sucesso!", "Operação realizada com sucesso!"}));
        QCOMPARE(shop.rows("NR_CHEQUE, SITUACAO_CHEQUE"),
                 (QStringList{"500|DEPOSITADO EM CONTA", "501|-", "502|DEPOSITADO EM CONTA"}));
        // One bank entry per selected cheque on the chosen account; its document is the registry
        // code, not the cheque number that the till entry uses.
        QCOMPARE(
            shop.table(shop.server, QStringLiteral("select NR_DOC, VL_LANC, NR_CONTA from LANCCB order by ID_LANC")),
            (QStringList{QString::number(codes[0]) + "|10,00|9999-0", QString::number(codes[2]) + "|40,00|9999-0"}));
    }

    // "Localizar" shows the rows the search listed on the cheque chosen;
    // "Imprimir" prints them, and refuses when none is shown.
    void findsAndPrints()
    {
        ChequeShop shop;
        shop.registry.add(cheque(500, "JOAO PRADO", "10,00"));
        const qint64 ana = shop.registry.add(cheque(501, "ANA LIMA", "20,00"));
        const auto s = shop.settlementScreen();
        // The search result: a row query and a count query with ANA LIMA bound, and ANA LIMA's
        // code as the cheque to show.
        shop.found = finance::FoundCheques{{QStringLiteral("select * from CHQCLI where NM_EMIT = ? order by COD_CHQ"),
                                            QStringLiteral("select count(*) from CHQCLI where NM_EMIT = ?"),
                                            {QStringLiteral("ANA LIMA")},
                                            {}},
                                           ana};
        click(s.get(), "btLocalizar");
        // Only ANA LIMA's row is loaded and current; printing hands that one row to print.
        QCOMPARE(s->cheques().recordCount(), 1);
        QCOMPARE(child<QLabel>(s.get(), "lblNM_EMIT")->text(), QStringLiteral("ANA LIMA"));
        click(s.get(), "btImprimir");
        QCOMPARE(shop.printedRows, QList<int>{1});

        // A search that matches nothing and chooses no cheque.
        shop.found = finance::FoundCheques{{QStringLiteral("select * from CHQCLI where NM_EMIT = ? order by COD_CHQ"),
                                            {},
                                            {QStringLiteral("NINGUEM")},
                                            {}},
                                           QVariant()};
        click(s.get(), "btLocalizar");
        click(s.get(), "btImprimir");
        click(s.get(), "btDarBaixa");
        // Both print and settlement are refused with the same message, and print is not called
        // again.
        QCOMPARE(shop.texts(), (QStringList{"Nenhum registro selecionado!", "Nenhum registro selecionado!"}));
        QCOMPARE(shop.printedRows, QList<int>{1});
    }
};

QTEST_MAIN(TstChequeScreens)
#include "tst_cheque_screens.moc"
