// The free-room check start-up makes before opening any database.
#include "platform/disk_space.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

class TstDiskSpace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the minimum free bytes required, a path under a temporary folder, and whether
    // that path is expected to be reported as short.
    void shortOfSpace_data()
    {
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<QString>("sub"); // "" for the folder itself
        QTest::addColumn<bool>("lacking");
        QTest::newRow("room enough") << qint64(1) << "" << false;
        // No disk has qint64's maximum free, so this row must report the folder.
        QTest::newRow("no disk has that much") << std::numeric_limits<qint64>::max() << "" << true;
        // A folder not made yet is measured where it will be made.
        QTest::newRow("a folder not made yet") << std::numeric_limits<qint64>::max() << "a/b/c" << true;
        // A missing folder with a tiny minimum is not reported, so a folder's absence alone does
        // not count as shortness.
        QTest::newRow("a folder not made yet, room enough") << qint64(1) << "a/b/c" << false;
    }
    void shortOfSpace()
    {
        QFETCH(qint64, minimum);
        QFETCH(QString, sub);
        QFETCH(bool, lacking);
        QTemporaryDir dir;
        // The nested path is never created.
        const QString folder = sub.isEmpty() ? dir.path() : dir.filePath(sub);
        const std::optional<QString> full = platform::folderShortOfSpace({folder}, minimum);
        QCOMPARE(full.has_value(), lacking);
        // The name returned is the folder exactly as it was passed in, not the place where it was
        // actually measured.
        if (full)
            QCOMPARE(*full, folder);
    }

    void firstFolderShortIsNamed()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        // Both folders are short, and the first one in list order is the one returned.
        QCOMPARE(platform::folderShortOfSpace({a.path(), b.path()}, std::numeric_limits<qint64>::max()), a.path());
    }
};

QTEST_APPLESS_MAIN(TstDiskSpace)
#include "tst_disk_space.moc"
