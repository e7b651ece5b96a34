// The update screen against a web server on 127.0.0.1: what it offers, what
// it downloads, and that only a package signed by the configured key is
// installed and started.
#include "local_http_server.h"
#include "update_packages.h"

#include "platform/testing/recording_message_service.h"
#include "startup/ui/tfnovaversao.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace startup;

namespace {

// Drives the update dialog TFNovaVersao in process against a LocalHttpServer. A recording message
// service captures every message, and a start callback records the installer path instead of
// launching it. UpdateServer publishes a one-entry descriptor with a link, notes, a signature and
// the package. Screen holds the temporary root and settings the dialog is built with. Each test
// clicks or calls verify and download in that order, then checks the button states, the messages
// shown, what was started and whether files were left in the root. Installer is both the served
// package and the bytes that get signed.
const QByteArray Installer = "#!/bin/sh\necho nova versão\n";

// Enabled state of the four buttons, in the same order that buttonsOf reads them.
struct Buttons {
    bool verify, download, cancel, exit;
    bool operator==(const Buttons&) const = default;
};

Buttons buttonsOf(const TFNovaVersao& screen)
{
    return {screen.verifyButton()->isEnabled(), screen.downloadButton()->isEnabled(),
            screen.cancelButton()->isEnabled(), screen.exitButton()->isEnabled()};
}

// An update server offering version 4.9.3.0 as setup.exe, signed by `key`.
class UpdateServer {
public:
    // LINK1 always names /pacotes/setup.exe while the package is served at packagePath. Passing
    // another path therefore makes the download link answer 404. The entry is mandatory and the
    // size text is "0,01". ASS1 carries the given signature, and it is empty when none is given.
    explicit UpdateServer(const QString& signature, const QString& packagePath = QStringLiteral("/pacotes/setup.exe"))
    {
        http.put(QStringLiteral("/download/novaversao2.txt"),
                 "[RESUMO_ATUALIZ]\r\nNR_ATUALIZ=1\r\n[ATUALIZACOES_DISP]\r\nAT1=4.9.3.0\r\n[OBRIG_ATU]\r\nOB1=1\r\n"
                 "[URL]\r\nLINK1=" +
                     http.url(QStringLiteral("/pacotes/setup.exe")).toEncoded() +
                     "\r\n"
                     "[ARQUIVO]\r\nARQ1=setup.exe\r\n[TAMDAVERSAO]\r\nTAM1=0,01\r\n[DATALANC]\r\nDT1=10/12/2026\r\n"
                     "[NOTASDAVERSAO]\r\nNV1=" +
                     http.url(QStringLiteral("/notas.txt")).toEncoded() +
                     "\r\n"
                     "[ASSINATURA]\r\nASS1=" +
                     signature.toLatin1() + "\r\n");
        http.put(QStringLiteral("/notas.txt"), "Correções no caixa.\nVeja https://balcora.example/notas\n");
        http.put(packagePath, Installer);
    }

    LocalHttpServer http;
};

class Screen {
public:
    // root is built from dir.path() in the initializer list. This works because members are
    // initialised in declaration order and dir is declared first. The internet check returns the
    // fixed flag, and the start callback only appends the path to started.
    Screen(const QUrl& server, const QByteArray& publicKey, bool internet = true) : root(dir.path())
    {
        UpdateSettings settings;
        settings.server = server;
        settings.publicKey = publicKey;
        screen = std::make_unique<TFNovaVersao>(UpdateScreenContext{messages, root, settings, QStringLiteral("4.9.2.0"),
                                                                    [internet] { return internet; },
                                                                    [this](const QString& path) { started << path; }});
    }

    QTemporaryDir dir;
    platform::InstallRoot root;
    platform::testing::RecordingMessageService messages;
    QStringList started;
    // Declared last, so the dialog is destroyed before the message service, root and list it was
    // given.
    std::unique_ptr<TFNovaVersao> screen;
};

} // namespace

class TstUpdateScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offersTheUpdateAndInstallsTheSignedPackage()
    {
        SigningKey key;
        UpdateServer server(key.sign(Installer));
        Screen s(server.http.url(), key.publicKey);
        // Before any check only verify and exit are enabled.
        QCOMPARE(buttonsOf(*s.screen), (Buttons{true, false, false, true}));
        s.screen->verifyButton()->click();
        QCOMPARE(s.screen->offeredVersion()->text(), QStringLiteral("4.9.3.0"));
        QCOMPARE(s.screen->fileNameEdit()->text(), QStringLiteral("setup.exe"));
        QCOMPARE(s.screen->sizeEdit()->text(), QStringLiteral("0,01"));
        QCOMPARE(s.screen->releaseDate()->date(), QDate(2026, 12, 10));
        QVERIFY(s.screen->notes()->toPlainText().contains(QStringLiteral("Correções no caixa.")));
        QVERIFY(s.screen->notes()->toHtml().contains(QStringLiteral("href=\"https://balcora.example/notas\"")));
        QCOMPARE(
            s.messages.shown().last().text,
            QStringLiteral(
                "Uma nova versão do Balcora está disponível.\r\nClique em 'Download' para iniciar a atualização!"));
        QCOMPARE(buttonsOf(*s.screen), (Buttons{true, true, false, true}));
        // Verifying from the screen does not leave the descriptor file in the root.
        QVERIFY(!QFile::exists(s.root.vnvIni()));

        s.screen->downloadButton()->click();
        QCOMPARE(s.screen->windowTitle(), QStringLiteral("Por favor, aguarde... Baixando instalador."));
        // While downloading, only cancel stays enabled.
        QCOMPARE(buttonsOf(*s.screen), (Buttons{false, false, true, false}));
        // Waits for the asynchronous download to finish, pass the signature check and be handed to
        // the start callback as root/setup.exe.
        QTRY_COMPARE(s.started, QStringList{s.dir.filePath(QStringLiteral("setup.exe"))});
        QFile installed(s.started.first());
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), Installer);
        QCOMPARE(
            s.messages.shown().last().text,
            QStringLiteral(
                "Download concluído.\r\n\r\nO Balcora será finalizado para \r\nque as atualizações sejam aplicadas."));
        // The last request, the package download, carries a User-Agent built from the running
        // version given to the screen.
        QVERIFY(server.http.requests().last().contains("User-Agent: Balcora v4.9.2.0"));
        QCOMPARE(s.screen->result(), int(QDialog::Accepted));
    }

    void packageNotSignedByTheConfiguredKeyIsNotStarted_data()
    {
        QTest::addColumn<bool>("wrongKey");
        QTest::newRow("signed by another key") << true;
        QTest::newRow("no signature") << false;
    }

    void packageNotSignedByTheConfiguredKeyIsNotStarted()
    {
        QFETCH(bool, wrongKey);
        SigningKey key;
        // Both rows end with a signature that the configured key cannot confirm: either one made
        // by a fresh key, or an empty ASS1.
        UpdateServer server(wrongKey ? SigningKey().sign(Installer) : QString());
        Screen s(server.http.url(), key.publicKey);
        s.screen->verifyButton()->click();
        s.screen->downloadButton()->click();
        // The download is asynchronous, so the test first waits until the offer message has been
        // replaced by whatever came next.
        QTRY_VERIFY(s.messages.shown().last().text !=
                    QStringLiteral("Uma nova versão do Balcora está disponível.\r\n"
                                   "Clique em 'Download' para iniciar a atualização!"));
        QCOMPARE(s.messages.shown().last().text,
                 QStringLiteral("A atualização baixada não tem uma assinatura válida e foi descartada.\r\n\r\n"
                                "Nada foi instalado. Tente novamente mais tarde ou baixe a atualização no site."));
        QVERIFY(s.started.isEmpty());
        // Even hidden files must be gone, so the discarded download leaves nothing in the root.
        QVERIFY(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // After a refusal verify stays disabled, but download can be tried again.
        QCOMPARE(buttonsOf(*s.screen), (Buttons{false, true, false, true}));
    }

    void missingPackageShowsTheStatusCode()
    {
        SigningKey key;
        UpdateServer server(key.sign(Installer), QStringLiteral("/outro/lugar.exe"));
        Screen s(server.http.url(), key.publicKey);
        s.screen->verifyButton()->click();
        s.screen->downloadButton()->click();
        QTRY_COMPARE(s.screen->windowTitle(), QStringLiteral("Conexão perdida."));
        // The HTTP status code is shown as the message caption. Cancel stays enabled here, unlike
        // after a refusal.
        QCOMPARE(s.messages.shown().last().caption, QStringLiteral("404"));
        QCOMPARE(s.messages.shown().last().text, QStringLiteral("Ocorreu um erro.\r\nTente novamente!"));
        QCOMPARE(buttonsOf(*s.screen), (Buttons{false, true, true, true}));
        QCOMPARE(s.screen->progressBar()->value(), 0);
        QVERIFY(s.started.isEmpty());
    }

    void noUpdateIsSaidOnlyWhenAskedFromTheMainWindow_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QStringList>("shown");
        // From the main window a single "no update" message is expected. From start-up nothing at
        // all is shown.
        QTest::newRow("main window") << TFNovaVersao::FromMainWindow << QStringList{"Nenhuma atualização disponível."};
        QTest::newRow("start-up") << TFNovaVersao::FromStartup << QStringList{};
    }

    void noUpdateIsSaidOnlyWhenAskedFromTheMainWindow()
    {
        QFETCH(QString, caller);
        QFETCH(QStringList, shown);
        LocalHttpServer http;
        // A count of 0 with no other sections, so verify finds nothing to offer.
        http.put(QStringLiteral("/download/novaversao2.txt"), "[RESUMO_ATUALIZ]\r\nNR_ATUALIZ=0\r\n");
        Screen s(http.url(), SigningKey().publicKey);
        s.screen->setCaller(caller);
        s.screen->verify();
        QStringList texts;
        for (const auto& message : s.messages.shown())
            texts << message.text;
        QCOMPARE(texts, shown);
        QVERIFY(!s.screen->downloadButton()->isEnabled());
    }

    void interruptedDownloadLeavesNothing_data()
    {
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cancelOn");
        QTest::newRow("cancelled") << true << "Cancelado."
                                   << "Pergunta: Confirma cancelamento?" << false;
        // Without user action the download must fail on its own. That is why the wait below allows
        // 10 seconds.
        QTest::newRow("server stops answering")
            << false << "Conexão perdida."
            << "Erro: Cód: 1004\r\n\r\nOcorreu um erro.\r\nTente novamente!" << true;
    }

    void interruptedDownloadLeavesNothing()
    {
        QFETCH(bool, byUser);
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(bool, cancelOn);
        SigningKey key;
        UpdateServer server(key.sign(Installer));
        // The package path accepts the request but never answers, so the download stays in
        // progress until it is cancelled or fails.
        server.http.silence(QStringLiteral("/pacotes/setup.exe"));
        Screen s(server.http.url(), key.publicKey);
        s.screen->verify();
        s.screen->downloadButton()->click();
        if (byUser) {
            // Queues a yes for the confirmation question that cancelling asks.
            s.messages.queueAnswer(true);
            s.screen->cancelButton()->click();
        }
        QTRY_COMPARE_WITH_TIMEOUT(s.screen->windowTitle(), caption, 10000);
        QCOMPARE(s.messages.shown().last().caption + QStringLiteral(": ") + s.messages.shown().last().text, shown);
        // Cancel is left enabled only after a lost connection, not after a cancel the user
        // confirmed.
        QCOMPARE(buttonsOf(*s.screen), (Buttons{false, true, cancelOn, true}));
        QVERIFY(s.started.isEmpty());
        QVERIFY(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void withoutInternetNothingIsAsked()
    {
        LocalHttpServer http;
        // With the internet check returning false, verify must show one message and send no
        // request.
        Screen s(http.url(), SigningKey().publicKey, false);
        s.screen->verify();
        QCOMPARE(s.messages.shown().size(), 1);
        QCOMPARE(s.messages.shown().first().text,
                 QStringLiteral(
                     "Não foi possível realizar a conexão.\r\n\r\nVerifique sua conexão com a internet e/ou as\r\n"
                     "configurações do seu firewall!"));
        QVERIFY(http.requests().isEmpty());
    }

    void offeredAtStartupCannotBeVerifiedAgain()
    {
        SigningKey key;
        UpdateServer server(key.sign(Installer));
        Screen s(server.http.url(), key.publicKey);
        s.screen->setCaller(TFNovaVersao::FromStartup);
        s.screen->verify();
        // When the offer was made at start-up, verify is disabled once it has run.
        QCOMPARE(buttonsOf(*s.screen), (Buttons{false, true, false, true}));
    }
};

QTEST_MAIN(TstUpdateScreen)
#include "tst_update_screen.moc"
