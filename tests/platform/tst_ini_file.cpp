/*
 * Checks IniFile against files in the fixture's temporary folder: fileWith writes given bytes to
 * one test.ini, and bytesOf reads a file back raw. The read rows show case-blind section and key
 * lookup, trimmed entries, comment lines, duplicates, and Latin-1 or UTF-8 input decoded to the
 * same text. savedBytes_data pairs a starting file with an edit kept as an IniEdit and the exact
 * bytes save() must produce. Those rows cover CRLF line ends, in-place rewrites, and the encoding
 * being kept or changed. Further tests cover a missing file, unsaved edits held in memory, and a
 * save refused through a symbolic link.
 */
#include "platform/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using platform::IniFile;

using IniEdit = std::function<void(IniFile&)>;
// Lets a std::function be stored in a QTest data column.
Q_DECLARE_METATYPE(IniEdit)

class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call overwrites the same test.ini, so each row starts from just its own bytes. A
    // failed write aborts the whole run through qFatal.
    QString fileWith(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("test.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // A missing file reads as a marker that no expected content equals, so it cannot pass for an
    // empty file.
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private Q_SLOTS:
    // "<default>" is the fallback given to readString. readString() also requires valueExists to
    // be true exactly on the rows whose expected value differs from it.
    void readString_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        const QByteArray db = "[DATABASE]\r\nDATABASE=192.168.0.10:C:\\Balcora\\BALCORA.FDB\r\nTPINST=1\r\nSERVER=\r\n";
        QTest::newRow("exact names") << db << "DATABASE"
                                     << "TPINST"
                                     << "1";
        QTest::newRow("section and key in another case") << db << "database"
                                                         << "tpInst"
                                                         << "1";
        QTest::newRow("colons and backslashes kept") << db << "Database"
                                                     << "Database"
                                                     << "192.168.0.10:C:\\Balcora\\BALCORA.FDB";
        // A key present with an empty value returns the empty string and counts as existing.
        QTest::newRow("empty value is not the default") << db << "DATABASE"
                                                        << "SERVER"
                                                        << "";
        QTest::newRow("missing key gives the default") << db << "DATABASE"
                                                       << "PORTA"
                                                       << "<default>";
        QTest::newRow("missing section gives the default") << db << "MAQUINA"
                                                           << "TPINST"
                                                           << "<default>";

        const QByteArray raw = "[TEXTO1]\nCAPTION=Preço: R$ 1,50; à vista \"hoje\" c:\\dir\\ 'x' a=b\n";
        QTest::newRow("commas semicolons quotes kept, LF lines")
            << raw << "TEXTO1"
            << "CAPTION"
            << "Preço: R$ 1,50; à vista \"hoje\" c:\\dir\\ 'x' a=b";
        // Spaces around the key and around the value are trimmed, but the space inside the value
        // stays.
        QTest::newRow("blanks around key and value dropped")
            << QByteArray("[A]\r\n  Nome   =   Loja Central  \r\n") << "a"
            << "nome"
            << "Loja Central";
        // A line starting with a semicolon is a comment, so no key named ";k" exists.
        QTest::newRow("comment line is not an entry") << QByteArray("[A]\n;k=1\n") << "A"
                                                      << ";k"
                                                      << "<default>";
        // Entries above the first header belong to no section, not even the one with an empty
        // name.
        QTest::newRow("lines before the first section are not entries") << QByteArray("k=1\n[A]\n") << ""
                                                                        << "k"
                                                                        << "<default>";
        // Keys that match without regard to case are duplicates, and the first one is the one
        // read.
        QTest::newRow("first of two entries wins") << QByteArray("[A]\nk=1\nK=2\n") << "A"
                                                   << "k"
                                                   << "1";
        // A later header matching A in any case continues the same section for lookup.
        QTest::newRow("second copy of a section is searched") << QByteArray("[A]\nk=1\n[B]\n[a]\nj=2\n") << "A"
                                                              << "j"
                                                              << "2";
        QTest::newRow("Latin-1 bytes") << QByteArray("[EMPRESA]\nNOME=Padaria S\xe3o Jo\xe3o\n") << "EMPRESA"
                                       << "NOME"
                                       << "Padaria São João";
        // The byte-order mark is skipped and the rest is read as UTF-8.
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBF[EMPRESA]\nNOME=Padaria S\xC3\xA3o Jo\xC3\xA3o\n") << "EMPRESA"
            << "NOME"
            << "Padaria São João";
        QTest::newRow("last line without line end") << QByteArray("[A]\r\nk=fim") << "A"
                                                    << "k"
                                                    << "fim";
    }

    void readString()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);

        const IniFile ini(fileWith(content));
        QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), expected);
        QCOMPARE(ini.valueExists(section, key), expected != QLatin1String("<default>"));
    }

    // One value is read three ways, each with its own fallback.
    void readNumbers_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expectedInt");      // default 42
        QTest::addColumn<bool>("expectedBool");    // default true
        QTest::addColumn<qint64>("expectedInt64"); // default 42

        QTest::newRow("decimal") << QByteArray("k=12632256") << 12632256 << true << qint64(12632256);
        // Zero reads as false, and any other number reads as true.
        QTest::newRow("zero") << QByteArray("k=0") << 0 << false << qint64(0);
        QTest::newRow("negative") << QByteArray("k=-3") << -3 << true << qint64(-3);
        QTest::newRow("blanks around") << QByteArray("k =  7 ") << 7 << true << qint64(7);
        // The whole trimmed value must be a number; anything else gives the fallback.
        QTest::newRow("trailing text") << QByteArray("k=12abc") << 42 << true << qint64(42);
        QTest::newRow("not a number") << QByteArray("k=Sim") << 42 << true << qint64(42);
        QTest::newRow("empty") << QByteArray("k=") << 42 << true << qint64(42);
        // The value is too big for int, so readInt falls back while readInt64 parses it.
        QTest::newRow("too large") << QByteArray("k=99999999999") << 42 << true << qint64(Q_INT64_C(99999999999));
        QTest::newRow("missing") << QByteArray("j=1") << 42 << true << qint64(42);
    }

    void readNumbers()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expectedInt);
        QFETCH(bool, expectedBool);

        // The section and key are written in one case and read in another.
        const IniFile ini(fileWith("[BALANCA]\r\n" + value + "\r\n"));
        QCOMPARE(ini.readInt(QStringLiteral("balanca"), QStringLiteral("K"), 42), expectedInt);
        QCOMPARE(ini.readBool(QStringLiteral("balanca"), QStringLiteral("K"), true), expectedBool);
        // QTEST fetches the expected value by column name, which is why that column has no QFETCH.
        QTEST(ini.readInt64(QStringLiteral("balanca"), QStringLiteral("K"), 42), "expectedInt64");
    }

    // The second wallpaper block merges into the first. Names keep their first spelling and place,
    // align is not listed again, and LEFT is appended.
    void namesKeepFileOrder()
    {
        const IniFile ini(
            fileWith("[WALLPAPER]\nTOP=1\nALIGN=alNone\n[TEXTO1]\nCAPTION=x\n[wallpaper]\nalign=y\nLEFT=3\n"));
        QCOMPARE(ini.sectionNames(), (QStringList{"WALLPAPER", "TEXTO1"}));
        QCOMPARE(ini.keyNames(QStringLiteral("Wallpaper")), (QStringList{"TOP", "ALIGN", "LEFT"}));
        QVERIFY(ini.sectionExists(QStringLiteral("texto1")));
        QVERIFY(!ini.sectionExists(QStringLiteral("TEXTO2")));
    }

    void savedBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<IniEdit>("edit");
        QTest::addColumn<QByteArray>("after");

        // With no edits, save still rewrites every line end as CRLF and ends the last line with
        // one. It keeps comments, blank lines and the spaces around entries.
        QTest::newRow("untouched file gets CRLF only")
            << QByteArray("; gerado\n[A]\n  k = 1 \n\n[B]\nj=2") << IniEdit([](IniFile&) {})
            << QByteArray("; gerado\r\n[A]\r\n  k = 1 \r\n\r\n[B]\r\nj=2\r\n");
        // Matching ignores case, but the file keeps the first spelling of both the key and the
        // header.
        QTest::newRow("rewritten key keeps its spelling and place")
            << QByteArray("[Database]\r\nDATABASE=C:\\Balcora\\BALCORA.FDB\r\nTPINST=0\r\n")
            << IniEdit(
                   [](IniFile& ini) { ini.writeString("DATABASE", "database", "SERVIDOR:C:\\Balcora\\BALCORA.FDB"); })
            << QByteArray("[Database]\r\nDATABASE=SERVIDOR:C:\\Balcora\\BALCORA.FDB\r\nTPINST=0\r\n");
        // A new key goes after the section's last entry, ahead of the blank line that follows it.
        QTest::newRow("new key after the section's entries, before its blank line")
            << QByteArray("[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n")
            << IniEdit([](IniFile& ini) { ini.writeInt("a", "n", 5); })
            << QByteArray("[A]\r\nk=1\r\nn=5\r\n\r\n[B]\r\nj=2\r\n");
        // A new section is appended at the end, with its keys in the order they were written.
        QTest::newRow("new section at the end") << QByteArray("[A]\r\nk=1\r\n") << IniEdit([](IniFile& ini) {
            ini.writeBool("MAQUINA", "ATIVA", true);
            ini.writeString("MAQUINA", "NRMAQUINA", "2");
        }) << QByteArray("[A]\r\nk=1\r\n[MAQUINA]\r\nATIVA=1\r\nNRMAQUINA=2\r\n");
        // The file starts empty, and the value is written with no quoting or escaping.
        QTest::newRow("raw value written as given")
            << QByteArray() << IniEdit([](IniFile& ini) { ini.writeString("X", "V", "a,b;c \"d\" e\\f=g"); })
            << QByteArray("[X]\r\nV=a,b;c \"d\" e\\f=g\r\n");
        // Each CRLF, LF or lone CR becomes one space, so the final CR leaves a trailing space.
        QTest::newRow("line breaks in a value become spaces")
            << QByteArray() << IniEdit([](IniFile& ini) { ini.writeString("X", "V", "um\r\ndois\ntr\u00eas\r"); })
            << QByteArray("[X]\r\nV=um dois tr\xC3\xAAs \r\n");
        // Every block whose header matches in any case is removed, along with its entries.
        QTest::newRow("erase section removes every copy")
            << QByteArray("[A]\nk=1\n[B]\nj=2\n[a]\nm=3\n") << IniEdit([](IniFile& ini) { ini.eraseSection("a"); })
            << QByteArray("[B]\r\nj=2\r\n");
        // Deleting a key absent from its section, or from a section absent from the file, changes
        // nothing.
        QTest::newRow("delete key leaves the others") << QByteArray("[A]\nk=1\nK2=2\n") << IniEdit([](IniFile& ini) {
            ini.deleteKey("a", "K");
            ini.deleteKey("A", "absent");
            ini.deleteKey("Z", "k");
        }) << QByteArray("[A]\r\nK2=2\r\n");
        // A file read as Latin-1 is saved as Latin-1 as long as every character still fits.
        QTest::newRow("Latin-1 file stays Latin-1")
            << QByteArray("[EMPRESA]\nNOME=S\xe3o Jo\xe3o\n")
            << IniEdit([](IniFile& ini) { ini.writeString("EMPRESA", "CIDADE", "Goi\u00e2nia"); })
            << QByteArray("[EMPRESA]\r\nNOME=S\xe3o Jo\xe3o\r\nCIDADE=Goi\xe2nia\r\n");
        // The euro sign has no Latin-1 byte, so the whole file, old text included, is saved as
        // UTF-8.
        QTest::newRow("Latin-1 file that no longer fits becomes UTF-8")
            << QByteArray("[EMPRESA]\nNOME=S\xe3o\n")
            << IniEdit([](IniFile& ini) { ini.writeString("EMPRESA", "MOEDA", "\u20ac"); })
            << QByteArray("[EMPRESA]\r\nNOME=S\xC3\xA3o\r\nMOEDA=\xE2\x82\xAC\r\n");
        // A byte-order mark that was read in is written back.
        QTest::newRow("byte-order mark kept")
            << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << IniEdit([](IniFile& ini) { ini.writeString("A", "k", "2"); })
            << QByteArray("\xEF\xBB\xBF[A]\r\nk=2\r\n");
        // Erasing and then writing a section rebuilds it at the end, holding only the new key.
        QTest::newRow("monitor file rewritten for a new server")
            << QByteArray(
                   "[settings]\r\ntime=5\r\nactive=1\r\npopup=0\r\nwavefile=\r\n[fail]\r\ncommand=\r\nfailcount=0\r\n"
                   "[sites]\r\nsite1=192.168.0.10\r\nsite2=old\r\n")
            << IniEdit([](IniFile& ini) {
                   ini.eraseSection("sites");
                   ini.writeString("sites", "site1", "SERVIDOR");
               })
            << QByteArray(
                   "[settings]\r\ntime=5\r\nactive=1\r\npopup=0\r\nwavefile=\r\n[fail]\r\ncommand=\r\nfailcount=0\r\n"
                   "[sites]\r\nsite1=SERVIDOR\r\n");
    }

    void savedBytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(IniEdit, edit);
        QFETCH(QByteArray, after);

        const QString path = fileWith(before);
        IniFile ini(path);
        edit(ini);
        QString error;
        // On failure, save fills in the error, which is shown as the assertion message.
        QVERIFY2(ini.save(&error), qPrintable(error));
        QCOMPARE(bytesOf(path), after);
    }

    void missingFileReadsEmptyAndIsCreatedOnSave()
    {
        // Neither the file nor its two parent folders exist yet.
        const QString path = m_dir.filePath(QStringLiteral("novo/pasta/DB.ini"));
        IniFile ini(path);
        QVERIFY(ini.sectionNames().isEmpty());
        QCOMPARE(ini.readString(QStringLiteral("DATABASE"), QStringLiteral("DATABASE"), QStringLiteral("x")),
                 QStringLiteral("x"));

        ini.writeString(QStringLiteral("DATABASE"), QStringLiteral("DATABASE"), QString());
        ini.writeString(QStringLiteral("DATABASE"), QStringLiteral("TPINST"), QString());
        // Save creates the missing folders. Empty values are written as entries with nothing after
        // the equals sign.
        QVERIFY(ini.save());
        QCOMPARE(bytesOf(path), QByteArray("[DATABASE]\r\nDATABASE=\r\nTPINST=\r\n"));

        const IniFile reread(path);
        // An empty written value reads back as existing and empty, not as the fallback.
        QVERIFY(reread.valueExists(QStringLiteral("database"), QStringLiteral("tpinst")));
        QCOMPARE(reread.readString(QStringLiteral("database"), QStringLiteral("database"), QStringLiteral("x")),
                 QString());
    }

    // Writes change only the in-memory copy. The file keeps its bytes until save, while reads
    // already see the new value.
    void changesStayInMemoryUntilSaved()
    {
        const QString path = fileWith("[A]\r\nk=1\r\n");
        IniFile ini(path);
        ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("2"));
        QCOMPARE(bytesOf(path), QByteArray("[A]\r\nk=1\r\n"));
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("2"));
    }

    // A link planted where a configuration file belongs must not redirect a
    // save (run as root, it would rewrite whatever file the link names).
    void saveRefusesASymlinkedFile_data()
    {
        QTest::addColumn<QString>("linkTarget"); // empty: DB.ini is a regular file
        QTest::addColumn<bool>("saved");
        // The two link rows cover a link to an existing file and a link to a file that does not
        // exist.
        QTest::newRow("regular file") << QString() << true;
        QTest::newRow("link to another file") << QStringLiteral("shadow") << false;
        QTest::newRow("link to a missing file") << QStringLiteral("missing") << false;
    }
    void saveRefusesASymlinkedFile()
    {
        QFETCH(QString, linkTarget);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString shadow = dir.filePath(QStringLiteral("shadow"));
        {
            QFile file(shadow);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // This marker content must come through every row unchanged.
            file.write("root:x:0:0\n");
        }
        const QString path = dir.filePath(QStringLiteral("DB.ini"));
        if (linkTarget.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[DATABASE]\r\nDATABASE=\r\n");
        } else {
            QVERIFY(QFile::link(dir.filePath(linkTarget), path));
        }

        IniFile ini(path);
        ini.writeString(QStringLiteral("DATABASE"), QStringLiteral("DATABASE"), QStringLiteral("/srv/BALCORA.FDB"));
        QString error;
        QCOMPARE(ini.save(&error), saved);

        // Whatever the outcome, the link target is left untouched, and a dangling link's target is
        // never created.
        QCOMPARE(bytesOf(shadow), QByteArray("root:x:0:0\n"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));
        if (saved) {
            QCOMPARE(bytesOf(path), QByteArray("[DATABASE]\r\nDATABASE=/srv/BALCORA.FDB\r\n"));
        } else {
            // A refused save leaves the link in place, and its error names the path.
            QVERIFY(QFileInfo(path).isSymLink());
            QVERIFY2(error.contains(QStringLiteral("link simbólico")) && error.contains(path), qPrintable(error));
        }
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_ini_file.moc"
