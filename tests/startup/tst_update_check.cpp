// The update check: which entry is offered, the descriptor fetched with its
// limit, and packages installed only when signed and safe to unpack.
#include "local_http_server.h"
#include "update_packages.h"

#include "platform/ini_file.h"
#include "platform/install_root.h"
#include "platform/operation_error.h"
#include "startup/update_check.h"
#include "startup/update_descriptor.h"
#include "startup/update_package.h"
#include "startup/update_settings.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace startup;

namespace {

// Drives the start-up update check and package install against temporary folders and a local HTTP
// server. Descriptor text is built from offers, parsed by readUpdateEntries and narrowed by
// selectUpdate, or fetched end to end by lookUpUpdate within StartupUpdateLimitMs. installPackage
// is fed a signed or altered download written beside the install root. A refused install is then
// compared, byte for byte, against a snapshot taken before it. Running is the version that the
// selection and lookup tests compare offers against.
const QString Running = QStringLiteral("4.9.2.0");

// One offered update, as the descriptor helper writes it: the version text and whether the OB flag
// is 1 or 0.
struct Offer {
    QString version;
    bool mandatory;
};

QByteArray descriptor(const QList<Offer>& offers)
{
    QByteArray text =
        "[RESUMO_ATUALIZ]\r\nNR_ATUALIZ=" + QByteArray::number(offers.size()) + "\r\n[ATUALIZACOES_DISP]\r\n";
    for (int n = 1; n <= offers.size(); ++n)
        text += "AT" + QByteArray::number(n) + "=" + offers[n - 1].version.toLatin1() + "\r\n";
    text += "[OBRIG_ATU]\r\n";
    for (int n = 1; n <= offers.size(); ++n)
        text += "OB" + QByteArray::number(n) + "=" + (offers[n - 1].mandatory ? "1" : "0") + "\r\n";
    text += "[ARQUIVO]\r\n";
    for (int n = 1; n <= offers.size(); ++n)
        text += "ARQ" + QByteArray::number(n) + "=pacote" + QByteArray::number(n) + ".exe\r\n";
    return text;
}

// Every file below the folder with its contents.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden picks up dot-named downloads such as .setup.baixando, and System makes QDir list
    // broken symlinks as well, so anything an unpack leaves behind shows up in the comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A path that cannot be opened is still recorded, under a marker text, so its presence
        // alone is enough to make two snapshots differ.
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<link or unreadable>"));
    }
    return files;
}

