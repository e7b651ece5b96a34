// The card-operator, bank-account and bank-entry registries and the
// bank-entry search, offscreen over a real server database.
#include "core/ptbr.h"
#include "data/data_module.h"
#include "data/values.h"
#include "finance/ui/tfcadcb.h"
#include "finance/ui/tfcadlanccb.h"
#include "finance/ui/tfcadopcartao.h"
#include "finance/ui/finance_table_searches.h"
#include "forms/screen_catalog.h"
#include "forms/testing/screen_probe.h"
#include "forms/testing/typing.h"
#include "platform/access_rights.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "reports/report_probe.h"
#include "support/scratch_database.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using forms::testing::typeText;
using platform::MessageIcon;

namespace {

using forms::testing::child;
using forms::testing::click;

// Parses pt-BR money text such as "150,25" and wraps it in a QVariant, so it compares directly
// with the money columns read back from the database.
QVariant money(const char* text) { return QVariant::fromValue(*core::ptbr::parseMoney(QString::fromUtf8(text))); }

// Editors are named "ed" followed by the column, so "NR_DIAS" finds "edNR_DIAS".
QLineEdit* edit(QWidget* screen, const char* column)
{
    return child<QLineEdit>(screen, (QByteArray("ed") + column).constData());
}

// The box is focused and fully selected first, so the typed text replaces what was there instead
// of being appended.
void typeInto(QWidget* screen, const char* column, const QString& text)
{
    QLineEdit* box = edit(screen, column);
    box->setFocus();
    box->selectAll();
    typeText(box, text);
}

// Waits until the window is active, so focus and key events reach it; if it never becomes active,
// the whole run stops.
void show(QWidget* screen)
{
    screen->show();
    if (!QTest::qWaitForWindowActive(screen))
        qFatal("screen not shown");
}

} // namespace

class TstFinanceScreens : public QObject {
    Q_OBJECT

private:
    // The file and data module are created in initTestCase and released in cleanupTestCase, with
    // the data module released before the file it uses.
    std::unique_ptr<ScratchDatabase> m_file;
    std::unique_ptr<data::DataModule> m_dm;
    platform::testing::RecordingMessageService m_messages;
    platform::testing::ScriptedRights m_rights;
    platform::Session m_session;
    // Declared after m_messages, so the message service it takes is already constructed.
    forms::ScreenCatalog m_screens{m_messages};
    // Names of the screens requested through m_screens, recorded by the opener registered in
    // initTestCase.
    QStringList m_opened;
    // Documents sent to the print output of the search screen.
    QList<reports::LaidOutDocument> m_printed;

