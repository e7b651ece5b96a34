// The screens of the cash registers, the terminals and the shift opening,
// offscreen over a real server database: buttons clicked, boxes typed into,
// every message and question recorded with its exact text.
#include "cash/cash_register_registry.h"
#include "cash/cash_register_status.h"
#include "cash/shift_opening.h"
#include "cash/terminal_registry.h"
#include "cash/terminal_settings.h"
#include "cash/ui/tfabertcaixa.h"
#include "cash/ui/tfcadcaixas.h"
#include "cash/ui/tfcadnrmaq.h"
#include "cash/ui/tfdefcaixas.h"
#include "cash/ui/tfvincnrmaq.h"
#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "platform/access_rights.h"
#include "platform/ini_file.h"
#include "platform/install_root.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"
#include "users/group_access_rights.h"
#include "users/user_groups.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using platform::MessageIcon;
using platform::testing::ShownMessage;

namespace {

// The fixed clock given to the registries and the shift opening; its date is the one the opening
// screen shows as 14/05/2024.
const QDateTime Now(QDate(2024, 5, 14), QTime(8, 30, 15));

// Reads back what the terminal settings wrote to the configuration file under the test's install
// root.
QString iniValue(const platform::InstallRoot& root, const char* section, const char* key)
{
    return platform::IniFile(root.configZozIni()).readString(QString::fromLatin1(section), QString::fromLatin1(key));
}

} // namespace

class TstCashScreens : public QObject {
    Q_OBJECT

private:
    // The database files and modules live for the whole run; the directory, install root, session,
    // status and terminal settings are rebuilt by init for each test.
    std::unique_ptr<ScratchDatabase> m_serverFile;
    std::unique_ptr<ScratchDatabase> m_localFile;
    std::unique_ptr<data::DataModule> m_server;
    std::unique_ptr<data::DataModule> m_local;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<platform::InstallRoot> m_root;
    std::unique_ptr<platform::Session> m_session;
    std::unique_ptr<cash::CashRegisterStatus> m_status;
    std::unique_ptr<cash::TerminalSettings> m_terminal;
    platform::testing::RecordingMessageService m_messages;
    platform::testing::ScriptedRights m_rights;

