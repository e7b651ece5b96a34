// The Firebird wrapper: exact values both ways, NULLs, blobs, transactions and
// the errors the program reacts to.
#include "core/money.h"
#include "core/quantity.h"
#include "data/db_error.h"
#include "data/statement.h"
#include "data/values.h"
#include "support/scratch_database.h"

#include <ibase.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QTcpServer>

#include <limits>

using core::Money;
using core::Quantity;
using data::DbError;
using data::Statement;
using data::Transaction;

// Tests the Firebird wrapper's Transaction, Statement and Database against one scratch database
// shared by every test function, which initTestCase creates and cleanupTestCase releases. Most
// checks write a value into a freshly created table and read it back, comparing units or whole
// QVariants so that type, scale, rounding and NULL handling all show; others provoke engine errors
// and inspect the DbError kind, SQL code, engine codes, names and the user text built from it.
// Because the database outlives each test, tables get unique names from a counter or are
// recreated. Connection tests build Database objects of their own against the same file or a
// silent listener.
class TstFirebirdAccess : public QObject {
    Q_OBJECT

private:
    // Shared by every test function; created before the first and released after the last.
    std::unique_ptr<ScratchDatabase> m_scratch;

    QVariant roundTrip(const QString& columnType, const QVariant& value)
    {
        // A counter makes each call's table name unique across data rows, since tables created in
        // one call stay in the shared database.
        static int n = 0;
        const QString table = QStringLiteral("RT%1").arg(++n);
        Transaction tr(m_scratch->db);
        tr.execute(QStringLiteral("create table %1 (V %2)").arg(table, columnType));
        // The new table is committed before the insert uses it; the same Transaction is used again
        // after each commit, as throughout these tests.
        tr.commit();
        tr.execute(QStringLiteral("insert into %1 (V) values (?)").arg(table), {value});
        tr.commit();
        return tr.queryValue(QStringLiteral("select V from %1").arg(table));
    }

private Q_SLOTS:
    void initTestCase() { m_scratch = std::make_unique<ScratchDatabase>(); }
    void cleanupTestCase() { m_scratch.reset(); }

    void databaseIsDialect3Utf8()
    {
        Transaction tr(m_scratch->db);
        // The scratch database must be dialect 3 with 8192-byte pages and UTF8 as its default
        // character set; trim drops the padding of the system table's fixed-width name.
        QCOMPARE(tr.queryValue(QStringLiteral("select MON$SQL_DIALECT from MON$DATABASE")).toInt(), 3);
        QCOMPARE(tr.queryValue(QStringLiteral("select MON$PAGE_SIZE from MON$DATABASE")).toInt(), 8192);
        QCOMPARE(tr.queryValue(QStringLiteral("select trim(RDB$CHARACTER_SET_NAME) from RDB$DATABASE")).toString(),
                 QStringLiteral("UTF8"));
    }