    // Every screen shares the recording message service, the scripted rights and the session; the
    // fourth member is left null.
    forms::ScreenServices services() { return {m_messages, m_rights, m_session, nullptr}; }
    QVariant query(const QString& sql, const QVariantList& params = {})
    {
        return m_dm->connection().queryValue(sql, params);
    }
    // Account 901 is the one that init recreates before every test with a zero balance.
    QVariant balance() { return query(QStringLiteral("select SALDO from CB where ID_CONTA = 901")); }
    // Only the most recent message is compared: its icon, its caption and its text.
    void lastMessageIs(MessageIcon icon, const QString& caption, const QString& text)
    {
        QVERIFY(!m_messages.shown().isEmpty());
        QCOMPARE(m_messages.shown().last().icon, icon);
        QCOMPARE(m_messages.shown().last().caption, caption);
        QCOMPARE(m_messages.shown().last().text, text);
    }
    // Writes an entry for account 901 straight into LANCCB, without going through a screen. The
    // id, type, value and day are parameters, and the value is parsed as pt-BR money.
    void bookEntry(int id, const char* type, const char* value, const QDate& day)
    {
        m_dm->connection().execute(
            QStringLiteral(
                "insert into LANCCB (ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, DTCAD, HRCAD, USUARIO, NRAFCAIXA, "
                "ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA) values (?, ?, ?, 'TARIFA', ?, '10:00:00', 'adm', 3, 901, "
                "'BANCO UM', '12345-6', '0001')"),
            {id, QString::fromUtf8(type), money(value), day});
    }

private Q_SLOTS:
    // Connects once for the whole run. The login "maria" is what saved entries record as USUARIO.
    // The TFCadCB opener only records the requested screen name, so no screen is built.
    void initTestCase()
    {
        m_file = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_file->params());
        m_session.setLogin(QStringLiteral("maria"));
        m_screens.add(QStringLiteral("TFCadCB"), [this](const forms::ScreenRequest& r) { m_opened << r.screen; });
    }

    // Runs before every test. It empties the three tables in this order and recreates account 901
    // with balance 0, so each test starts from the same state. It also clears recorded messages,
    // opened screens and printouts, and restores default rights, under which deletion is allowed.
    void init()
    {
        for (const char* table : {"LANCCB", "CB", "OPCARTAO"})
            m_dm->connection().execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        m_dm->connection().execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) "
                                                  "values (901, 'BANCO UM', '12345-6', '0001', 0)"));
        m_messages.clear();
        m_rights = platform::testing::ScriptedRights();
        m_opened.clear();
        m_printed.clear();
    }

    void cleanupTestCase()
    {
        m_dm.reset();
        m_file.reset();
    }

    // The operator's save, whatever was typed, in the order the checks run.
    void cardOperatorSave_data()
    {
        QTest::addColumn<QString>("type"); // the radio chosen, empty for none
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("message");
        // An empty QVariant here expects NR_DIAS to be stored as null.
        QTest::addColumn<QVariant>("storedDays");
        const QString saved = QStringLiteral("Cadastro efetuado com sucesso!");
        // The rows follow the order of the save checks: the card type first, then the fee, then
        // the payment days.
        QTest::newRow("no type") << ""
                                 << "3,49"
                                 << "30"
                                 << "Informe o tipo de cartão!" << QVariant();
        QTest::newRow("credit without fee") << "Crédito"
                                            << ""
                                            << "30"
                                            << "O campo \"Taxa(%)\" é obrigatório!" << QVariant();
        QTest::newRow("credit without days") << "Crédito"
                                             << "3,49"
                                             << ""
                                             << "Informe o prazo para pagamento!" << QVariant();
        QTest::newRow("credit") << "Crédito"
                                << "3,49"
                                << "30" << saved << QVariant(30);
        // A debit card saves without days, because the days field is disabled for it.
        QTest::newRow("debit without days") << "Débito"
                                            << "1,79"
                                            << "" << saved << QVariant();
    }
    void cardOperatorSave()
    {
        QFETCH(QString, type);
        QFETCH(QString, fee);
        QFETCH(QString, days);
        QFETCH(QString, message);
        QFETCH(QVariant, storedDays);
        finance::TFCadOpCartao screen(services(), m_dm->dataset(QStringLiteral("OPCARTAO")));
        show(&screen);
        click(&screen, "btInserir");
        // Inserting puts the focus on the brand name.
        QCOMPARE(QApplication::focusWidget(), edit(&screen, "NMBANDEIRA"));
        typeText(edit(&screen, "NMBANDEIRA"), QStringLiteral("VISTA"));
        // An empty type leaves both radio buttons unchecked.
        if (!type.isEmpty())
            (type == QStringLiteral("Crédito") ? screen.creditChoice() : screen.debitChoice())->click();
        // The days field is disabled only for a debit card; with credit or with no type chosen, it
        // stays enabled.
        QCOMPARE(edit(&screen, "NR_DIAS")->isEnabled(), type != QStringLiteral("Débito"));
        typeInto(&screen, "TX_ADM", fee);
        if (edit(&screen, "NR_DIAS")->isEnabled())
            typeInto(&screen, "NR_DIAS", days);
        click(&screen, "btSalvar");
        // A success message has the Information icon and the caption "Informação"; every other
        // message is a Warning captioned "Atenção".
        lastMessageIs(message == QStringLiteral("Cadastro efetuado com sucesso!") ? MessageIcon::Information
                                                                                  : MessageIcon::Warning,
                      message == QStringLiteral("Cadastro efetuado com sucesso!") ? QStringLiteral("Informação")
                                                                                  : QStringLiteral("Atenção"),
                      message);
        // The stored row is checked only on success; init emptied OPCARTAO, so that row is the
        // only one.
        if (message == QStringLiteral("Cadastro efetuado com sucesso!")) {
            QCOMPARE(query(QStringLiteral("select TPCARTAO from OPCARTAO")).toString(), type);
            QCOMPARE(query(QStringLiteral("select NR_DIAS from OPCARTAO")), storedDays);
        }
    }

    void switchingTypeEmptiesTheFeeAndZeroDaysAreAsked()
    {
        // A stored credit operator with a 30-day term, keyed through the OPCARTAO generator.
        m_dm->connection().execute(
            QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, DTCAD, HRCAD, TX_ADM, "
                           "NR_DIAS, TPCARTAO) values (gen_id(OPCARTAO, 1), 'VISTA', "
                           "'2024-05-01', '08:00:00', 3.49, 30, 'Crédito')"));
        finance::TFCadOpCartao screen(services(), m_dm->dataset(QStringLiteral("OPCARTAO")));
        show(&screen);
        // Loading that record checks the credit radio button.
        QVERIFY(screen.creditChoice()->isChecked());
        click(&screen, "btAlterar");
        // Switching to debit clears the fee and disables the days field, so the save stops at the
        // required-fee warning.
        screen.debitChoice()->click();
        QCOMPARE(edit(&screen, "TX_ADM")->text(), QString());
        QVERIFY(!edit(&screen, "NR_DIAS")->isEnabled());
        click(&screen, "btSalvar");
        lastMessageIs(MessageIcon::Warning, QStringLiteral("Atenção"),
                      QStringLiteral("O campo \"Taxa(%)\" é obrigatório!"));

        screen.creditChoice()->click();
        typeInto(&screen, "TX_ADM", QStringLiteral("2,99"));
        typeInto(&screen, "NR_DIAS", QStringLiteral("0"));
        // Messages are cleared and a yes answer is queued, so the single message counted next is
        // the question raised when the zero-day field loses focus.
        m_messages.clear();
        m_messages.queueAnswer(true);
        edit(&screen, "NMBANDEIRA")->setFocus();
        QCOMPARE(m_messages.shown().size(), 1);
        QVERIFY(m_messages.shown()[0].text.startsWith(QStringLiteral("Este prazo informado significa")));
        // With the question confirmed, the save stores 0 days and the 2,99 fee.
        click(&screen, "btSalvar");
        QCOMPARE(query(QStringLiteral("select NR_DIAS from OPCARTAO")).toInt(), 0);
        QCOMPARE(query(QStringLiteral("select TX_ADM from OPCARTAO")), money("2,99"));
    }

    void accountRegistry()
    {
        finance::TFCadCB screen(services(), m_dm->dataset(QStringLiteral("CB")));
        show(&screen);
        click(&screen, "btInserir");
        typeText(edit(&screen, "NM_BANCO"), QStringLiteral("BANCO DOIS"));
        // With only the bank name typed, the save warns about the highlighted fields and the focus
        // ends on NM_BANCO.
        click(&screen, "btSalvar");
        lastMessageIs(MessageIcon::Warning, QStringLiteral("Atenção"),
                      QStringLiteral("Os campos em destaque são obrigatórios!"));
        QCOMPARE(QApplication::focusWidget(), edit(&screen, "NM_BANCO"));
        typeInto(&screen, "AGENCIA", QStringLiteral("0002"));
        // "12345-6" is already used by account 901 from init, so the save fails with a
        // duplicate-number error.
        typeInto(&screen, "NR_CONTA", QStringLiteral("12345-6"));
        click(&screen, "btSalvar");
        lastMessageIs(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Nº de conta já cadastrado!!!"));
        typeInto(&screen, "NR_CONTA", QStringLiteral("777-1"));
        click(&screen, "btSalvar");
        // The success text is followed by CR LF and a dashed line, and a new account starts with a
        // balance of 0,00.
        QVERIFY(m_messages.shown().last().text.startsWith(QStringLiteral("Cadastro efetuado com sucesso!\r\n-----")));
        QCOMPARE(query(QStringLiteral("select SALDO from CB where NR_CONTA = '777-1'")), money("0,00"));

        // The queued "no" declines the deletion; the test checks the question text and that Yes is
        // its default button.
        m_messages.queueAnswer(false);
        click(&screen, "btExcluir");
        QCOMPARE(m_messages.shown().last().text, QStringLiteral("Confirma exclusão?"));
        QCOMPARE(m_messages.shown().last().questionDefault, std::optional(platform::DefaultButton::Yes));
    }

    void entryRegistryBooksThroughTheBalance()
    {
        // The entry screen also takes the screen catalog, which it uses to open other screens.
        finance::TFCadLancCB screen(services(), m_dm->dataset(QStringLiteral("LANCCB")), m_screens);
        show(&screen);
        click(&screen, "btInserir");
        // Focusing the type combo puts a hint in the status label.
        child<QComboBox>(&screen, "cbTP_LANC")->setFocus();
        QCOMPARE(child<QLabel>(&screen, "stbDica")->text(),
                 QStringLiteral("Selecione: 'Entrada'=> Para depósito/recebimento (Receita); 'Saída'=> Para "
                                "pagamento/retirada (Despesa)"));
        child<QComboBox>(&screen, "cbTP_LANC")->setCurrentText(QStringLiteral("Saída"));
        auto* account = child<QComboBox>(&screen, "cbNR_CONTA");
        // Index -1 leaves no account chosen, so the save asks for the account number.
        account->setCurrentIndex(-1);
        click(&screen, "btSalvar");
        lastMessageIs(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("Informe o Número da Conta!"));
        account->setCurrentIndex(0);
        // Setting the index in code does not emit textActivated, so the signal is emitted by hand.
        // It fills the bank name and agency from account 901, the only account.
        Q_EMIT account->textActivated(account->currentText());
        QCOMPARE(edit(&screen, "NM_BANCO")->text(), QStringLiteral("BANCO UM"));
        QCOMPARE(edit(&screen, "AGENCIA")->text(), QStringLiteral("0001"));
        typeInto(&screen, "DESCR_LANC", QStringLiteral("CONTA DE ENERGIA"));
        click(&screen, "btSalvar");
        lastMessageIs(MessageIcon::Warning, QStringLiteral("Atenção"),
                      QStringLiteral("Informe o valor do lançamento!"));
        // Once a value is given, the save succeeds: a Saída of 150,25 takes the balance from 0,00
        // to -150,25.
        typeInto(&screen, "VL_LANC", QStringLiteral("150,25"));
        click(&screen, "btSalvar");
        lastMessageIs(MessageIcon::Information, QStringLiteral("Informação"),
                      QStringLiteral("Cadastro efetuado com sucesso!"));
        QCOMPARE(balance(), money("-150,25"));
        // The entry records the session login, not the "adm" used elsewhere.
        QCOMPARE(query(QStringLiteral("select USUARIO from LANCCB")).toString(), QStringLiteral("maria"));

        // Changing the type to Entrada undoes the old effect and applies the new one: -150,25 +
        // 150,25 + 150,25 = 150,25.
        click(&screen, "btAlterar");
        child<QComboBox>(&screen, "cbTP_LANC")->setCurrentText(QStringLiteral("Entrada"));
        click(&screen, "btSalvar");
        QCOMPARE(balance(), money("150,25"));

        // The insert right alone does not delete.
        m_rights.refuse(platform::RightKind::Delete);
        // A yes answer is queued, so it is the refused right alone that stops the deletion. The
        // warning is captioned "Balcora" with the access-denied text, and the entry stays.
        m_messages.queueAnswer(true);
        click(&screen, "btExcluir");
        lastMessageIs(MessageIcon::Warning, QStringLiteral("Balcora"), platform::accessDeniedText());
        QCOMPARE(query(QStringLiteral("select count(*) from LANCCB")).toInt(), 1);

        // With default rights restored, the confirmed deletion removes the entry and undoes its
        // Entrada, bringing the balance back to 0,00.
        m_rights = platform::testing::ScriptedRights();
        m_messages.queueAnswer(true);
        click(&screen, "btExcluir");
        QCOMPARE(m_messages.shown().last().text, QStringLiteral("Confirma Exclusão?"));
        QCOMPARE(query(QStringLiteral("select count(*) from LANCCB")).toInt(), 0);
        QCOMPARE(balance(), money("0,00"));
    }

    void plusOpensTheAccountRegistry()
    {
        finance::TFCadLancCB screen(services(), m_dm->dataset(QStringLiteral("LANCCB")), m_screens);
        show(&screen);
        click(&screen, "btInserir");
        // The plus button asks the catalog for "TFCadCB"; the test opener only records that name.
        QTest::mouseClick(screen.findChild<QWidget*>(QStringLiteral("btCadConta")), Qt::LeftButton);
        QCOMPARE(m_opened, QStringList{QStringLiteral("TFCadCB")});
    }

    void entrySearchByDateAndItsReport()
    {
        // Four entries: on the 10th an Entrada of 100,00; on the 12th two Saídas of 30,50 and
        // 9,50; on the 13th an Entrada of 5,00.
        bookEntry(1, "Entrada", "100,00", QDate(2024, 5, 10));
        bookEntry(2, "Saída", "30,50", QDate(2024, 5, 12));
        bookEntry(3, "Saída", "9,50", QDate(2024, 5, 12));
        bookEntry(4, "Entrada", "5,00", QDate(2024, 5, 13));
        // The second member receives each document the screen prints, and here it collects them in
        // m_printed.
        forms::SearchOutputs outputs{{}, [this](const reports::LaidOutDocument& d, QWidget*) { m_printed << d; }};
        // The search uses the first finance table search; QList::value yields a
        // default-constructed search if the list is empty.
        forms::TableSearchScreen screen(services(), m_dm->dataset(QStringLiteral("LANCCB")),
                                        finance::financeTableSearches().value(0), outputs);
        screen.setCaller(QStringLiteral("RelatLancCB"), QStringLiteral("RELATÓRIO DE LANÇAMENTO BANCÁRIO"), false,
                         true);
        show(&screen);
        // Under this caller the search button reads "Pesquisar".
        QCOMPARE(child<QPushButton>(&screen, "btLocalizar")->text(), QStringLiteral("Pesquisar"));
        // Index 10 is the search option used here with the date-range fields.
        child<QComboBox>(&screen, "cbLocalizarPor")->setCurrentIndex(10);
        // Both dates are cleared before typing, so an earlier range is never appended to.
        const auto between = [&](const char* from, const char* to) {
            child<QLineEdit>(&screen, "edDataInicial")->clear();
            child<QLineEdit>(&screen, "edDataFinal")->clear();
            typeText(child<QLineEdit>(&screen, "edDataInicial"), QString::fromLatin1(from));
            typeText(child<QLineEdit>(&screen, "edDataFinal"), QString::fromLatin1(to));
            click(&screen, "btLocalizar");
        };
        // No entry falls between the 1st and the 9th, so printing reports that nothing is selected
        // and sends no document.
        between("01/05/2024", "09/05/2024");
        click(&screen, "btImprimir");
        lastMessageIs(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Nenhum registro selecionado!!!"));
        QVERIFY(m_printed.isEmpty());

        // The range ending on the 12th includes both entries made that day but not the entry on
        // the 13th, giving 3 records.
        between("10/05/2024", "12/05/2024"); // the last day whole
        QCOMPARE(child<QLabel>(&screen, "lblRegistros")->text(), QStringLiteral("3 registro(s) localizado(s)."));
        click(&screen, "btImprimir");
        QCOMPARE(m_printed.size(), 1);
        // QList::value gives an empty page if the document has none.
        const reports::LaidOutPage& page = m_printed[0].pages.value(0);
        QVERIFY(reports::probe::findText(page, QStringLiteral("RELATÓRIO DE LANÇAMENTOS BANCÁRIOS")));
        // The totals are listed as a count, "/", and a sum: one Entrada of 100,00, and two Saídas
        // of 30,50 + 9,50 = 40,00.
        QCOMPARE(reports::probe::rightOf(page, QStringLiteral("Entradas/Depósitos:")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("/"), QStringLiteral("100,00")}));
        QCOMPARE(reports::probe::rightOf(page, QStringLiteral("Saídas/Retiradas:")),
                 (QStringList{QStringLiteral("2"), QStringLiteral("/"), QStringLiteral("40,00")}));
    }
};

QTEST_MAIN(TstFinanceScreens)
#include "tst_finance_screens.moc"