// Stands in for a finished download, writing a dot-named file inside the temporary folder and
// returning its path for installPackage.
QString writeDownload(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral(".baixado"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

class TstUpdateCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected rows show the rule: an offer must be newer than Running by plain text
    // comparison. The first newer mandatory entry is taken. A newer entry that is not mandatory is
    // taken only when it is the last one.
    void selectsTheOfferedEntry_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("offered");
        QTest::newRow("no entries") << descriptor({}) << "";
        QTest::newRow("no descriptor at all") << QByteArray() << "";
        // The first entry is mandatory and newer, so it is chosen before the later non-mandatory
        // one.
        QTest::newRow("first newer mandatory wins") << descriptor({{"4.9.3.0", true}, {"4.9.4.0", false}}) << "4.9.3.0";
        QTest::newRow("newer in the middle, not mandatory, never offered")
            << descriptor({{"4.9.3.0", false}, {"4.9.2.0", false}}) << "";
        QTest::newRow("last entry newer") << descriptor({{"4.9.1.0", true}, {"4.9.3.0", false}}) << "4.9.3.0";
        QTest::newRow("texts compared by character: 4.10 sorts before 4.9") << descriptor({{"4.10.0.0", true}}) << "";
        QTest::newRow("older mandatory skipped") << descriptor({{"4.9.1.0", true}, {"5.0.0.0", true}}) << "5.0.0.0";
    }

    void selectsTheOfferedEntry()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, offered);
        QTemporaryDir dir;
        // The text is written to disk because readUpdateEntries reads through an IniFile, and the
        // empty-descriptor row writes a zero-byte file.
        QFile file(dir.filePath(QStringLiteral("vnv.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const std::optional<UpdateEntry> entry =
            selectUpdate(readUpdateEntries(platform::IniFile(file.fileName())), Running);
        // An absent selection is turned into an empty string, so that rows expecting no offer can
        // use "".
        QCOMPARE(entry ? entry->version : QString(), offered);
    }

    // No OB1 key is written, yet exactly one entry is still expected. The file name is cut down to
    // its base name, so ../../.bashrc becomes .bashrc. The DT1 text is read with the day first.
    void descriptorNamesOnlyPlainFiles()
    {
        QTemporaryDir dir;
        platform::IniFile ini(dir.filePath(QStringLiteral("vnv.ini")));
        ini.writeInt(QStringLiteral("RESUMO_ATUALIZ"), QStringLiteral("NR_ATUALIZ"), 1);
        ini.writeString(QStringLiteral("ATUALIZACOES_DISP"), QStringLiteral("AT1"), QStringLiteral("9.0.0.0"));
        ini.writeString(QStringLiteral("ARQUIVO"), QStringLiteral("ARQ1"), QStringLiteral("../../.bashrc"));
        ini.writeString(QStringLiteral("DATALANC"), QStringLiteral("DT1"), QStringLiteral("10/12/2026"));
        const QList<UpdateEntry> entries = readUpdateEntries(ini);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].fileName, QStringLiteral(".bashrc"));
        QCOMPARE(entries[0].released, QDate(2026, 12, 10));
    }

    void lookUpFetchesWritesAndReadsTheDescriptor()
    {
        LocalHttpServer server;
        server.put(QStringLiteral("/download/novaversao2.txt"), descriptor({{"4.9.3.0", true}}));
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        UpdateSettings settings;
        settings.server = server.url();
        // StartupUpdateLimitMs bounds how long the fetch may take. reached means the server
        // answered, and offer holds the entry selectUpdate chose.
        const UpdateLookup lookup = lookUpUpdate(root, settings, Running, StartupUpdateLimitMs);
        QVERIFY(lookup.reached);
        QVERIFY(lookup.offer);
        QCOMPARE(lookup.offer->fileName, QStringLiteral("pacote1.exe"));
        // Left for the update screen, which deletes it when it closes.
        QVERIFY(QFile::exists(root.vnvIni()));
        // The first request recorded by the server must ask that no cached copy of the descriptor
        // be used.
        QVERIFY(server.requests().value(0).toLower().contains("cache-control: no-cache"));
    }

    void unreachableServerEndsTheStartupCheckWithinItsLimit_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("takes the connection, never answers") << true;
        QTest::newRow("nothing listens") << false;
    }

    void unreachableServerEndsTheStartupCheckWithinItsLimit()
    {
        QFETCH(bool, silent);
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        UpdateSettings settings;
        LocalHttpServer server;
        // The silent row keeps a server that accepts the connection but never answers. For the
        // other row the server is closed right away, so nothing listens at its URL.
        server.setSilent(true);
        settings.server = server.url();
        if (!silent)
            server.close();
        QElapsedTimer clock;
        clock.start();
        const UpdateLookup lookup = lookUpUpdate(root, settings, Running, StartupUpdateLimitMs);
        const qint64 waited = clock.elapsed();
        qInfo("O início esperou %lld ms pela verificação de atualizações.", waited);
        QVERIFY(!lookup.reached);
        QVERIFY(!lookup.offer);
        // The limit, plus what a loaded machine takes to notice it.
        QVERIFY2(waited < StartupUpdateLimitMs + 1000, qPrintable(QString::number(waited)));
        // QFile::size gives 0 for a missing file too, so this checks that no descriptor content
        // was written.
        QCOMPARE(QFile(root.vnvIni()).size(), 0);
    }

    void signedInstallerIsInstalled()
    {
        SigningKey key;
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        const QByteArray installer = "#!/bin/sh\necho instalado\n";
        // The empty last argument is the site text used in the unknown-extension refusal. The
        // signature covers exactly the bytes written to the download.
        const QString installed = installPackage(root, writeDownload(dir, installer), QStringLiteral("setup.exe"),
                                                 key.sign(installer), key.publicKey, {});
        QCOMPARE(installed, dir.filePath(QStringLiteral("setup.exe")));
        QFile file(installed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), installer);
        // The installed copy must be executable by its owner, and the temporary download must be
        // gone afterwards.
        QVERIFY(file.permissions() & QFileDevice::ExeOwner);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral(".baixado"))));
    }

    void signedArchiveIsUnpackedUnderBaseNames()
    {
        SigningKey key;
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        // Both entries sit under a pacote/ folder, which the install flattens to base names
        // directly in the root.
        const QByteArray archive = makeArchive({{QStringLiteral("pacote/setup.exe"), "#!/bin/sh\n", {}},
                                                {QStringLiteral("pacote/leiame.txt"), "novidades", {}}});
        const QString installer = installPackage(root, writeDownload(dir, archive), QStringLiteral("setup.rar"),
                                                 key.sign(archive), key.publicKey, {});
        // For an archive the returned path is the unpacked installer, not the archive. The archive
        // itself stays behind as setup.rar.
        QCOMPARE(installer, dir.filePath(QStringLiteral("setup.exe")));
        QFile notes(dir.filePath(QStringLiteral("leiame.txt")));
        QVERIFY(notes.open(QIODevice::ReadOnly));
        QCOMPARE(notes.readAll(), QByteArray("novidades"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("setup.rar"))));
        QVERIFY(!QDir(dir.filePath(QStringLiteral("pacote"))).exists());
    }

    // `how` says what the test body does to the signature or the bytes. With "signed" the
    // signature is left valid, so the refusal must come from the archive contents or the name.
    // Every row places its package in a root that already holds an older setup.exe.
    void refusedPackageChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("refusal");
        const QByteArray archive = makeArchive({{QStringLiteral("setup.exe"), "#!/bin/sh\nnovo\n", {}}});
        QTest::newRow("tampered") << archive << "setup.rar"
                                  << "tampered" << unsignedPackageText();
        QTest::newRow("unsigned") << archive << "setup.rar"
                                  << "unsigned" << unsignedPackageText();
        QTest::newRow("wrong key") << archive << "setup.rar"
                                   << "wrong key" << unsignedPackageText();
        // A plain installer with one bit flipped must fail the same signature check that archives
        // go through.
        QTest::newRow("installer tampered") << QByteArray("#!/bin/sh\nnovo\n") << "setup.exe"
                                            << "tampered" << unsignedPackageText();
        QTest::newRow("path traversal") << makeArchive({{QStringLiteral("setup.exe"), "#!/bin/sh\n", {}},
                                                        {QStringLiteral("../fora.txt"), "x", {}}})
                                        << "setup.rar"
                                        << "signed" << extractionFailedText();
        QTest::newRow("absolute path") << makeArchive({{QStringLiteral("setup.exe"), "#!/bin/sh\n", {}},
                                                       {QStringLiteral("/tmp/fora.txt"), "x", {}}})
                                       << "setup.rar"
                                       << "signed" << extractionFailedText();
        QTest::newRow("symlink") << makeArchive({{QStringLiteral("setup.exe"), {}, QStringLiteral("/bin/sh")}})
                                 << "setup.rar"
                                 << "signed" << extractionFailedText();
        // Two entries flatten to the same base name setup.exe, and the rows below must be refused
        // even though their signature is valid.
        QTest::newRow("same name twice") << makeArchive({{QStringLiteral("a/setup.exe"), "1", {}},
                                                         {QStringLiteral("b/setup.exe"), "2", {}}})
                                         << "setup.rar"
                                         << "signed" << extractionFailedText();
        QTest::newRow("no installer inside") << makeArchive({{QStringLiteral("outro.exe"), "1", {}}}) << "setup.rar"
                                             << "signed" << extractionFailedText();
        QTest::newRow("not an archive") << QByteArray("lixo").repeated(50) << "setup.rar"
                                        << "signed" << extractionFailedText();
        // Upper-case SETUP.EXE is not accepted as the installer extension. The refusal text
        // includes the site passed to installPackage.
        QTest::newRow("extension in capitals")
            << QByteArray("#!/bin/sh\n") << "SETUP.EXE"
            << "signed" << unknownExtensionText(QStringLiteral("https://balcora.example/"));
    }

    void refusedPackageChangesNothing()
    {
        QFETCH(QByteArray, package);
        QFETCH(QString, fileName);
        QFETCH(QString, how);
        QFETCH(QString, refusal);
        SigningKey key;
        QTemporaryDir outer;
        const QString rootPath = outer.filePath(QStringLiteral("raiz"));
        // The root is a subfolder, so a snapshot of the outer folder also catches files written
        // just outside the root, such as ../fora.txt.
        QDir().mkpath(rootPath);
        const platform::InstallRoot root(rootPath);
        QFile old(root.path() + QStringLiteral("/setup.exe"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("#!/bin/sh\nversão anterior\n");
        old.close();

        // The signature is made before any tampering, so a flipped byte no longer matches it.
        // "wrong key" signs with a fresh key that the install does not trust.
        QString signature = key.sign(package);
        if (how == QLatin1String("tampered"))
            package[package.size() / 2] = char(package[package.size() / 2] ^ 0x01);
        else if (how == QLatin1String("unsigned"))
            signature.clear();
        else if (how == QLatin1String("wrong key"))
            signature = SigningKey().sign(package);
        const QString downloaded = root.path() + QStringLiteral("/.setup.baixando");
        QFile file(downloaded);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(package);
        file.close();
        // The snapshot is taken after the download exists, so it includes the download and the
        // older setup.exe.
        const QMap<QString, QByteArray> before = snapshot(outer.path());

        try {
            installPackage(root, downloaded, fileName, signature, key.publicKey,
                           QStringLiteral("https://balcora.example/"));
            // Reaching this line means installPackage returned, which is itself the failure.
            QFAIL("the package was installed");
        } catch (const platform::OperationError& error) {
            QCOMPARE(error.text(), refusal);
            QCOMPARE(error.caption(), QStringLiteral("Erro"));
        }
        // The expected state is the old tree with only the download removed: a refused package is
        // deleted, and nothing else may change.
        QMap<QString, QByteArray> after = before;
        after.remove(downloaded);
        QCOMPARE(snapshot(outer.path()), after);
        // The absolute-path row must not have written outside the temporary folders.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/fora.txt")));
    }
};

QTEST_GUILESS_MAIN(TstUpdateCheck)
#include "tst_update_check.moc"