    void moneyIsExact_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<qint64>("expectedUnits");
        // Units are ten-thousandths, as the row names show: 19,99 is 199900. A two-decimal column
        // rounds half away from zero, so 10050 (1,0050) comes back as 10100 (1,01) and -50 as
        // -100.
        QTest::newRow("19,99") << "NUMERIC(18,2)" << qint64(199900) << qint64(199900);
        QTest::newRow("1,00") << "NUMERIC(18,2)" << qint64(10000) << qint64(10000);
        QTest::newRow("largest amount") << "NUMERIC(18,2)" << qint64(999999999999999900) << qint64(999999999999999900);
        QTest::newRow("negative") << "NUMERIC(18,2)" << qint64(-12345600) << qint64(-12345600);
        QTest::newRow("stored rounded half away") << "NUMERIC(18,2)" << qint64(10050) << qint64(10100);
        QTest::newRow("negative half away") << "NUMERIC(18,2)" << qint64(-50) << qint64(-100);
        // In cents the limit loses its digits below a cent and comes back rounded down; with four
        // decimals it survives unchanged.
        QTest::newRow("limit in cents") << "NUMERIC(18,2)" << qint64(core::MaxUnits) << qint64(9223372036854775800);
        QTest::newRow("negative limit in cents")
            << "NUMERIC(18,2)" << qint64(-core::MaxUnits) << qint64(-9223372036854775800);
        QTest::newRow("limit, four decimals") << "NUMERIC(18,4)" << qint64(core::MaxUnits) << qint64(core::MaxUnits);
        QTest::newRow("negative limit, four decimals")
            << "NUMERIC(18,4)" << qint64(-core::MaxUnits) << qint64(-core::MaxUnits);
    }
    void moneyIsExact()
    {
        QFETCH(QString, type);
        QFETCH(qint64, units);
        QFETCH(qint64, expectedUnits);
        // The type is checked as well as the units: the column must come back as Money, not as a
        // plain number.
        const QVariant back = roundTrip(type, QVariant::fromValue(Money::fromUnits(units)));
        QCOMPARE(back.metaType(), QMetaType::fromType<Money>());
        QCOMPARE(back.value<Money>().units(), expectedUnits);
    }

    void quantityIsExact_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<qint64>("expectedUnits");
        // Quantity units are ten-thousandths too: 1,500 is 15000. A three-decimal column rounds
        // the fourth digit half away, so 12345 (1,2345) reads back as 12350, and
        // 9223372036854775799 rounds up onto the largest value ending in zero.
        QTest::newRow("1,500") << qint64(15000) << qint64(15000);
        QTest::newRow("0,001") << qint64(10) << qint64(10);
        QTest::newRow("rounded to three") << qint64(12345) << qint64(12350);
        QTest::newRow("limit in thousandths") << qint64(9223372036854775800) << qint64(9223372036854775800);
        QTest::newRow("rounded up to the limit") << qint64(9223372036854775799) << qint64(9223372036854775800);
        QTest::newRow("negative limit in thousandths") << qint64(-9223372036854775800) << qint64(-9223372036854775800);
    }
    void quantityIsExact()
    {
        QFETCH(qint64, units);
        QFETCH(qint64, expectedUnits);
        const QVariant back =
            roundTrip(QStringLiteral("NUMERIC(18,3)"), QVariant::fromValue(Quantity::fromUnits(units)));
        QCOMPARE(back.metaType(), QMetaType::fromType<Quantity>());
        QCOMPARE(back.value<Quantity>().units(), expectedUnits);
    }

    // Beyond ±922.337.203.685.477,5807 a value is refused with one clear
    // error, written or read, rather than stored or shown as another number.
    void outOfRangeIsRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("refusedOnWrite");
        // Each row gives a value and column whose result lies past the limit; refusedOnWrite says
        // the insert itself must throw.
        const auto money = [](qint64 units) { return QVariant::fromValue(Money::fromUnits(units)); };
        const auto quantity = [](qint64 units) { return QVariant::fromValue(Quantity::fromUnits(units)); };
        // 1e17 in NUMERIC(18,2) needs more than 64 bits once scaled; 922337203685478 would fit the
        // column scaled but lies past the limit, and is refused all the same.
        QTest::newRow("integer 1e17 into (18,2)") << "NUMERIC(18,2)" << QVariant(qint64(100000000000000000)) << true;
        QTest::newRow("integer past the limit into (18,2)")
            << "NUMERIC(18,2)" << QVariant(qint64(922337203685478)) << true;
        QTest::newRow("negative integer past the limit into (18,3)")
            << "NUMERIC(18,3)" << QVariant(qint64(-922337203685478)) << true;
        QTest::newRow("integer past the limit into (18,4)")
            << "NUMERIC(18,4)" << QVariant(qint64(922337203685478)) << true;
        // Rounding the limit to three decimals carries it one thousandth past itself, so the write
        // must fail; the same holds for the negative limit and for rounding the limit to a whole
        // BIGINT.
        QTest::newRow("limit rounded up into (18,3)") << "NUMERIC(18,3)" << quantity(core::MaxUnits) << true;
        QTest::newRow("negative limit rounded into (18,3)") << "NUMERIC(18,3)" << money(-core::MaxUnits) << true;
        QTest::newRow("limit into an integer column") << "BIGINT" << money(core::MaxUnits) << true;
        QTest::newRow("unsigned past 64 bits") << "BIGINT" << QVariant(std::numeric_limits<quint64>::max()) << true;
        // Text reaches the column through the engine's own conversion.
        QTest::newRow("1.000.000.000.000.000,00 read from (18,2)")
            << "NUMERIC(18,2)" << QVariant("1000000000000000.00") << false;
        // 922337203685477.59 fits NUMERIC(18,2) as stored but lies past the limit, so if the
        // engine stores it, reading it back must fail.
        QTest::newRow("one cent past the limit read from (18,2)")
            << "NUMERIC(18,2)" << QVariant("922337203685477.59") << false;
        QTest::newRow("negative past the limit read from (18,2)")
            << "NUMERIC(18,2)" << QVariant("-922337203685478") << false;
        QTest::newRow("past the limit read from (18,3)") << "NUMERIC(18,3)" << QVariant("922337203685477.581") << false;
    }
    void outOfRangeIsRefused()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QFETCH(bool, refusedOnWrite);
        static int n = 0;
        const QString table = QStringLiteral("OOR%1").arg(++n);
        Transaction tr(m_scratch->db);
        tr.execute(QStringLiteral("create table %1 (V %2)").arg(table, type));
        tr.commit();
        // Either the insert or the read must throw; the QFAIL after the read is reached only when
        // both succeed.
        try {
            tr.execute(QStringLiteral("insert into %1 (V) values (?)").arg(table), {value});
            QVERIFY2(!refusedOnWrite, "a value beyond the limit was written");
            tr.commit();
            const QVariant back = tr.queryValue(QStringLiteral("select V from %1").arg(table));
            QFAIL(qPrintable(QStringLiteral("read as %1").arg(back.toString())));
        } catch (const DbError& e) {
            // Every refusal, on either path, must carry exactly the one out-of-range text.
            QCOMPARE(e.text(), data::outOfRangeText());
        }
        // A refused write must also leave the table empty, checked on the same transaction after
        // the failed insert.
        if (refusedOnWrite)
            QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
    }

    void otherTypesRoundTrip_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        // The whole QVariant read back must equal the one bound.
        QTest::newRow("integer") << "INTEGER" << QVariant(-2147483647);
        QTest::newRow("smallint") << "SMALLINT" << QVariant(1);
        QTest::newRow("date") << "DATE" << QVariant(QDate(2026, 12, 13));
        QTest::newRow("old date") << "DATE" << QVariant(QDate(1858, 11, 16));
        // Milliseconds must survive the TIME column.
        QTest::newRow("time") << "TIME" << QVariant(QTime(23, 59, 58, 123));
        QTest::newRow("timestamp") << "TIMESTAMP" << QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 1, 2)));
        // 70000 letters of two UTF-8 bytes each make a 140,000-byte text blob; the binary one has
        // a zero byte inside, and its explicit length keeps all 7 bytes.
        QTest::newRow("text blob") << "BLOB SUB_TYPE TEXT" << QVariant(QString(70000, QChar(0x00E7)));
        QTest::newRow("binary blob") << "BLOB SUB_TYPE BINARY" << QVariant(QByteArray("\x00\x01\xff\x89PNG", 7));
        // An empty but non-null string stays empty text, unlike the null QString in
        // emptyValuesBindAsNull.
        QTest::newRow("empty text") << "VARCHAR(10)" << QVariant(QString(""));
    }
    void otherTypesRoundTrip()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QCOMPARE(roundTrip(type, value), value);
    }

    void accentedWordsFitTheirWidth_data()
    {
        QTest::addColumn<QString>("word");
        // Each column is as wide as the word's character count though its UTF-8 form is longer
        // (Não is 3 characters, 4 bytes), so widths must count characters, not bytes.
        for (const char* w : {"Não", "À Prazo", "Cartão", "Crédito", "Atenção"})
            QTest::newRow(w) << QString::fromUtf8(w);
    }
    void accentedWordsFitTheirWidth()
    {
        QFETCH(QString, word);
        const QVariant back = roundTrip(QStringLiteral("VARCHAR(%1)").arg(word.size()), word);
        QCOMPARE(back.toString(), word);
    }

    void nullsBothWays()
    {
        Transaction tr(m_scratch->db);
        // Each column type is given a NULL through an invalid QVariant.
        tr.execute(QStringLiteral("create table NULLS (A INTEGER, B NUMERIC(18,2), C VARCHAR(5), D DATE)"));
        tr.commit();
        tr.execute(QStringLiteral("insert into NULLS values (?, ?, ?, ?)"),
                   {QVariant(), QVariant(), QVariant(), QVariant()});
        Statement st(tr, QStringLiteral("select A, B, C, D from NULLS"));
        st.execute();
        QVERIFY(st.next());
        // Every column of the single row must read as NULL and as an invalid QVariant.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(st.isNull(i));
            QVERIFY(!st.value(i).isValid());
        }
        QVERIFY(!st.next());
    }

    void emptyValuesBindAsNull_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        // Null or invalid Qt values bind as SQL NULL and so read back invalid; the empty string in
        // otherTypesRoundTrip, by contrast, stays text.
        QTest::newRow("null text") << "VARCHAR(15)" << QVariant(QString());
        QTest::newRow("null bytes") << "BLOB SUB_TYPE BINARY" << QVariant(QByteArray());
        QTest::newRow("invalid date") << "DATE" << QVariant(QDate());
        QTest::newRow("invalid time") << "TIME" << QVariant(QTime());
        QTest::newRow("invalid timestamp") << "TIMESTAMP" << QVariant(QDateTime());
    }
    void emptyValuesBindAsNull()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        QVERIFY(!roundTrip(type, value).isValid());
    }

    void computedAmountsReadAsMoney_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<qint64>("units");
        // Products, quotients and sums of numeric columns need not keep scale 2, yet must still
        // read back as Money: 19,99 × 3 is 59,97, 599700 in ten-thousandths; 10 / 4 is 2,5; 0,10 +
        // 0,20 is exactly 0,30.
        QTest::newRow("price x quantity")
            << "cast(19.99 as numeric(18,2)) * cast(3 as numeric(18,3))" << qint64(599700);
        QTest::newRow("amount / amount") << "cast(10 as numeric(18,2)) / cast(4 as numeric(18,2))" << qint64(25000);
        QTest::newRow("sum of amounts") << "cast(0.10 as numeric(18,2)) + cast(0.20 as numeric(18,2))" << qint64(3000);
    }
    void computedAmountsReadAsMoney()
    {
        QFETCH(QString, expression);
        QFETCH(qint64, units);
        Transaction tr(m_scratch->db);
        const QVariant v = tr.queryValue(QStringLiteral("select %1 from RDB$DATABASE").arg(expression));
        QCOMPARE(v.metaType(), QMetaType::fromType<Money>());
        QCOMPARE(v.value<Money>().units(), units);
    }

    void valuesAreBoundNotSpliced()
    {
        Transaction tr(m_scratch->db);
        tr.execute(QStringLiteral("create table NAMES (N VARCHAR(50))"));
        tr.commit();
        // Spliced into the SQL, this value's quote and or-clause would match every row and count
        // 2; bound, it matches only its own row.
        const QString tricky = QStringLiteral("D'ÁVILA' or '1'='1");
        tr.execute(QStringLiteral("insert into NAMES values (?)"), {tricky});
        tr.execute(QStringLiteral("insert into NAMES values (?)"), {QStringLiteral("OTHER")});
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from NAMES where N = ?"), {tricky}).toInt(), 1);
        // The LIKE pattern is bound the same way and finds the one accented name.
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from NAMES where N like ?"), {QStringLiteral("%ÁVILA%")})
                     .toInt(),
                 1);
    }

    void rowsAffectedAndRollback()
    {
        Transaction tr(m_scratch->db);
        tr.execute(QStringLiteral("create table COUNTS (N INTEGER)"));
        tr.commit();
        // execute returns the rows affected: 1 here.
        QCOMPARE(tr.execute(QStringLiteral("insert into COUNTS values (1)")), 1);
        tr.execute(QStringLiteral("insert into COUNTS values (2)"));
        // Rows 1 and 2 are committed while the transaction stays active.
        tr.commitRetaining();
        QVERIFY(tr.isActive());
        // The update touches both rows and a miss touches none; rolling back undoes the +10, so
        // the sum reads 1 + 2 = 3.
        QCOMPARE(tr.execute(QStringLiteral("update COUNTS set N = N + 10")), 2);
        QCOMPARE(tr.execute(QStringLiteral("update COUNTS set N = 0 where N = 99")), 0);
        tr.rollback();
        QVERIFY(!tr.isActive());
        QCOMPARE(tr.queryValue(QStringLiteral("select sum(N) from COUNTS")).toLongLong(), 3);
    }

    void lockConflictFailsAtOnce()
    {
        Transaction setup(m_scratch->db);
        setup.execute(QStringLiteral("create table LOCKS (N INTEGER)"));
        setup.commit();
        setup.execute(QStringLiteral("insert into LOCKS values (1)"));
        setup.commit();

        // Two transactions on one database: the second's update of the row the first has changed
        // must throw LockConflict at once instead of waiting.
        Transaction first(m_scratch->db);
        Transaction second(m_scratch->db);
        first.execute(QStringLiteral("update LOCKS set N = 2"));
        try {
            second.execute(QStringLiteral("update LOCKS set N = 3"));
            QFAIL("the second writer should fail without waiting");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::LockConflict);
        }
        // Committing releases the row lock.
        first.commit();
    }

    void errorsNameTheirConstraint()
    {
        Transaction tr(m_scratch->db);
        tr.execute(QStringLiteral("create table UNQ (N INTEGER not null, constraint UNQ1_UNQ unique (N))"));
        tr.commit();
        tr.execute(QStringLiteral("insert into UNQ values (1)"));
        try {
            tr.execute(QStringLiteral("insert into UNQ values (1)"));
            QFAIL("duplicate accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::UniqueViolation);
            // The SQL code, constraint and table names come separately from the text, which must
            // name the constraint too.
            QCOMPARE(e.sqlCode(), -803L);
            QCOMPARE(e.constraintName(), QStringLiteral("UNQ1_UNQ"));
            QCOMPARE(e.tableName(), QStringLiteral("UNQ"));
            QVERIFY(!e.engineCodes().empty());
            QVERIFY(e.text().contains(QStringLiteral("UNQ1_UNQ")));
        }
        // The transaction is still usable after the error and is rolled back.
        tr.rollback();
    }

    void syntaxErrorCarriesTheDatabaseText()
    {
        Transaction tr(m_scratch->db);
        try {
            tr.execute(QStringLiteral("selec 1 from RDB$DATABASE"));
            QFAIL("bad statement accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Other);
            // A syntax error has no kind of its own and keeps the engine's words.
            QCOMPARE(e.sqlCode(), -104L);
            QVERIFY(e.text().contains(QStringLiteral("Token unknown")));
        }
    }

    // A login value longer than a connection parameter holds (255 bytes) or
    // a path longer than the client library takes (32,767 bytes) is refused
    // before the engine sees it: cut, it would read as further parameters or
    // name another file (here: the database already open).
    void overlongConnectionValuesAreRefused_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("pathTail");
        QTest::addColumn<QString>("named");
        // named is the Portuguese word the refusal must contain: usuário, senha or caminho.
        const QString user = QStringLiteral("SYSDBA");
        const QString password = QStringLiteral("masterkey");
        QTest::newRow("user, 256 bytes") << QString(256, u'u') << password << QString() << "usuário";
        // 128 two-byte letters make 256 bytes, so the limit counts bytes, not characters.
        QTest::newRow("user, 128 letters of 2 bytes") << QString(128, u'ç') << password << QString() << "usuário";
        QTest::newRow("password, 256 bytes") << user << QString(256, u'p') << QString() << "senha";
        QTest::newRow("password, 1,000 bytes") << user << QString(1000, u'p') << QString() << "senha";
        // The * marker asks the test to pad the path to one byte over the client library's limit.
        QTest::newRow("path, 32,768 bytes") << user << password << QStringLiteral("*") << "caminho";
        QTest::newRow("path cut to the open database") << user << password << QString(65536, u'/') << "caminho";
    }
    void overlongConnectionValuesAreRefused()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, pathTail);
        QFETCH(QString, named);
        QString path = m_scratch->params().database;
        if (pathTail == QLatin1String("*"))
            path += QLatin1Char('/') + QString(32767 - path.toUtf8().size(), u'x');
        else
            path += pathTail;
        const data::ConnectionParams params{path, user, password};

        // Both attach and create must refuse the same values.
        for (const bool create : {false, true}) {
            data::Database db;
            try {
                create ? db.create(params) : db.attach(params);
                QFAIL("connected");
            } catch (const DbError& e) {
                // No engine codes shows the refusal came before the engine; the text must name the
                // field and never echo the password.
                QVERIFY2(e.engineCodes().empty(), qPrintable(e.text()));
                QVERIFY2(e.text().contains(named), qPrintable(e.text()));
                QVERIFY(!e.text().contains(password));
            }
            // A refused Database stays unattached.
            QVERIFY(!db.isAttached());
        }
    }

    void longestLoginValuesConnect()
    {
        data::Database db;
        // 255 bytes is the longest value a parameter holds, so this password passes the length
        // check and the attach completes.
        db.attach({m_scratch->params().database, QStringLiteral("SYSDBA"), QString(255, u'p')});
        QVERIFY(db.isAttached());
    }

    // What the user reads when a statement fails: Portuguese for what a shop
    // meets, the engine's words kept after "Detalhe:"; other failures as the
    // engine words them.
    void usersReadWhatWentWrong_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("detailed");
        // UT's NOME holds 10 characters and VALOR numeric(6, 2), so the 40 X's and the 15-digit
        // number each overflow their column; NADA names no table, so its error keeps the engine's
        // own wording.
        QTest::newRow("text longer than its column")
            << "insert into UT (NOME) values ('" + QString(40, u'X') + "')"
            << "Um texto informado é mais longo do que o campo aceita." << true;
        QTest::newRow("number larger than its column") << "insert into UT (VALOR) values (100000000000000)"
                                                       << "Um número informado é maior do que o campo aceita." << true;
        QTest::newRow("anything else") << "insert into NADA (X) values (1)"
                                       << "Dynamic SQL Error" << false;
    }
    void usersReadWhatWentWrong()
    {
        QFETCH(QString, statement);
        QFETCH(QString, start);
        QFETCH(bool, detailed);
        {
            // UT is recreated and committed in a scope of its own, so each data row starts from
            // the same table and the failing statement runs in a fresh transaction.
            Transaction tr(m_scratch->db);
            tr.execute(QStringLiteral("recreate table UT (NOME varchar(10), VALOR numeric(6, 2))"));
            tr.commit();
        }
        Transaction tr(m_scratch->db);
        try {
            tr.execute(statement);
            QFAIL("written");
        } catch (const DbError& e) {
            const QString shown = data::userText(e);
            QVERIFY2(shown.startsWith(start), qPrintable(shown));
            // Only the detailed messages end with a blank line, Detalhe: and the engine's text.
            QCOMPARE(shown.endsWith(QStringLiteral("\r\n\r\nDetalhe: ") + e.text()), detailed);
        }
    }

    void aLostServerReadsInPortuguese()
    {
        // Errors built by hand from an SQL code and engine codes check the wording without a real
        // network or disk failure.
        const DbError lost(-902, {isc_net_read_err}, QStringLiteral("Error reading data from the connection."));
        QCOMPARE(
            data::userText(lost),
            QStringLiteral(
                "A comunicação com o servidor do banco de dados falhou (servidor desligado ou rede fora do ar).\r\n"
                "Verifique a rede e o servidor e tente novamente.\r\n\r\n"
                "Detalhe: Error reading data from the connection."));
        // An I/O error paired with a write error must read as the full-disk message.
        const DbError full(-902, {isc_io_error, isc_io_write_err},
                           QStringLiteral("I/O error ... No space left on device"));
        QVERIFY(data::userText(full).startsWith(QStringLiteral("O disco do banco de dados está cheio.")));
    }

    // A listener that takes the connection and never answers (a hung server,
    // something else on its port) ends the attach within a bound, as a failure.
    void silentListenerEndsTheAttach()
    {
        QTcpServer silent; // its connections are never taken up: no event loop runs meanwhile
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        data::Database db;
        QElapsedTimer clock;
        clock.start();
        // The attach string names the listener's port on the local host; the path after the colon
        // is never reached.
        QVERIFY_THROWS_EXCEPTION(
            DbError, db.attach({QStringLiteral("127.0.0.1/%1:/balcora/BALCORA.FDB").arg(silent.serverPort()),
                                QStringLiteral("SYSDBA"), QStringLiteral("x")}));
        qInfo() << "attach gave up after" << clock.elapsed() << "ms";
        QVERIFY(!db.isAttached());
        // The bound is 60 seconds; the time actually taken is logged above.
        QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    }

    void createRefusesAnExistingFile()
    {
        data::Database again;
        // The scratch file already exists, so create must throw rather than succeed.
        QVERIFY_THROWS_EXCEPTION(DbError, again.create(m_scratch->params()));
    }
};

QTEST_GUILESS_MAIN(TstFirebirdAccess)
#include "tst_firebird_access.moc"
