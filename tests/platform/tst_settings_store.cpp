/*
 * Runs one contract against both settings stores, the in-memory one and the QSettings-backed one.
 * It then checks the QSettings store alone for persistence across instances and for seeing a file
 * rewritten by another process. The user-scope native path is moved into a temporary directory
 * once, and each test starts by deleting the file, so no test sees another's values.
 */
#include "platform/qt_settings_store.h"
#include "platform/testing/memory_settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using platform::SettingsStore;
namespace settings = platform::settings;

class TestSettingsStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    std::unique_ptr<SettingsStore> makeStore(const QString& kind)
    {
        // Any kind other than "memory" gets the QSettings store.
        if (kind == QLatin1String("memory"))
            return std::make_unique<platform::testing::MemorySettingsStore>();
        return std::make_unique<platform::QtSettingsStore>();
    }

    // With the path moved in initTestCase, the QSettings store's file is expected at this place
    // under the temporary directory.
    QString settingsFile() const { return m_home.filePath(QStringLiteral("Fenwaldo/Korvalim.conf")); }

    // What the server monitor, another process, leaves in the file.
    void writeAsAnotherProcess(const QByteArray& content)
    {
        // The folder may not exist yet, since init deletes only the file; Truncate replaces
        // whatever an earlier write left.
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.path());
    }

    void init() { QFile::remove(settingsFile()); }

    void contract_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("memory") << "memory";
        QTest::newRow("QSettings") << "qt";
    }

    void contract()
    {
        QFETCH(QString, kind);
        const auto store = makeStore(kind);

        QVERIFY(!store->contains(settings::MaintenanceMachine));
        // An absent key reads as an invalid QVariant, not as zero or an empty string.
        QVERIFY(!store->value(settings::ShowReminders).isValid());

        store->setValue(settings::ShowReminders, 1);
        store->setValue(settings::MaintenanceMachine, QString());
        QVERIFY(store->contains(settings::ShowReminders));
        QCOMPARE(store->value(settings::ShowReminders).toInt(), 1);
        QVERIFY2(store->contains(settings::MaintenanceMachine), "an empty value still exists");

        // The main window's subkey and the vendor key are separate.
        QVERIFY(!store->contains(QStringLiteral("MostraLembrete")));
        // ShowReminders is the main window's MostraLembrete subkey, so writing it creates no bare
        // MostraLembrete key.
        QCOMPARE(settings::mainWindowValue(QStringLiteral("MostraLembrete")), settings::ShowReminders);

        store->remove(settings::ShowReminders);
        QVERIFY(!store->contains(settings::ShowReminders));
        QVERIFY(store->contains(settings::MaintenanceMachine));
    }

    void valuesPersistForTheNextStart()
    {
        {
            // This store is destroyed at the end of the block, so the next one can find the values
            // only through the file. The text holds a comma, a semicolon and quotes, which must
            // come back unchanged.
            platform::QtSettingsStore store;
            QCOMPARE(store.fileName(), settingsFile());
            store.setValue(settings::mainWindowValue(QStringLiteral("txt1TEXTO")),
                           QStringLiteral("Loja, Centro; \"Matriz\""));
            store.setValue(settings::ShowReminders, 0);
        }
        const platform::QtSettingsStore next;
        QCOMPARE(next.value(settings::mainWindowValue(QStringLiteral("txt1TEXTO"))).toString(),
                 QStringLiteral("Loja, Centro; \"Matriz\""));
        QCOMPARE(next.value(settings::ShowReminders).toInt(), 0);
    }

    void seesWhatTheMonitorWrites()
    {
        // The store exists before the file is written, so each read must reflect the latest
        // content on disk, not what was there when it opened.
        const platform::QtSettingsStore store;
        writeAsAnotherProcess("[General]\nM8H23N51-59G0-1087-4MN5-7010204CMVEW=ONLINE\n");
        QCOMPARE(store.value(settings::ServerStatus).toString(), QStringLiteral("ONLINE"));

        writeAsAnotherProcess("[General]\nM8H23N51-59G0-1087-4MN5-7010204CMVEW=OFFLINE\newn=1\n");
        QCOMPARE(store.value(settings::ServerStatus).toString(), QStringLiteral("OFFLINE"));
        // The second write also adds a key, and the store sees keys that appear, not only values
        // that change.
        QVERIFY(store.contains(settings::MaintenanceMachine));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
