// The main window: the session in the status bar, the menus the first login
// opens, the checks before a screen opens, the look read from
// ConfigZoz.ini, and the server status a client terminal follows.
#include "app/menu_table.h"
#include "app/tfprinc.h"
#include "app/main_window_style.h"
#include "app/main_window_surface.h"
#include "app/menu_icons.h"
#include "app/app_fixture.h"
#include "platform/access_rights.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "platform/ui/ini_colour.h"
#include "cash/cash_register_status.h"
#include "cash/shift_opening.h"
#include "cash/terminal_settings.h"
#include "core/ptbr.h"

#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

using app::TFPrinc;
using platform::InstallationMode;

namespace {

// Two wordings for a refused entry when no shift is open; which one an entry shows is fixed per
// entry. mnuCadCAR and mnuCadCheques give A; mnuLancCaixa, mnuVenda, mnuCancVenda and mnuBxCheque
// give B.
const QString MessageA = QStringLiteral("É necessário fazer a abertura do caixa antes de efetuar qualquer operação!");
const QString MessageB = QStringLiteral("É necessário efetuar a abertura do caixa para ter acesso a este módulo.");
// Shown, with nothing opened, by entries whose screen this version lacks, such as mnuFornecedor.
const QString NotYet = QStringLiteral("Módulo ainda não disponível nesta versão.");
// Written both as TEXTO3's CAPTION in ConfigZoz.ini, which names the terminal's cash register, and
// into CADCAIXAS. deletedCashRegisterIsForgotten shows what happens when only the first is
// present.
const QString CashRegister = QStringLiteral("CAIXA 'A'");

// Must run before a TFPrinc is built, since the window reads the file while it is constructed. In
// a void helper QVERIFY only returns from the helper, so a failed save marks the test failed while
// the caller carries on.
void writeConfig(AppFixture& f, const std::function<void(platform::IniFile&)>& write)
{
    platform::IniFile config(f.root.configZozIni());
    write(config);
    QVERIFY(config.save());
}

// One CADCAIXAS row per call, keyed from the table's sequence.
void registerCashRegister(AppFixture& f, const QString& name)
{
    f.server.connection().execute(
        QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (next value for CADCAIXAS, ?)"), {name});
}

// An AFCAIXA_TMP row stands for an open shift of the named register and gives the shift number and
// opening date the status bar shows. No opening time is stored.
void openShift(AppFixture& f, const QString& name, int shift, const QDate& opened)
{
    f.server.connection().execute(
        QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, DT_ABERT, NM_CAIXA) values (?, ?, ?)"),
        {shift, opened, name});
}

// An AFCAIXA_ULT row records a closing; the status bar shows the latest closing date of the
// terminal's own register.
void closedShift(AppFixture& f, const QString& name, int shift, const QDate& closed)
{
    f.server.connection().execute(
        QStringLiteral("insert into AFCAIXA_ULT (COD_AFCAIXA, DT_FECH, NM_CAIXA) values (?, ?, ?)"),
        {shift, closed, name});
}

// A minimal EMPRESA row. Its presence alone satisfies the "company registered" checks of the sale
// entry and clears the Estabelecimento warning.
void addCompany(AppFixture& f)
{
    f.server.connection().execute(QStringLiteral(
        "insert into EMPRESA (CODEMP, NMFANT, DTCAD) values (next value for EMPRESA, 'MERCADINHO', current_timestamp)"));
}

QString panel(const TFPrinc& window, TFPrinc::Panel p) { return window.statusPanel(p)->text(); }

// Reads whether the menu's action is visible in the menu bar. An OFFLINE server status hides
// menus, unlike the logged-out state, which only disables them.
bool menuShown(const TFPrinc& window, const QString& title)
{
    return window.topLevelMenu(title)->menuAction()->isVisible();
}

} // namespace