    data::Connection& db() { return m_server->connection(); }
    // No search screens are passed, as none of these screens opens a search.
    forms::ScreenServices services() { return {m_messages, m_rights, *m_session}; }
    QStringList texts() const
    {
        QStringList all;
        for (const ShownMessage& m : m_messages.shown())
            all << m.text;
        return all;
    }
    // Waiting until exposed lets the clicks and key presses reach the window.
    void show(QDialog& screen)
    {
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
    }
    // Buttons are found by object name, so a renamed widget makes findChild return null.
    static void click(QWidget& screen, const char* button)
    {
        QTest::mouseClick(screen.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    // Selecting all first makes the keystrokes replace the box's text; an empty text types nothing
    // and leaves the box as it was.
    static void type(QWidget& screen, const char* box, const QString& text)
    {
        auto* edit = screen.findChild<QLineEdit*>(QLatin1String(box));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private Q_SLOTS:
    // The scratch databases are created a single time; init empties their tables instead of
    // recreating them. The local database is used only by the shift opening.
    void initTestCase()
    {
        m_serverFile = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server, QStringLiteral("server.fdb"));
        m_localFile = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Local, QStringLiteral("local.fdb"));
        m_server = std::make_unique<data::DataModule>(data::Role::Server);
        m_server->connect(m_serverFile->params());
        m_local = std::make_unique<data::DataModule>(data::Role::Local);
        m_local->connect(m_localFile->params());
    }

    void init()
    {
        // Empties every table the tests write, so rows of one test never reach the next.
        for (const char* table : {"AFCAIXA_TMP", "AFCAIXA_ULT", "CAIXA", "CADCAIXAS", "NRMAQ"})
            db().execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        // A fresh temporary directory gives each test a new install root and so a new
        // configuration file.
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = std::make_unique<platform::InstallRoot>(m_dir->path());
        m_session = std::make_unique<platform::Session>();
        m_session->setLogin(QStringLiteral("maria"));
        m_session->setUserGroup(users::Administrator);
        // The status and terminal settings hold references to the new session, so they are rebuilt
        // with it.
        m_status = std::make_unique<cash::CashRegisterStatus>(db(), *m_session);
        m_terminal = std::make_unique<cash::TerminalSettings>(*m_root, *m_session, *m_status);
        m_messages.clear();
    }

    // Every answer a test queues must be taken by a question, so an expected question that never
    // came fails the test.
    void cleanup() { QCOMPARE(m_messages.pendingAnswers(), 0); }

    // A new register and the answer to "make it this terminal's?".
    void savingANewCashRegister_data()
    {
        QTest::addColumn<bool>("define");
        QTest::newRow("made this terminal's") << true;
        QTest::newRow("left undefined") << false;
    }
    void savingANewCashRegister()
    {
        QFETCH(bool, define);
        // A closed shift of FRENTE exists before the register is created, so defining it gives a
        // state with a last closing.
        db().execute(QStringLiteral("insert into AFCAIXA_ULT (COD_AFCAIXA, NM_CAIXA, DT_FECH) values (4, 'FRENTE', ?)"),
                     {QDate(2024, 5, 9)});
        cash::CashRegisterRegistry registry(db(), m_rights);
        cash::TFCadCaixas screen(services(), m_server->dataset(QStringLiteral("CADCAIXAS")), registry, *m_terminal,
                                 *m_status);
        // Counts cashRegisterSaved, expected once per successful save.
        QSignalSpy saved(m_status.get(), &cash::CashRegisterStatus::cashRegisterSaved);
        show(screen);
        QCOMPARE(screen.windowTitle(), QStringLiteral("CADASTRO DE CAIXA"));
        QVERIFY(!screen.button(forms::RegisterScreen::Button::Change)->isEnabled()); // no rows yet

        // Saving a new row with no name is refused and the focus goes to the name editor.
        click(screen, "btInserir");
        click(screen, "btSalvar");
        QCOMPARE(texts(), QStringList{QStringLiteral("Identificação do Caixa não informada!")});
        QCOMPARE(QApplication::focusWidget(), screen.editorOf(QStringLiteral("NM_CAIXA")));

        m_messages.clear();
        type(screen, "edNM_CAIXA", QStringLiteral("FRENTE"));
        // The answer to the question that follows the success message.
        m_messages.queueAnswer(define);
        click(screen, "btSalvar");
        // Two messages in this order: the success information, then the question.
        QCOMPARE(m_messages.shown().size(), 2);
        QCOMPARE(m_messages.shown()[0].caption, QStringLiteral("Informação"));
        QCOMPARE(m_messages.shown()[0].text, QStringLiteral("Cadastro efetuado com sucesso!"));
        QCOMPARE(m_messages.shown()[1].caption, QStringLiteral("Definição do Caixa"));
        QCOMPARE(m_messages.shown()[1].text,
                 QStringLiteral("Deseja definir o caixa selecionado para esta máquina?\r\n"
                                "Todas as operações financeiras serão relacionadas ao\r\ncaixa selecionado."));
        QCOMPARE(saved.count(), 1);
        QVERIFY(screen.button(forms::RegisterScreen::Button::Change)->isEnabled());
        // The register becomes this terminal's only when the answer is yes; otherwise the session
        // name and the configuration entry stay empty.
        QCOMPARE(m_session->cashRegisterName(), define ? QStringLiteral("FRENTE") : QString());
        QCOMPARE(iniValue(*m_root, "TEXTO3", "CAPTION"), define ? QStringLiteral("FRENTE") : QString());
        // The state of the register just defined is read at once.
        QCOMPARE(m_status->state().lastClosing.has_value(), define);
    }

    void cashRegisterRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("name taken") << "CAIXA 02"
                                    << "Erro"
                                    << "Caixa já cadastrado!!!";
        QTest::newRow("name in use by shifts")
            << "OUTRO"
            << "Atenção"
            << "O caixa \"CAIXA 01\" possui turnos ou lançamentos registrados com esta identificação.\r\n"
               "A alteração os deixaria sem caixa e não foi realizada.";
    }
    void cashRegisterRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        QFETCH(QString, refusal);
        // Two registers exist; the test renames the first.
        db().execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, 'CAIXA 01')"));
        db().execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (2, 'CAIXA 02')"));
        // Only for the in-use row: a shift under CAIXA 01 makes renaming it refused.
        if (caption == QStringLiteral("Atenção"))
            db().execute(QStringLiteral("insert into AFCAIXA_ULT (COD_AFCAIXA, NM_CAIXA) values (4, 'CAIXA 01')"));
        cash::CashRegisterRegistry registry(db(), m_rights);
        cash::TFCadCaixas screen(services(), m_server->dataset(QStringLiteral("CADCAIXAS")), registry, *m_terminal,
                                 *m_status);
        show(screen);
        screen.dataset().locate(QStringLiteral("NRCAD"), 1);
        click(screen, "btAlterar");
        // CAIXA 02 collides with the second register; OUTRO is free but would leave the shift
        // without its register.
        type(screen, "edNM_CAIXA", typed);
        click(screen, "btSalvar");
        // Exactly one message: the refusal, with no success message after it.
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown()[0].caption, caption);
        QCOMPARE(m_messages.shown()[0].text, refusal);
        // The row stays in edit, to be corrected or cancelled.
        QVERIFY(screen.button(forms::RegisterScreen::Button::Save)->isEnabled());

        // Leaving with it unsaved asks, "Não" preselected.
        m_messages.queueAnswer(false);
        // Escape while the edit is unsaved asks before leaving; answering no keeps the screen
        // open.
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(screen.isVisible());
        QCOMPARE(m_messages.shown().constLast().text, QStringLiteral("Deseja sair sem salvar as alterações?"));
        QCOMPARE(m_messages.shown().constLast().questionDefault, platform::DefaultButton::No);
        // Cancelling drops the edit; the stored name is still CAIXA 01, so the refused save wrote
        // nothing.
        click(screen, "btCancelar");
        QCOMPARE(db().queryValue(QStringLiteral("select NM_CAIXA from CADCAIXAS where NRCAD = 1")).toString(),
                 QStringLiteral("CAIXA 01"));
    }

    void definingThisTerminalsCashRegister()
    {
        // The codes are given in the opposite order to the names.
        db().execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, 'CAIXA 02')"));
        db().execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (2, 'CAIXA 01')"));
        // CAIXA 02 has shift 31 open.
        db().execute(
            QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA, DT_ABERT) values (31, 'CAIXA 02', ?)"),
            {QDate(2024, 5, 14)});
        cash::TFDefCaixas screen(m_messages, cash::cashRegisterNames(db()), *m_terminal);
        show(screen);
        QCOMPARE(screen.names()->count(), 2);
        // Listed by name, so CAIXA 01 comes first though its code is 2.
        QCOMPARE(screen.names()->itemText(0), QStringLiteral("CAIXA 01"));

        // Confirming with nothing chosen is refused with an error and defines no register.
        click(screen, "btConfirmar");
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown()[0].icon, MessageIcon::Error);
        QCOMPARE(m_messages.shown()[0].caption, QStringLiteral("Balcora"));
        QCOMPARE(m_messages.shown()[0].text, QStringLiteral("Nenhum caixa selecionado."));
        QCOMPARE(m_session->cashRegisterName(), QString());

        // Index 1 is CAIXA 02.
        screen.names()->setCurrentIndex(1);
        click(screen, "btConfirmar");
        QCOMPARE(m_messages.shown().constLast().icon, MessageIcon::Information);
        QCOMPARE(m_messages.shown().constLast().text, QStringLiteral("Caixa definido com sucesso!"));
        QCOMPARE(m_session->cashRegisterName(), QStringLiteral("CAIXA 02"));
        QCOMPARE(iniValue(*m_root, "TEXTO3", "CAPTION"), QStringLiteral("CAIXA 02"));
        // Defining the register reads its state at once and finds the open shift 31.
        QCOMPARE(m_status->currentShift(), 31);
    }

    void registeringTerminalNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Zero counts as no number, the same as an empty box.
        QTest::newRow("zero") << "0"
                              << "Informe o número do terminal!";
        QTest::newRow("empty") << ""
                               << "Informe o número do terminal!";
        QTest::newRow("taken") << "1"
                               << "Máquina já cadastrada!!!";
        QTest::newRow("new") << "3"
                             << "Cadastro efetuado com sucesso!";
    }
    void registeringTerminalNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // Number 1 is registered before the screen opens, so typing 1 collides with it.
        cash::TerminalRegistry registry(db(), *m_session, [] { return Now; });
        registry.add(1);
        cash::TFCadNrMAQ screen(services(), m_server->dataset(QStringLiteral("NRMAQ")), registry);
        show(screen);
        QCOMPARE(screen.windowTitle(), QStringLiteral("CADASTRO DE TERMINAIS"));
        click(screen, "btInserir");
        type(screen, "edNRMAQ", typed);
        click(screen, "btSalvar");
        QCOMPARE(texts(), QStringList{message});
        // Only the new number adds a row to the one already there.
        QCOMPARE(db().queryValue(QStringLiteral("select count(*) from NRMAQ")).toInt(),
                 typed == QLatin1String("3") ? 2 : 1);
        // Only the missing-number refusals move the focus back to the number.
        if (message.startsWith(QLatin1String("Informe")))
            QCOMPARE(QApplication::focusWidget(), screen.editorOf(QStringLiteral("NRMAQ")));
    }

    void bindingThisComputer()
    {
        cash::TerminalRegistry registry(db(), *m_session, [] { return Now; });
        platform::testing::RecordingMessageService unused;
        // The catalog gets its own message service, kept apart from m_messages, whose messages the
        // test counts.
        forms::ScreenCatalog screens(unused);
        QStringList opened;
        // The help screen is recorded as its title and document.
        screens.add(QStringLiteral("TFTips"),
                    [&](const forms::ScreenRequest& r) { opened << r.title + QLatin1Char(' ') + r.document; });
        // Opening the terminal register through the catalog registers number 7, as a user saving
        // it there would.
        screens.add(QStringLiteral("TFCadNrMAQ"), [&](const forms::ScreenRequest&) {
            opened << QStringLiteral("TFCadNrMAQ");
            registry.add(7);
        });
        // Builds the binding screen with a computer-name reader that answers frente-1 with error
        // code 0.
        const auto screen = [&] {
            return std::make_unique<cash::TFVincNrMAQ>(m_messages, m_server->dataset(QStringLiteral("NRMAQ")), registry,
                                                       *m_terminal, screens, QStringLiteral("/ajuda/terminal.html"),
                                                       [] {
                                                           return platform::ComputerName{QStringLiteral("frente-1"), 0};
                                                       });
        };

        // No terminal numbers yet.
        auto binding = screen();
        show(*binding);
        QCOMPARE(binding->windowTitle(), QStringLiteral("VINCULAÇÃO DE TERMINAIS"));
        QCOMPARE(binding->computerName()->text(), QStringLiteral("frente-1"));
        // With no numbers listed, binding is refused.
        click(*binding, "btVincular");
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown()[0].icon, MessageIcon::Error);
        QCOMPARE(m_messages.shown()[0].caption, QStringLiteral("Balcora"));
        QCOMPARE(m_messages.shown()[0].text, QStringLiteral("Selecione o número da máquina!"));

        click(*binding, "btCadastrar");
        click(*binding, "btAjuda");
        // btCadastrar opened the terminal register; btAjuda opened the help with that register's
        // title and the help path given to the screen.
        QCOMPARE(opened, (QStringList{QStringLiteral("TFCadNrMAQ"),
                                      QStringLiteral("CADASTRO DE TERMINAIS /ajuda/terminal.html")}));
        // The grid is read again after the register screen returns, so it lists number 7.
        QCOMPARE(binding->grid()->model()->rowCount(), 1); // the number just registered is listed

        m_messages.clear();
        click(*binding, "btVincular");
        QCOMPARE(texts(), QStringList{QStringLiteral("Máquina vinculada com sucesso!")});
        // Binding stores the number in the session and both the number and the computer name in
        // the configuration file.
        QCOMPARE(m_session->machineNumber(), QStringLiteral("7"));
        QCOMPARE(iniValue(*m_root, "MAQUINA", "NRMAQUINA"), QStringLiteral("7"));
        QCOMPARE(iniValue(*m_root, "MAQUINA", "NMMAQUINA"), QStringLiteral("frente-1"));
        // Column 1 of the grid now shows this computer's name beside the number.
        QCOMPARE(binding->grid()->model()->index(0, 1).data().toString(), QStringLiteral("frente-1"));
    }

    // A number bound to another computer is taken over only when the user agrees.
    void takingOverABoundNumber_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("agreed") << true;
        QTest::newRow("refused") << false;
    }
    void takingOverABoundNumber()
    {
        QFETCH(bool, agree);
        cash::TerminalRegistry registry(db(), *m_session, [] { return Now; });
        // Number 2 starts bound to BALCAO.
        registry.add(2);
        db().execute(QStringLiteral("update NRMAQ set NMMAQ = 'BALCAO'"));
        forms::ScreenCatalog screens(m_messages);
        cash::TFVincNrMAQ binding(m_messages, m_server->dataset(QStringLiteral("NRMAQ")), registry, *m_terminal,
                                  screens, QString(), [] {
                                      return platform::ComputerName{QStringLiteral("frente-1"), 0};
                                  });
        show(binding);
        m_messages.queueAnswer(agree);
        click(binding, "btVincular");
        // The question names the number and its current computer, with No as the default.
        QCOMPARE(m_messages.shown()[0].text, cash::takeOverQuestion(2, QStringLiteral("BALCAO")));
        QCOMPARE(m_messages.shown()[0].questionDefault, platform::DefaultButton::No);
        // Only agreement binds: the session gets 2 and the row the new computer name; a refusal
        // leaves both as they were.
        QCOMPARE(m_session->machineNumber(), agree ? QStringLiteral("2") : QString());
        QCOMPARE(db().queryValue(QStringLiteral("select NMMAQ from NRMAQ")).toString(),
                 agree ? QStringLiteral("frente-1") : QStringLiteral("BALCAO"));
    }

    // The server keeps an unfinished sale's stock under the terminal number.
    void noBindingWhileASaleIsUnfinished()
    {
        cash::TerminalRegistry registry(db(), *m_session, [] { return Now; });
        registry.add(4);
        forms::ScreenCatalog screens(m_messages);
        cash::TFVincNrMAQ binding(m_messages, m_server->dataset(QStringLiteral("NRMAQ")), registry, *m_terminal,
                                  screens, QString(), [] {
                                      return platform::ComputerName{QStringLiteral("frente-1"), 0};
                                  });
        show(binding);
        // An NRVENDA entry in this file marks a sale not yet finished on this terminal.
        QFile sale(m_root->nrVendaIni());
        QVERIFY(sale.open(QIODevice::WriteOnly));
        sale.write("[VENDA]\r\nNRVENDA=4001\r\n");
        sale.close();
        click(binding, "btVincular");
        // Removed right after the click, before any check can end the test.
        QFile::remove(m_root->nrVendaIni());
        QCOMPARE(texts(), QStringList{QStringLiteral(
                              "Há uma venda não finalizada neste terminal.\r\n"
                              "Finalize ou cancele a venda antes de vincular a máquina a outro número.")});
        QCOMPARE(m_session->machineNumber(), QString());
        // NMMAQ stays null: number 4 was not bound.
        QVERIFY(db().queryValue(QStringLiteral("select NMMAQ from NRMAQ")).isNull());
    }

    // A cashier looks at the terminal numbers and their binding but changes
    // neither: refused before any question, nothing written.
    void aCashierOnlyLooksAtTerminals()
    {
        cash::TerminalRegistry registry(db(), *m_session, [] { return Now; });
        registry.add(2);
        db().execute(QStringLiteral("update NRMAQ set NMMAQ = 'BALCAO'"));
        // Switched to an ordinary user before the screens are built.
        m_session->setUserGroup(users::User);
        // These rights come from the session's group instead of the scripted rights, so the
        // refusals follow the group.
        users::AdministrationRights administration(*m_session);
        cash::TFCadNrMAQ numbers({m_messages, administration, *m_session}, m_server->dataset(QStringLiteral("NRMAQ")),
                                 registry);
        show(numbers);
        click(numbers, "btInserir");
        click(numbers, "btAlterar");
        // Inserting and changing are each refused with the access text, before any editing starts.
        QCOMPARE(texts(), (QStringList{platform::accessDeniedText(), platform::accessDeniedText()}));
        numbers.close();

        m_messages.clear();
        forms::ScreenCatalog screens(m_messages);
        cash::TFVincNrMAQ binding(m_messages, m_server->dataset(QStringLiteral("NRMAQ")), registry, *m_terminal,
                                  screens, QString(), [] {
                                      return platform::ComputerName{QStringLiteral("frente-1"), 0};
                                  });
        show(binding);
        // The listing is still shown to the cashier.
        QCOMPARE(binding.grid()->model()->rowCount(), 1);
        click(binding, "btVincular");
        QCOMPARE(texts(), QStringList{platform::accessDeniedText()});
        QCOMPARE(m_session->machineNumber(), QString());
        // Number and computer name are unchanged.
        QCOMPARE(db().queryValue(QStringLiteral("select NRMAQ || ' ' || NMMAQ from NRMAQ")).toString(),
                 QStringLiteral("2 BALCAO"));
    }

    void computerNameUnreadable()
    {
        cash::TerminalRegistry registry(db(), *m_session);
        forms::ScreenCatalog screens(m_messages);
        cash::TFVincNrMAQ binding(m_messages, m_server->dataset(QStringLiteral("NRMAQ")), registry, *m_terminal,
                                  screens, QString(), [] {
                                      // The reader answers no name and error code 36.
                                      return platform::ComputerName{QString(), 36};
                                  });
        show(binding);
        // The error is reported as soon as the screen is shown, with the code in its text, and the
        // name box stays empty.
        QCOMPARE(texts(), QStringList{QStringLiteral("Ocorreu o erro 36 ao procurar o nome do computador.")});
        QCOMPARE(binding.computerName()->text(), QString());
    }

    void openingAShift_data()
    {
        QTest::addColumn<QString>("typed");     // into the balance; empty: the preset kept
        QTest::addColumn<QString>("confirmed"); // empty: refused
        QTest::newRow("preset kept") << ""
                                     << "150,00";
        // Typing 0 over the preset opens the shift with 0,00.
        QTest::newRow("changed to zero") << "0"
                                         << "0,00";
        QTest::newRow("not a number") << "12,3,4"
                                      << "";
        // 1,005 has three decimals and is refused like a malformed number.
        QTest::newRow("three decimals") << "1,005"
                                        << "";
    }
    void openingAShift()
    {
        QFETCH(QString, typed);
        QFETCH(QString, confirmed);
        db().execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, 'CAIXA 01')"));
        // CAIXA 01 last closed on 13/05 with 150, which the screen offers as the opening balance.
        db().execute(
            QStringLiteral(
                "insert into AFCAIXA_ULT (COD_AFCAIXA, NM_CAIXA, DT_FECH, VL_FECH) values (4, 'CAIXA 01', ?, 150)"),
            {QDate(2024, 5, 13)});
        // The opening takes the register and the machine number from the session.
        m_session->setCashRegisterName(QStringLiteral("CAIXA 01"));
        m_session->setMachineNumber(QStringLiteral("1"));
        // The opening uses both the server and the local connection and dates the shift by the
        // fixed clock.
        cash::ShiftOpening opening(db(), m_local->connection(), *m_session, m_rights, *m_status, [] { return Now; });
        // Checked before the screen opens: with no shift open the opening is allowed.
        QCOMPARE(opening.check(), cash::OpeningCheck::Allowed);
        QList<qint64> reported;
        // The callback records each shift number the screen reports.
        cash::TFAbertCaixa screen(m_messages, opening, [&](const cash::OpenShift& shift) { reported << shift.number; });
        show(screen);
        QCOMPARE(screen.windowTitle(), QStringLiteral("Balcora"));
        QCOMPARE(screen.openingDate()->text(), QStringLiteral("14/05/2024"));
        // The time box starts empty.
        QCOMPARE(screen.openingTime()->text(), QString());
        QCOMPARE(screen.lastClosing()->text(), QStringLiteral("150,00"));
        QCOMPARE(screen.balance()->text(), QStringLiteral("150,00"));
        // The focus starts on the balance so the user can change it at once.
        QCOMPARE(QApplication::focusWidget(), screen.balance());

        if (!typed.isEmpty())
            type(screen, "ceVlAbert", typed);
        click(screen, "btConfirmar");
        // A refused balance keeps the screen open and opens no shift.
        if (confirmed.isEmpty()) {
            QCOMPARE(texts(), QStringList{QStringLiteral("O valor do campo \"Saldo Inicial do Caixa\" não é válido!")});
            QVERIFY(screen.isVisible());
            QVERIFY(!m_status->shiftOpen());
            return;
        }
        QVERIFY(m_status->shiftOpen());
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown()[0].caption, QStringLiteral("Informação"));
        // The message is built from the new shift and ends with the confirmed amount, so a typed 0
        // shows as R$ 0,00.
        QCOMPARE(m_messages.shown()[0].text, cash::openingMessage(*m_status->state().openShift));
        QVERIFY(m_messages.shown()[0].text.endsWith(QStringLiteral("R$ ") + confirmed));
        // The callback ran once, with the number of the shift now open.
        QCOMPARE(reported, QList<qint64>{m_status->currentShift()});
        QCOMPARE(screen.result(), int(QDialog::Accepted));
    }

    void cancellingOpensNoShift()
    {
        // No closed shift exists, so the balance starts at 0,00.
        db().execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, 'CAIXA 01')"));
        m_session->setCashRegisterName(QStringLiteral("CAIXA 01"));
        cash::ShiftOpening opening(db(), m_local->connection(), *m_session, m_rights, *m_status);
        // No callback is given; this test opens no shift.
        cash::TFAbertCaixa screen(m_messages, opening, {});
        show(screen);
        QCOMPARE(screen.balance()->text(), QStringLiteral("0,00"));
        // The typed 80 is dropped when the screen is cancelled.
        type(screen, "ceVlAbert", QStringLiteral("80"));
        click(screen, "btCancelar");
        QVERIFY(!screen.isVisible());
        // Shown again so that Escape is tried on its own.
        show(screen);
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
        // Neither way of leaving shows a message or writes a shift row.
        QVERIFY(m_messages.shown().isEmpty());
        QCOMPARE(db().queryValue(QStringLiteral("select count(*) from AFCAIXA_TMP")).toInt(), 0);
    }
};

QTEST_MAIN(TstCashScreens)
#include "tst_cash_screens.moc"