// init and cleanup build and drop the fixture around each test, once per data row, so database
// rows, ConfigZoz.ini and recorded messages never carry over between runs.
class TstMainWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> f;

    // Every screen the tests open is recorded instead of shown.
    void recordScreens()
    {
        // Only these classes record their openings; screens some tests expect to stay shut can
        // still be counted, because recording happens only when an entry actually opens them.
        f->recordOpenings({QStringLiteral("TFCadUser"), QStringLiteral("TFCAU"), QStringLiteral("TFCadUnidMed"),
                           QStringLiteral("TFLocCHQCLI"), QStringLiteral("TFCadCAR"), QStringLiteral("TFCadLancCaixa"),
                           QStringLiteral("TFCancVenda"), QStringLiteral("TFServDesc"), QStringLiteral("TFVendas"),
                           QStringLiteral("TFVincNrMAQ"), QStringLiteral("TFCadOpCartao"),
                           QStringLiteral("TFCadEmpresa"), QStringLiteral("TFFechCaixa"),
                           QStringLiteral("TFLocProduto"), QStringLiteral("TFIPServidor"),
                           QStringLiteral("TFCadCaixas"), QStringLiteral("TFAbertCaixa")});
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<AppFixture>();
        recordScreens();
    }
    // Resetting destroys the fixture, and its temporary directory takes the copied database and
    // ConfigZoz.ini with it.
    void cleanup() { f.reset(); }

    void statusBarShowsTheSession_data()
    {
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<InstallationMode>("mode");
        QTest::newRow("open shift, server machine") << true << InstallationMode::Server;
        QTest::newRow("closed shift, client terminal") << false << InstallationMode::Client;
    }
    void statusBarShowsTheSession()
    {
        QFETCH(bool, shiftOpen);
        QFETCH(InstallationMode, mode);
        writeConfig(*f, [](platform::IniFile& c) {
            c.writeString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION"), CashRegister);
        });
        registerCashRegister(*f, CashRegister);
        // This register has two closings and OUTRO has a later one. The closing panel must show
        // the later of this register's own two closings, proving that other registers' rows are
        // ignored.
        closedShift(*f, CashRegister, 40, QDate(2024, 5, 2));
        closedShift(*f, CashRegister, 41, QDate(2024, 5, 3));
        closedShift(*f, QStringLiteral("OUTRO"), 42, QDate(2024, 5, 9));
        if (shiftOpen)
            openShift(*f, CashRegister, 43, QDate(2024, 5, 4));
        f->session.setInstallationMode(mode);

        // The window is built before logIn, and refreshCashRegisterState is then called to read
        // the shift state for the logged-in session.
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        window.refreshCashRegisterState();

        QCOMPARE(panel(window, TFPrinc::UserCaption), QStringLiteral("Usuário:"));
        QCOMPARE(panel(window, TFPrinc::User), QStringLiteral("adm"));
        QCOMPARE(panel(window, TFPrinc::GroupCaption), QStringLiteral("Tipo:"));
        QCOMPARE(panel(window, TFPrinc::Group), QStringLiteral("Administrador"));
        QCOMPARE(panel(window, TFPrinc::CashRegisterCaption), QStringLiteral("Sit. do Caixa:"));
        QCOMPARE(panel(window, TFPrinc::CashRegisterState),
                 shiftOpen ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"));
        // With no open shift the opening date and shift panels are empty while the closing date
        // still shows.
        QCOMPARE(panel(window, TFPrinc::OpeningDate), shiftOpen ? QStringLiteral("04/05/2024") : QString());
        QCOMPARE(panel(window, TFPrinc::ClosingCaption), QStringLiteral("Fech. do Caixa:"));
        QCOMPARE(panel(window, TFPrinc::ClosingDate), QStringLiteral("03/05/2024"));
        QCOMPARE(panel(window, TFPrinc::Installation), platform::installationModeName(mode));
        QCOMPARE(panel(window, TFPrinc::ShiftCaption), QStringLiteral("Turno:"));
        QCOMPARE(panel(window, TFPrinc::Shift), shiftOpen ? QStringLiteral("43") : QString());
        // The status object reports 0 for "no open shift" and the shift number otherwise, here 43.
        QCOMPARE(f->cashRegister.currentShift(), shiftOpen ? 43 : 0);
        window.show();
        // The expected text is "v" followed by BALCORA_VERSION, read once the window is shown.
        QCOMPARE(panel(window, TFPrinc::Version), QStringLiteral("v") + QStringLiteral(BALCORA_VERSION));
    }

    void firstLoginOpensTheMainMenus()
    {
        // Before any login every main menu but Configurações is disabled. Only changing the
        // session then enables the rest, so the window follows session changes without being
        // called.
        TFPrinc window(f->services);
        for (const char* title : {"Cadastros", "Movimentos", "Relatórios", "Manutenção", "Ajuda"})
            QVERIFY(!window.topLevelMenu(QString::fromUtf8(title))->isEnabled());
        QVERIFY(window.topLevelMenu(QStringLiteral("Configurações"))->isEnabled());
        QVERIFY(!window.toolbarButton(QStringLiteral("mnuCadUsuarios"))->isEnabled());

        f->logIn(QStringLiteral("caixa"), QStringLiteral("Usuário"));
        for (const char* title : {"Cadastros", "Movimentos", "Relatórios", "Manutenção", "Ajuda", "Configurações"})
            QVERIFY(window.topLevelMenu(QString::fromUtf8(title))->isEnabled());
        QVERIFY(window.toolbarButton(QStringLiteral("mnuCadUsuarios"))->isEnabled());
        QCOMPARE(window.command(QStringLiteral("mnuUnidade"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(window.command(QStringLiteral("mnuCadCAR"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+R")));
        // The entry exists in the menu table but stays invisible even after login.
        QVERIFY(!window.command(QStringLiteral("mnuRelatPedCompras"))->isVisible());
    }

    // What each kind of entry checks before its screen opens, for a user of
    // the group "Usuário" with the rules as installed, no shift open.
    void entriesCheckBeforeOpening_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");
        // message and opened are each empty or a single expected item; empty means nothing shown
        // or nothing opened. No answers are queued in any row.
        QTest::newRow("right refused") << "Usuário"
                                       << "mnuCadUsuarios" << AccessDenied << "";
        QTest::newRow("right granted") << "Administrador"
                                       << "mnuCadUsuarios"
                                       << ""
                                       << "TFCadUser";
        QTest::newRow("access rules: not for users") << "Usuário"
                                                     << "mnuControleAcesso" << AccessDenied << "";
        QTest::newRow("access rules: administrators") << "Administrador"
                                                      << "mnuControleAcesso"
                                                      << ""
                                                      << "TFCAU";
        QTest::newRow("shift first, message A") << "Administrador"
                                                << "mnuCadCAR" << MessageA << "";
        QTest::newRow("shift first, message B") << "Administrador"
                                                << "mnuLancCaixa" << MessageB << "";
        // For mnuCancVenda the right is checked before the shift. A Usuário is refused access even
        // with no shift open, while an Administrador passes the right and then meets message B.
        QTest::newRow("right before shift") << "Usuário"
                                            << "mnuCancVenda" << AccessDenied << "";
        QTest::newRow("sale without a shift") << "Administrador"
                                              << "mnuVenda" << MessageB << "";
        QTest::newRow("shift after right") << "Administrador"
                                           << "mnuCancVenda" << MessageB << "";
        // mnuFornecedor answers NotYet for an administrator too; no right or shift check shows
        // first.
        QTest::newRow("screen of a later version") << "Administrador"
                                                   << "mnuFornecedor" << NotYet << "";
        QTest::newRow("database configuration") << "Administrador"
                                                << "mnuBancoDados"
                                                << ""
                                                << "TFIPServidor";
        QTest::newRow("cheque registry, message A") << "Administrador"
                                                    << "mnuCadCheques" << MessageA << "";
        QTest::newRow("cheque settlement, message B") << "Administrador"
                                                      << "mnuBxCheque" << MessageB << "";
        // The cheque report opens with no shift, while the cheque registry and settlement entries
        // both need one.
        QTest::newRow("cheque report, no shift needed") << "Administrador"
                                                        << "mnuRelatCheques"
                                                        << ""
                                                        << "TFLocCHQCLI";
    }
    void entriesCheckBeforeOpening()
    {
        QFETCH(QString, group);
        QFETCH(QString, entry);
        QFETCH(QString, message);
        QFETCH(QString, opened);
        TFPrinc window(f->services);
        // "alguem" has no USUARIOS row; only the group decides these checks.
        f->logIn(QStringLiteral("alguem"), group);
        // trigger runs the entry's checks synchronously, so the results can be compared right
        // after.
        window.command(entry)->trigger();
        QCOMPARE(f->shownTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f->openedScreens(), opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void screensInReportMode()
    {
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        // All three entries open screens. mnuBancoDados tags its screen FPrinc. mnuEtiquetas tags
        // Etiquetas and keeps the plain title for the Administrador, but frames it in arrows for
        // the Usuário group.
        window.command(QStringLiteral("mnuBancoDados"))->trigger();
        window.command(QStringLiteral("mnuEtiquetas"))->trigger();
        f->logIn(QStringLiteral("caixa"), QStringLiteral("Usuário"));
        window.command(QStringLiteral("mnuEtiquetas"))->trigger();
        QCOMPARE(f->opened.size(), 3);
        QCOMPARE(f->opened[0].callerTag, QStringLiteral("FPrinc"));
        QCOMPARE(f->opened[1].callerTag, QStringLiteral("Etiquetas"));
        QCOMPARE(f->opened[1].title, QStringLiteral("IMPRESSÃO DE ETIQUETA DE PREÇO DE PRODUTO"));
        QCOMPARE(f->opened[2].title, QStringLiteral("===>>> IMPRESSÃO DE ETIQUETA DE PREÇO DE PRODUTO <<<==="));
    }

    void userRestrictionsFollowTheInstallation_data()
    {
        QTest::addColumn<InstallationMode>("mode");
        QTest::addColumn<bool>("server");
        QTest::newRow("server machine") << InstallationMode::Server << true;
        QTest::newRow("client terminal") << InstallationMode::Client << false;
    }
    void userRestrictionsFollowTheInstallation()
    {
        QFETCH(InstallationMode, mode);
        QFETCH(bool, server);
        f->session.setInstallationMode(mode);
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("caixa"), QStringLiteral("Usuário"));
        // Backup and restore are enabled only on a server machine. The synchronise button and the
        // local-base submenu show only on a client terminal.
        QCOMPARE(window.command(QStringLiteral("mnuBackup"))->isEnabled(), server);
        QCOMPARE(window.command(QStringLiteral("mnuRestore"))->isEnabled(), server);
        QCOMPARE(window.toolbarButton(QStringLiteral("tbSincronizar"))->isVisible(), !server);
        // The submenu is found as the parent of its entry's action; qobject_cast gives null when
        // that parent is not a QMenu, which QVERIFY rejects.
        auto* localBase = qobject_cast<QMenu*>(window.command(QStringLiteral("mnuManutBaseLocal"))->parent());
        QVERIFY(localBase);
        QCOMPARE(localBase->menuAction()->isVisible(), !server);
    }

    // Every right a menu entry asks has a rule for the "Usuário" group, so
    // the access-rules screen can grant or refuse it.
    void everyRightAskedHasARule()
    {
        QStringList missing;
        // Entries with an empty module ask for no right and are skipped. The count must be exactly
        // 1, so a duplicated rule fails as surely as a missing one.
        for (const app::MenuCommand& c : app::menuCommands())
            if (!c.module.isEmpty() &&
                f->server.connection()
                        .queryValue(QStringLiteral("select count(*) from CAU where NMGRUPO = 'Usuário' and MODULO = ?"),
                                    {c.module})
                        .toInt() != 1)
                missing << c.module;
        QCOMPARE(missing, QStringList());
    }

    // A client follows the monitor's word every second.
    void clientFollowsTheServerStatus()
    {
        f->session.setInstallationMode(InstallationMode::Client);
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        // For a client the status timer is already running after login, polling every 1000 ms.
        QVERIFY(window.statusTimer()->isActive());
        QCOMPARE(window.statusTimer()->interval(), 1000);
        f->settings.setValue(platform::settings::ServerStatus, QStringLiteral("ONLINE"));
        // The check is called directly instead of waiting on the timer. ONLINE while already
        // online opens nothing.
        window.checkServerStatus();
        QVERIFY(f->opened.isEmpty());

        f->settings.setValue(platform::settings::ServerStatus, QStringLiteral("OFFLINE"));
        // OFFLINE hides all six top-level menus and disables the user toolbar buttons, while the
        // sale and synchronise buttons stay enabled.
        window.checkServerStatus();
        for (const QString& title :
             {QStringLiteral("Cadastros"), QStringLiteral("Movimentos"), QStringLiteral("Relatórios"),
              QStringLiteral("Manutenção"), QStringLiteral("Configurações"), QStringLiteral("Ajuda")})
            QVERIFY(!menuShown(window, title));
        QVERIFY(!window.toolbarButton(QStringLiteral("mnuCadUsuarios"))->isEnabled());
        QVERIFY(!window.toolbarButton(QStringLiteral("mnuTrocarUsuario"))->isEnabled());
        QVERIFY(window.toolbarButton(QStringLiteral("mnuVenda"))->isEnabled());
        QVERIFY(window.toolbarButton(QStringLiteral("tbSincronizar"))->isEnabled());
        // A shortcut of a hidden menu does nothing.
        window.command(QStringLiteral("mnuCadUsuarios"))->trigger();
        QVERIFY(f->opened.isEmpty());

        f->settings.setValue(platform::settings::ServerStatus, QStringLiteral("ONLINE"));
        window.checkServerStatus();
        // Two checks after coming back ONLINE still open TFServDesc only once, so the screen
        // follows the change of status and not every poll.
        window.checkServerStatus();
        QCOMPARE(f->openedScreens(), QStringList{QStringLiteral("TFServDesc")});
        QCOMPARE(f->opened.first().callerTag, QStringLiteral("Princ"));
        // On this automatic opening the screen is tagged Princ and its explanation is shown.
        QVERIFY(!f->opened.first().explanationHidden);
        // The recorded screen does nothing, so the menus stay hidden after the server returns.
        QVERIFY(!menuShown(window, QStringLiteral("Cadastros")));

        // Dismissed without resynchronising: the toolbar button is the way back.
        window.toolbarButton(QStringLiteral("tbSincronizar"))->trigger();
        // The button opens the same screen again, this time with its explanation hidden.
        QCOMPARE(f->opened.size(), 2);
        QVERIFY(f->opened.last().explanationHidden);
    }

    void serverMachineStopsTheStatusCheck()
    {
        // The installation mode is left as the fixture builds it, and the window behaves as a
        // server machine.
        TFPrinc window(f->services);
        window.hideMenus();
        f->settings.setValue(platform::settings::ServerStatus, QStringLiteral("OFFLINE"));
        // Menus are hidden first; the check then stops the timer and shows the menus again despite
        // OFFLINE, and opens no screen.
        window.checkServerStatus();
        QVERIFY(!window.statusTimer()->isActive());
        QVERIFY(menuShown(window, QStringLiteral("Cadastros")));
        QVERIFY(f->opened.isEmpty());
    }

    void creationSteps_data()
    {
        QTest::addColumn<QVariant>("remindersBefore");
        QTest::addColumn<int>("remindersAfter");
        // An invalid QVariant leaves ShowReminders unset, and building the window stores 1. A
        // stored 0 is kept as 0.
        QTest::newRow("first start") << QVariant() << 1;
        QTest::newRow("reminders switched off") << QVariant(0) << 0;
    }
    void creationSteps()
    {
        QFETCH(QVariant, remindersBefore);
        QFETCH(int, remindersAfter);
        if (remindersBefore.isValid())
            f->settings.setValue(platform::settings::ShowReminders, remindersBefore);
        TFPrinc window(f->services);
        QCOMPARE(f->settings.value(platform::settings::ShowReminders).toInt(), remindersAfter);
        // Building the window also marks the session's reconnection as handled.
        QVERIFY(f->session.reconnectionHandled());
    }

    // ConfigZoz.ini keeps colours as 0x00BBGGRR.
    void colours_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QColor>("colour");
        // 12615680 is 0xC08000: RR 0x00, GG 0x80 = 128, BB 0xC0 = 192, giving QColor(0, 128, 192).
        // In the same way 255 decodes to red and 0xFF0000 to blue.
        QTest::newRow("default window colour") << qint64(12615680) << QColor(0, 128, 192);
        QTest::newRow("red") << qint64(255) << QColor(255, 0, 0);
        QTest::newRow("blue") << qint64(0xFF0000) << QColor(0, 0, 255);
        QTest::newRow("white") << qint64(16777215) << QColor(255, 255, 255);
        // System colours as a signed 32-bit value (high byte 0xFF) or unsigned (0x80).
        QTest::newRow("button face, signed") << qint64(-16777201) << QApplication::palette().color(QPalette::Button);
        QTest::newRow("window, 0x80") << qint64(0x80000005) << QApplication::palette().color(QPalette::Base);
        // The high byte 0x1F fits neither form, so the value decodes to an invalid QColor.
        QTest::newRow("none") << qint64(0x1FFFFFFF) << QColor();
    }
    // The main window and the sale screen read their colours through this one decoder.
    void colours()
    {
        QFETCH(qint64, stored);
        QFETCH(QColor, colour);
        QCOMPARE(platform::iniColour(stored), colour);
        // The reverse mapping is checked only for plain RGB values in 0..0xFFFFFF; system colours
        // and the invalid case are only decoded here.
        if (colour.isValid() && stored >= 0 && stored <= 0xFFFFFF)
            QCOMPARE(platform::iniColourValue(colour), stored);
    }

    void textsFromTheConfiguration()
    {
        writeConfig(*f, [](platform::IniFile& c) {
            c.writeString(QStringLiteral("TEXTO1"), QStringLiteral("CAPTION"), QStringLiteral("Mercadinho Bom Preço"));
            c.writeString(QStringLiteral("TEXTO1"), QStringLiteral("FONT.COLOR"), QStringLiteral("255"));
            // FONT.STYLE is read letter by letter as bold, italic, underline and strikeout, so
            // "TFTF" gives bold and underline only. FONT.COLOR 255 gives red, and FORMPRINC's
            // COLOR 32768 (0x008000) gives QColor(0, 128, 0).
            c.writeString(QStringLiteral("TEXTO1"), QStringLiteral("FONT.STYLE"), QStringLiteral("TFTF"));
            c.writeString(QStringLiteral("TEXTO1"), QStringLiteral("FONT.SIZE"), QStringLiteral("20"));
            c.writeString(QStringLiteral("TEXTO1"), QStringLiteral("LEFT"), QStringLiteral("30"));
            c.writeString(QStringLiteral("TEXTO1"), QStringLiteral("TOP"), QStringLiteral("40"));
            c.writeString(QStringLiteral("TEXTO1"), QStringLiteral("ALIGNMENT"), QStringLiteral("taCenter"));
            c.writeString(QStringLiteral("FORMPRINC"), QStringLiteral("COLOR"), QStringLiteral("32768"));
            c.writeString(QStringLiteral("MAQUINA"), QStringLiteral("NRMAQUINA"), QStringLiteral("7"));
        });
        TFPrinc window(f->services);
        const QLabel* text1 = window.surface()->text1();
        QCOMPARE(text1->text(), QStringLiteral("Mercadinho Bom Preço"));
        QCOMPARE(text1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(text1->font().bold() && !text1->font().italic() && text1->font().underline() &&
                !text1->font().strikeOut());
        QCOMPARE(text1->font().pointSize(), 20);
        QCOMPARE(text1->pos(), QPoint(30, 40));
        QVERIFY(text1->alignment() & Qt::AlignHCenter);
        // TEXTO2 is not written, so its text falls back to "Balcora".
        QCOMPARE(window.surface()->text2()->text(), QStringLiteral("Balcora"));
        QCOMPARE(window.surface()->colour(), QColor(0, 128, 0));
        QCOMPARE(window.surface()->machineNumber()->text(), QStringLiteral("7"));
        // The machine number from MAQUINA is both shown on the surface and copied into the
        // session.
        QCOMPARE(f->session.machineNumber(), QStringLiteral("7"));
    }

    void wallpaperPlacement_data()
    {
        QTest::addColumn<QString>("align");
        QTest::addColumn<QRect>("box");
        // Own box (10, 20, 100, 50) on an 800x600 area. alTop keeps height 50 across the full
        // width at y 0. alBottom puts it at y 600 - 50 = 550. alLeft keeps width 100 over the full
        // height, and alRight puts it at x 800 - 100 = 700. alClient fills the area. alNone and
        // unknown words keep the box, and the 300x300 image size plays no part.
        const QRect own(10, 20, 100, 50);
        QTest::newRow("none") << "alNone" << own;
        QTest::newRow("unknown word") << "alMeio" << own;
        QTest::newRow("top") << "alTop" << QRect(0, 0, 800, 50);
        QTest::newRow("bottom") << "alBottom" << QRect(0, 550, 800, 50);
        QTest::newRow("left") << "alLeft" << QRect(0, 0, 100, 600);
        QTest::newRow("right") << "alRight" << QRect(700, 0, 100, 600);
        QTest::newRow("client") << "alClient" << QRect(0, 0, 800, 600);
    }
    void wallpaperPlacement()
    {
        QFETCH(QString, align);
        QFETCH(QRect, box);
        platform::IniFile config(f->root.configZozIni());
        config.writeString(QStringLiteral("WALLPAPER"), QStringLiteral("ALIGN"), align);
        for (const auto& [key, value] : {std::pair{"LEFT", "10"}, {"TOP", "20"}, {"WIDTH", "100"}, {"HEIGHT", "50"}})
            config.writeString(QStringLiteral("WALLPAPER"), QString::fromLatin1(key), QString::fromLatin1(value));
        const auto wallpaper = app::style::WallpaperStyle::read(config);
        QCOMPARE(wallpaper.boxOn(QSize(800, 600), QSize(300, 300)), box);
    }

    // Positions and sizes are held within 0..4096 pixels when read; the
    // wallpaper box would otherwise be drawn into a pixmap of that size.
    void geometryIsBounded_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QRect>("geometry");
        // Each row changes one key over a base box of 10, 20, 100, 50. Values above 4096 clamp to
        // 4096, negative ones to 0, and 99999999999, which does not fit in 32 bits, clamps to 4096
        // rather than wrapping.
        QTest::newRow("wallpaper width at the bound") << "WALLPAPER"
                                                      << "WIDTH"
                                                      << "4096" << QRect(10, 20, 4096, 50);
        QTest::newRow("wallpaper width") << "WALLPAPER"
                                         << "WIDTH"
                                         << "16000" << QRect(10, 20, 4096, 50);
        QTest::newRow("wallpaper height") << "WALLPAPER"
                                          << "HEIGHT"
                                          << "16000" << QRect(10, 20, 100, 4096);
        QTest::newRow("wallpaper height beyond 32 bits") << "WALLPAPER"
                                                         << "HEIGHT"
                                                         << "99999999999" << QRect(10, 20, 100, 4096);
        QTest::newRow("wallpaper negative width") << "WALLPAPER"
                                                  << "WIDTH"
                                                  << "-100" << QRect(10, 20, 0, 50);
        // The smallest 32-bit value for LEFT becomes 0 and the largest for TOP becomes 4096.
        QTest::newRow("wallpaper far left") << "WALLPAPER"
                                            << "LEFT"
                                            << "-2147483648" << QRect(0, 20, 100, 50);
        QTest::newRow("wallpaper far down") << "WALLPAPER"
                                            << "TOP"
                                            << "2147483647" << QRect(10, 4096, 100, 50);
        // Text sections obey the same bound, read through TextStyle instead of WallpaperStyle.
        QTest::newRow("text width") << "TEXTO1"
                                    << "WIDTH"
                                    << "16000" << QRect(10, 20, 4096, 50);
        QTest::newRow("text height") << "TEXTO2"
                                     << "HEIGHT"
                                     << "16000" << QRect(10, 20, 100, 4096);
    }
    void geometryIsBounded()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QRect, geometry);
        platform::IniFile config(f->root.configZozIni());
        for (const auto& [name, stored] : {std::pair{"LEFT", "10"}, {"TOP", "20"}, {"WIDTH", "100"}, {"HEIGHT", "50"}})
            config.writeString(section, QString::fromLatin1(name), QString::fromLatin1(stored));
        config.writeString(section, key, value);
        // No ALIGN is written, so boxOn returns the stored box, and the bound holds after
        // placement as well as on reading.
        if (section == QLatin1String("WALLPAPER")) {
            const auto wallpaper = app::style::WallpaperStyle::read(config);
            QCOMPARE(wallpaper.geometry, geometry);
            QCOMPARE(wallpaper.boxOn(QSize(800, 600), QSize(300, 300)), geometry);
        } else {
            QCOMPARE(app::style::TextStyle::read(config, section).geometry, geometry);
        }
    }

    void autoSizedWallpaperIsBounded()
    {
        platform::IniFile config(f->root.configZozIni());
        config.writeString(QStringLiteral("WALLPAPER"), QStringLiteral("AUTOSIZE"), QStringLiteral("1"));
        const auto wallpaper = app::style::WallpaperStyle::read(config);
        // With AUTOSIZE the box takes the image size at the origin; the 16000-pixel width is
        // clamped to 4096 and the height 300 is kept.
        QCOMPARE(wallpaper.boxOn(QSize(800, 600), QSize(16000, 300)), QRect(0, 0, 4096, 300));
    }

    // A cash register the configuration names but the database no longer has.
    void deletedCashRegisterIsForgotten()
    {
        writeConfig(*f, [](platform::IniFile& c) {
            c.writeString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION"), CashRegister);
        });
        // Only OUTRO is registered, so the register named in ConfigZoz.ini is absent from
        // CADCAIXAS, though it still has an open shift.
        registerCashRegister(*f, QStringLiteral("OUTRO"));
        openShift(*f, CashRegister, 7, QDate(2024, 5, 4));
        addCompany(*f);
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        // Until the window is shown the session still carries the name read from ConfigZoz.ini.
        QCOMPARE(f->session.cashRegisterName(), CashRegister);
        window.show();
        // QTRY_COMPARE waits for the work that follows show. It clears the session's name, the
        // register label and the saved caption.
        QTRY_COMPARE(f->session.cashRegisterName(), QString());
        QCOMPARE(window.surface()->cashRegisterText()->text(), QString());
        // Reading with "?" as the default shows the caption was written back as empty rather than
        // removed.
        QCOMPARE(platform::IniFile(f->root.configZozIni())
                     .readString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION"), QStringLiteral("?")),
                 QString());
        // The forgotten register's open shift no longer counts, so the state reads FECHADO.
        QCOMPARE(panel(window, TFPrinc::CashRegisterState), QStringLiteral("FECHADO"));
        // Empty registries mark their menu entries.
        QCOMPARE(window.command(QStringLiteral("mnuFornecedor"))->toolTip(),
                 QStringLiteral("Nenhum fornecedor cadastrado!"));
        // addCompany filled EMPRESA, so Estabelecimento has no warning icon while the empty
        // supplier registry keeps one; icons are compared through their cache keys.
        const qint64 warning = app::menuIcon(app::MenuIcon::Warning).cacheKey();
        QCOMPARE(window.command(QStringLiteral("mnuFornecedor"))->icon().cacheKey(), warning);
        QVERIFY(window.command(QStringLiteral("mnuEstabelecimento"))->icon().cacheKey() != warning);
    }

    // Registering the shop from its menu entry takes the entry's warning away.
    void aRegistryFilledInLosesItsWarning()
    {
        // Closed without saving at the first show; saved when opened from the menu.
        int openings = 0;
        // The handler counts openings and adds the company only on the second one. This replaces
        // the recording handler from init, so opened stays empty here.
        f->screens.add(QStringLiteral("TFCadEmpresa"), [this, &openings](const forms::ScreenRequest&) {
            if (++openings == 2)
                addCompany(*f);
        });
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        window.show();
        QAction* entry = window.command(QStringLiteral("mnuEstabelecimento"));
        const qint64 warning = app::menuIcon(app::MenuIcon::Warning).cacheKey();
        // After show the missing company gives the entry a warning tooltip and icon, which
        // QTRY_COMPARE waits for.
        QTRY_COMPARE(entry->toolTip(), QStringLiteral("Empresa não cadastrada!"));
        QCOMPARE(entry->icon().cacheKey(), warning);
        // runCommand opens the screen a second time, which adds the company. The window then
        // rechecks, restoring the entry's own text and dropping the icon.
        window.runCommand(QStringLiteral("mnuEstabelecimento"));
        QCOMPARE(openings, 2);
        QCOMPARE(entry->toolTip(), QStringLiteral("Estabelecimento")); // the entry's own text again
        QVERIFY(entry->icon().cacheKey() != warning);
        // The recheck leaves other entries' warnings as they were.
        QCOMPARE(window.command(QStringLiteral("mnuFornecedor"))->toolTip(),
                 QStringLiteral("Nenhum fornecedor cadastrado!"));
    }

    void firstShowOnAClientStartsTheMonitor()
    {
        f->session.setInstallationMode(InstallationMode::Client);
        int reminderChecks = 0;
        // Replaced before the window is built, so the window's first show calls this counter.
        f->services.checkReminders = [&reminderChecks] { ++reminderChecks; };
        TFPrinc window(f->services);
        window.show();
        // The first show on a client starts the monitor once and checks reminders once.
        QTRY_COMPARE(f->monitor.starts(), 1);
        QCOMPARE(reminderChecks, 1);
        window.hide();
        window.show();
        // Events are processed so that a start queued by the second show would already be counted;
        // the count stays at 1.
        QCoreApplication::processEvents();
        QCOMPARE(f->monitor.starts(), 1);
    }

    void saleChecks_data()
    {
        QTest::addColumn<bool>("company");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("cardWithoutType");
        QTest::addColumn<QString>("question");
        // Each row fails exactly one of the sale's checks: no company, an empty machine number, or
        // a card brand with no type. The last row passes all three and opens the sale screen.
        QTest::newRow("no company")
            << false << "1" << false
            << "Para realizar esta operação, é necessário cadastrar\r\na empresa. Deseja cadastrar agora?";
        QTest::newRow("machine not bound")
            << true << "" << false
            << "É necessário vincular o número da máquina para prosseguir.\r\nDeseja vincular agora?";
        QTest::newRow("card without type")
            << true << "1" << true
            << "Você precisa atualizar o cadastro de cartões, informando\r\no tipo de cada cartão "
               "cadastrado: DÉBITO ou CRÉDITO.\r\n\r\nDeseja fazer isso agora?";
        QTest::newRow("ready to sell") << true << "1" << false << "";
    }
    void saleChecks()
    {
        QFETCH(bool, company);
        QFETCH(QString, machine);
        QFETCH(bool, cardWithoutType);
        QFETCH(QString, question);
        writeConfig(*f, [&machine](platform::IniFile& c) {
            c.writeString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION"), CashRegister);
            c.writeString(QStringLiteral("MAQUINA"), QStringLiteral("NRMAQUINA"), machine);
        });
        registerCashRegister(*f, CashRegister);
        // A shift opened today on the configured register lets the sale entry past the shift
        // guard.
        openShift(*f, CashRegister, 9, QDate::currentDate());
        if (company)
            addCompany(*f);
        // TPCARTAO is null for the "card without type" row and CRÉDITO otherwise.
        f->server.connection().execute(
            QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, DTCAD, HRCAD, TX_ADM, TPCARTAO) values "
                           "(next value for OPCARTAO, 'VISA', current_date, current_time, 0, ?)"),
            {cardWithoutType ? QVariant() : QVariant(QStringLiteral("CRÉDITO"))});
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("caixa"), QStringLiteral("Usuário"));
        window.refreshCashRegisterState();
        if (!question.isEmpty())
            f->messages.queueAnswer(false);
        window.command(QStringLiteral("mnuVenda"))->trigger();

        QCOMPARE(f->shownTexts(), question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(f->openedScreens(), question.isEmpty() ? QStringList{QStringLiteral("TFVendas")} : QStringList());
        // The status timer is still running after the sale entry, whether or not the sale screen
        // opened.
        QVERIFY(window.statusTimer()->isActive());
    }

    // "Abertura do Caixa": the opening's checks in their order, each with
    // its way on, before the opening screen.
    void shiftOpeningChecks_data()
    {
        QTest::addColumn<bool>("registers");
        QTest::addColumn<QString>("cashRegister");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("opened");
        const QString noRegister = QStringLiteral("Para realizar essa operação, é necessário ter um\r\n"
                                                  "caixa cadastrado e definido para esta máquina.\r\n"
                                                  "Deseja cadastrar um caixa agora?");
        const QString bind =
            QStringLiteral("É necessário vincular o número da máquina para prosseguir.\r\nDeseja vincular agora?");
        const QString adm = QStringLiteral("Administrador");
        // Answers are queued in order, one per question the entry asks. With no register and a
        // yes, an Administrador reaches the register screen; declining ends there.
        QTest::newRow("no register: registers one")
            << false << ""
            << "" << false << adm << QList<bool>{true} << QStringList{noRegister} << "TFCadCaixas";
        QTest::newRow("no register: declined")
            << false << ""
            << "" << false << adm << QList<bool>{false} << QStringList{noRegister} << "";
        // The Usuário answers yes but then meets AccessDenied, because the test sets that group's
        // FCadCaixas ACESSO to 0.
        QTest::newRow("no register: registry refused")
            << false << ""
            << "" << false << "Usuário" << QList<bool>{true} << QStringList{noRegister, AccessDenied} << "";
        // Registers exist but none is named for this terminal, so a plain message is shown and no
        // answer is used.
        QTest::newRow("none defined") << true << ""
                                      << "" << false << adm << QList<bool>{}
                                      << QStringList{QStringLiteral("Nenhum caixa definido para esta máquina!")} << "";
        // A register is named but the machine number is empty; a yes opens the binding screen.
        QTest::newRow("machine not bound")
            << true << CashRegister << "" << false << adm << QList<bool>{true} << QStringList{bind} << "TFVincNrMAQ";
        // The text is built from the row the test inserts: shift 61 with its opening date and a
        // midnight time, lines separated by \r.
        QTest::newRow("already open") << true << CashRegister << "1" << true << adm << QList<bool>{}
                                      << QStringList{QStringLiteral("A abertura do caixa já foi realizada!\r\r"
                                                                    "Data da Abertura: 04/05/2024\rHora da Abertura: "
                                                                    "00:00:00\rTurno: 61")}
                                      << "";
        QTest::newRow("opening screen") << true << CashRegister << "1" << false << adm << QList<bool>{} << QStringList{}
                                        << "TFAbertCaixa";
    }
    void shiftOpeningChecks()
    {
        QFETCH(bool, registers);
        QFETCH(QString, cashRegister);
        QFETCH(QString, machine);
        QFETCH(bool, shiftOpen);
        QFETCH(QString, group);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, texts);
        QFETCH(QString, opened);
        writeConfig(*f, [&](platform::IniFile& c) {
            c.writeString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION"), cashRegister);
            c.writeString(QStringLiteral("MAQUINA"), QStringLiteral("NRMAQUINA"), machine);
        });
        if (registers)
            registerCashRegister(*f, CashRegister);
        if (shiftOpen)
            f->server.connection().execute(
                QStringLiteral(
                    "insert into AFCAIXA_TMP (COD_AFCAIXA, DT_ABERT, HR_ABERT, NM_CAIXA) values (61, ?, ?, ?)"),
                {QDate(2024, 5, 4), QTime(0, 0), CashRegister});
        // Denies the Usuário group access to FCadCaixas so that the "registry refused" row ends in
        // AccessDenied.
        f->setRight(QStringLiteral("Usuário"), QStringLiteral("FCadCaixas"), QStringLiteral("ACESSO"), 0);
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("alguem"), group);
        QCOMPARE(window.command(QStringLiteral("mnuAberturaCaixa"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Alt+A")));
        for (bool answer : answers)
            f->messages.queueAnswer(answer);
        window.command(QStringLiteral("mnuAberturaCaixa"))->trigger();

        QCOMPARE(f->shownTexts(), texts);
        QCOMPARE(f->openedScreens(), opened.isEmpty() ? QStringList() : QStringList{opened});
        // The state was read on the way: an open shift shows at once.
        if (!machine.isEmpty())
            QCOMPARE(panel(window, TFPrinc::CashRegisterState),
                     shiftOpen ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"));
    }

    void statusBarFollowsTheOpeningAtOnce()
    {
        writeConfig(*f, [](platform::IniFile& c) {
            c.writeString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION"), CashRegister);
            c.writeString(QStringLiteral("MAQUINA"), QStringLiteral("NRMAQUINA"), QStringLiteral("1"));
        });
        registerCashRegister(*f, CashRegister);
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        window.refreshCashRegisterState();
        QCOMPARE(panel(window, TFPrinc::CashRegisterState), QStringLiteral("FECHADO"));

        // ShiftOpening is given the fixture's cashRegister, the same object the window holds.
        // Opening with 25 updates the status bar without another refreshCashRegisterState call.
        cash::ShiftOpening opening(f->server.connection(), f->local.connection(), f->session, f->rights,
                                   f->cashRegister);
        const cash::OpenShift shift = opening.open(core::Money::fromInt(25)).shift;
        QCOMPARE(panel(window, TFPrinc::CashRegisterState), QStringLiteral("ABERTO"));
        // The opening date is compared through core::ptbr::date, since the shift is opened today.
        QCOMPARE(panel(window, TFPrinc::OpeningDate), core::ptbr::date(QDate::currentDate()));
        QCOMPARE(panel(window, TFPrinc::Shift), QString::number(shift.number));
        // New rows of the shift carry its number.
        QCOMPARE(f->server.currentShift(), shift.number);
        // The guards see it too.
        window.command(QStringLiteral("mnuLancCaixa"))->trigger();
        // The cash entry guard sees the open shift and opens TFCadLancCaixa with no message.
        QCOMPARE(f->openedScreens(), QStringList{QStringLiteral("TFCadLancCaixa")});
    }

    // A shift another terminal opens on the shared cash register shows here
    // without any action on this terminal.
    void shiftOpenedElsewhereShows()
    {
        writeConfig(*f, [](platform::IniFile& c) {
            c.writeString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION"), CashRegister);
        });
        registerCashRegister(*f, CashRegister);
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        window.refreshCashRegisterState();
        QCOMPARE(panel(window, TFPrinc::CashRegisterState), QStringLiteral("FECHADO"));
        // A shift state timer runs after the refresh; shortening it to 10 ms lets QTRY_COMPARE see
        // the next poll quickly.
        QVERIFY(window.shiftStateTimer()->isActive());
        window.shiftStateTimer()->setInterval(10);
        // The row is inserted straight into the database, not through cashRegister, as another
        // terminal's opening would be.
        openShift(*f, CashRegister, 9, QDate::currentDate());
        QTRY_COMPARE(panel(window, TFPrinc::CashRegisterState), QStringLiteral("ABERTO"));
        QCOMPARE(panel(window, TFPrinc::Shift), QStringLiteral("9"));
    }

    // The terminal's settings changed by its screens show on the main window at once.
    void terminalSettingsShowAtOnce()
    {
        registerCashRegister(*f, QStringLiteral("CAIXA 02"));
        closedShift(*f, QStringLiteral("CAIXA 02"), 5, QDate(2024, 5, 9));
        openShift(*f, QStringLiteral("CAIXA 02"), 6, QDate(2024, 5, 10));
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        // TerminalSettings shares root, session and cashRegister with the window. After setMachine
        // and defineCashRegister the window shows the machine number, the register and that
        // register's shift state with no refresh call.
        cash::TerminalSettings terminal(f->root, f->session, f->cashRegister);
        terminal.setMachine(7, QStringLiteral("frente-1"));
        terminal.defineCashRegister(QStringLiteral("CAIXA 02"));
        QCOMPARE(window.surface()->machineNumber()->text(), QStringLiteral("7"));
        QCOMPARE(window.surface()->cashRegisterText()->text(), QStringLiteral("CAIXA 02"));
        QCOMPARE(panel(window, TFPrinc::CashRegisterState), QStringLiteral("ABERTO"));
        QCOMPARE(panel(window, TFPrinc::OpeningDate), QStringLiteral("10/05/2024"));
        // The closing date comes from shift 5's row and the opening date and shift number from
        // shift 6's.
        QCOMPARE(panel(window, TFPrinc::ClosingDate), QStringLiteral("09/05/2024"));
        QCOMPARE(panel(window, TFPrinc::Shift), QStringLiteral("6"));
    }

    void savedCashRegisterClearsTheMenuHint()
    {
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        window.show();
        // With no CADCAIXAS rows the entry carries a hint once the window is shown.
        QTRY_COMPARE(window.command(QStringLiteral("mnuCaixa"))->toolTip(), QStringLiteral("Nenhum caixa cadastrado!"));
        // No row is inserted. The notice alone restores the entry's text and clears its icon.
        f->cashRegister.noteCashRegisterSaved();
        QCOMPARE(window.command(QStringLiteral("mnuCaixa"))->toolTip(), QStringLiteral("Caixa"));
        QVERIFY(window.command(QStringLiteral("mnuCaixa"))->icon().isNull());
    }

    void closingWithAnOpenShift_data()
    {
        QTest::addColumn<bool>("maintenanceMachine");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("closes the shift first") << false << true << QStringList{QStringLiteral("TFFechCaixa")};
        QTest::newRow("leaves the shift open") << false << false << QStringList();
        QTest::newRow("maintenance machine: no question") << true << false << QStringList();
    }
    void closingWithAnOpenShift()
    {
        QFETCH(bool, maintenanceMachine);
        QFETCH(bool, answer);
        QFETCH(QStringList, opened);
        // A maintenance machine closes without asking about the open shift.
        if (maintenanceMachine)
            f->settings.setValue(platform::settings::MaintenanceMachine, 1);
        writeConfig(*f, [](platform::IniFile& c) {
            c.writeString(QStringLiteral("TEXTO3"), QStringLiteral("CAPTION"), CashRegister);
        });
        // The register is not added to CADCAIXAS and the window is never shown, yet after
        // refreshCashRegisterState the shift counts as open.
        openShift(*f, CashRegister, 9, QDate::currentDate());
        TFPrinc window(f->services);
        f->logIn(QStringLiteral("adm"), QStringLiteral("Administrador"));
        window.refreshCashRegisterState();
        if (!maintenanceMachine)
            f->messages.queueAnswer(answer);
        // close() succeeds in every row; answering no leaves the shift open but still closes the
        // window.
        QVERIFY(window.close());

        QCOMPARE(f->messages.shown().size(), maintenanceMachine ? 0 : 1);
        if (!maintenanceMachine)
            QCOMPARE(f->messages.shown().first().caption, QStringLiteral("Fechamento do Caixa"));
        QCOMPARE(f->openedScreens(), opened);
        // In every row closing stops the monitor once and asks once for the application to end.
        QCOMPARE(f->monitor.stops(), 1);
        QCOMPARE(f->endRequests, 1);
    }
};

// QTEST_MAIN creates the application object that the widgets and QApplication::palette need, then
// runs every test slot.
QTEST_MAIN(TstMainWindow)
#include "tst_main_window.moc"
