// Prepared statements: handles released on every path, parameters that must
// all be bound, rebinding by the new value's type, statements kept prepared
// that come back as fresh ones, and table metadata that stays valid.
#include "core/money.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/statement.h"
#include "data/statement_cache.h"
#include "support/scratch_database.h"

using core::Money;
using data::DbError;
using data::Statement;
using data::Transaction;

class TstStatement : public QObject {
    Q_OBJECT

private:
    // A single scratch database is shared by every test here; createTable gives each test its own
    // table in it.
    std::unique_ptr<ScratchDatabase> m_scratch;

    // Statements this attachment holds in the engine, seen from a fresh snapshot.
    int openStatements()
    {
        // A new transaction for each call, because the engine's monitoring tables stay fixed
        // within one transaction. The tests only compare counts with each other, so this query's
        // own statement cancels out.
        Transaction tr(m_scratch->db);
        return tr
            .queryValue(
                QStringLiteral("select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
            .toInt();
    }

    QString createTable(const QString& columns)
    {
        // The static counter makes the table names unique across every test in the run, since the
        // database is not rebuilt between tests. The commit lets later transactions see the table.
        static int n = 0;
        const QString table = QStringLiteral("ST%1").arg(++n);
        Transaction tr(m_scratch->db);
        tr.execute(QStringLiteral("create table %1 (%2)").arg(table, columns));
        tr.commit();
        return table;
    }

private Q_SLOTS:
    void initTestCase() { m_scratch = std::make_unique<ScratchDatabase>(); }
    void cleanupTestCase() { m_scratch.reset(); }

    void failedPreparesReleaseTheirHandles_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("syntax") << "selec 1 from RDB$DATABASE";
        QTest::newRow("unknown table") << "select * from NO_SUCH_TABLE where ID = ?";
        QTest::newRow("unknown column") << "update RDB$DATABASE set NO_SUCH_COLUMN = ?";
    }
    void failedPreparesReleaseTheirHandles()
    {
        QFETCH(QString, sql);
        const int before = openStatements();
        Transaction tr(m_scratch->db);
        // Three hundred failed prepares: if any of them kept an engine handle, the final count
        // would stay above the starting one.
        for (int i = 0; i < 300; ++i)
            QVERIFY_THROWS_EXCEPTION(DbError, Statement(tr, sql));
        {
            // A statement that does prepare and run shows that openStatements sees a live
            // statement, so the equality checked after the block means something.
            Statement good(tr, QStringLiteral("select 1 from RDB$DATABASE"));
            good.execute();
            QVERIFY(good.next());
            QVERIFY(openStatements() > before);
        }
        // Once the good statement is destroyed, nothing is left over from it or from the failed
        // ones.
        QCOMPARE(openStatements(), before);
    }

    void everyParameterMustBeBound_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        // Each row's SQL holds a %1 that is replaced with the test's own table.
        QTest::addColumn<int>("unbound"); // 1-based; 0 when all are bound
        const QString insert = QStringLiteral("insert into %1 (A, B) values (?, ?)");
        QTest::newRow("none bound") << insert << QVariantList{} << 1;
        QTest::newRow("second left out") << insert << QVariantList{1} << 2;
        // An explicit null QVariant counts as bound, so the insert runs and adds one row.
        QTest::newRow("explicit NULL is a value") << insert << QVariantList{1, QVariant()} << 0;
        QTest::newRow("condition left out")
            << QStringLiteral("update %1 set A = ? where B = ?") << QVariantList{5} << 2;
    }
    void everyParameterMustBeBound()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(int, unbound);
        const QString table = createTable(QStringLiteral("A INTEGER, B INTEGER"));
        Transaction tr(m_scratch->db);
        // A seed row (0, NULL) is inserted first. After a refused run the counts below show it is
        // still the only row and still unchanged; the update row's condition would match it.
        tr.execute(QStringLiteral("insert into %1 (A, B) values (?, ?)").arg(table), {0, QVariant()});
        Statement st(tr, sql.arg(table));
        st.bindAll(values);
        if (unbound == 0) {
            st.execute();
            QCOMPARE(st.rowsAffected(), 1);
            return;
        }
        try {
            st.execute();
            QFAIL("executed with a parameter left unbound");
        } catch (const DbError& e) {
            // The message names the first unbound parameter, counted from 1, as the unbound column
            // says.
            QVERIFY2(e.text().startsWith(QStringLiteral("Parâmetro %1 sem valor").arg(unbound)), qPrintable(e.text()));
        }
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 1);
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from %1 where A = 0 and B is null").arg(table)).toInt(),
                 1);
    }

    void rebindingConvertsByTheNewType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<QVariant>("stored");
        // Money::fromUnits(12345) comes back from a text column as "1.2345", as the first row
        // expects.
        const QVariant money = QVariant::fromValue(Money::fromUnits(12345));
        QTest::newRow("money after an integer, as text") << "VARCHAR(30)" << QVariant(7) << money << QVariant("1.2345");
        QTest::newRow("integer after money, as text") << "VARCHAR(30)" << money << QVariant(7) << QVariant("7");
        QTest::newRow("boolean after an integer") << "BOOLEAN" << QVariant(0) << QVariant(true) << QVariant(true);
        // A NUMERIC(18,4) column is expected to read back as Money, not as a double or as text.
        QTest::newRow("money after NULL") << "NUMERIC(18,4)" << QVariant() << money << money;
        QTest::newRow("NULL after text") << "VARCHAR(30)" << QVariant("abc") << QVariant() << QVariant();
    }
    void rebindingConvertsByTheNewType()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(QVariant, stored);
        const QString table = createTable(QStringLiteral("V %1").arg(type));
        Transaction tr(m_scratch->db);
        {
            Statement insert(tr, QStringLiteral("insert into %1 (V) values (?)").arg(table));
            insert.bind(0, first);
            // The second bind replaces the first, and the conversion follows the second value's
            // type, not the first one's.
            insert.bind(0, second);
            insert.execute();
        }
        const QVariant back = tr.queryValue(QStringLiteral("select V from %1").arg(table));
        // The type is compared as well as the value, so an equal value of another type still
        // fails.
        QCOMPARE(back.metaType(), stored.metaType());
        QCOMPARE(back, stored);
    }

    // A statement taken back from the kept ones starts as a fresh one would:
    // nothing bound from its last run, its cursor at the first row, in
    // whatever transaction runs it now.
    void keptStatementsComeBackFresh()
    {
        const QString table = createTable(QStringLiteral("A INTEGER, B INTEGER"));
        const QString insert = QStringLiteral("insert into %1 (A, B) values (?, ?)").arg(table);
        const QString select = QStringLiteral("select A, B from %1 order by A").arg(table);
        // The kept statements exist for as long as this holder lives. The count is taken after it
        // is created, so what is measured is the cache's growth.
        data::KeptStatements keep(m_scratch->db);
        const int before = openStatements();
        Transaction tr(m_scratch->db);
        for (int i = 1; i <= 3; ++i) {
            Statement st(tr, insert);
            st.bindAll({i, i * 10});
            st.execute();
        }
        // Three runs of the same insert text add only one statement in the engine, so the prepared
        // one is reused.
        QCOMPARE(openStatements(), before + 1);
        {
            // The reused insert carries nothing bound from its last run: with only the first
            // parameter bound, it must refuse to run.
            Statement st(tr, insert);
            st.bind(0, 4);
            QVERIFY_THROWS_EXCEPTION(DbError, st.execute());
        }
        // Each run reads one row and leaves the rest. The second run must still start at the first
        // row, not where the first run stopped.
        for (int run = 0; run < 2; ++run) { // the first run leaves its cursor open
            Statement st(tr, select);
            st.execute();
            QVERIFY(st.next());
            QCOMPARE(st.value(0).toInt(), 1);
        }
        tr.commit();
        Transaction other(m_scratch->db);
        // The kept select now runs in a different transaction and sees the three committed rows,
        // whose B values are 10, 20 and 30.
        Statement st(other, select);
        st.execute();
        int rows = 0;
        while (st.next())
            QCOMPARE(st.value(1).toInt(), ++rows * 10);
        QCOMPARE(rows, 3);
    }

    // A failed run does not spoil the next run of the same text.
    void aFailedRunLeavesTheNextOneWorking_data()
    {
        QTest::addColumn<bool>("injected");
        QTest::newRow("refused by the engine") << false;
        QTest::newRow("failure of the data layer") << true;
    }
    void aFailedRunLeavesTheNextOneWorking()
    {
        QFETCH(bool, injected);
        const QString table = createTable(QStringLiteral("A INTEGER NOT NULL"));
        const QString insert = QStringLiteral("insert into %1 (A) values (?)").arg(table);
        data::KeptStatements keep(m_scratch->db);
        Transaction tr(m_scratch->db);
        {
            Statement st(tr, insert);
            if (injected) {
                st.bind(0, 1);
                // The data layer is made to fail the next run even though the bound value is
                // valid.
                data::FaultInjection::failExecution(1);
            } else {
                // NULL into a NOT NULL column, which the engine refuses.
                st.bind(0, QVariant());
            }
            QVERIFY_THROWS_EXCEPTION(DbError, st.execute());
            // Disarmed inside the block, so the run that follows is not failed by the injection.
            data::FaultInjection::disarm();
        }
        Statement st(tr, insert);
        st.bind(0, 2);
        st.execute();
        // The table holds only the value 2: the failed run stored nothing and did not stop the
        // second run.
        QCOMPARE(tr.queryValue(QStringLiteral("select list(A) from %1").arg(table)).toString(), QStringLiteral("2"));
    }

    // Kept statements are freed when the last holder goes, never outgrow a
    // few dozen, and never outlive the attachment they were prepared on.
    void keptStatementsEndWithTheirHolderAndAttachment()
    {
        const int before = openStatements();
        {
            data::KeptStatements keep(m_scratch->db);
            Transaction tr(m_scratch->db);
            // Two hundred different texts, each kept for reuse while the holder lives.
            for (int i = 0; i < 200; ++i)
                tr.queryValue(QStringLiteral("select %1 from RDB$DATABASE").arg(i));
            QVERIFY(openStatements() > before);
            // The count grows but stays under sixty; on failure the message shows how many were
            // added.
            QVERIFY2(openStatements() < before + 60, qPrintable(QString::number(openStatements() - before)));
        }
        // Leaving the block destroyed the last holder, so every kept statement is gone.
        QCOMPARE(openStatements(), before);

        data::Database db;
        db.attach(m_scratch->params());
        data::KeptStatements keep(db);
        const QString sql = QStringLiteral("select count(*) from RDB$RELATIONS");
        // Each pass detaches and attaches again while the holder is still alive. The query must
        // keep working, so statements from the old attachment are not reused.
        for (int attachment = 0; attachment < 2; ++attachment) {
            Transaction tr(db);
            QVERIFY(tr.queryValue(sql).toInt() > 0);
            tr.commit();
            db.detach();
            db.attach(m_scratch->params());
        }
    }

    void metadataStaysValidAfterMoreTablesAreRead()
    {
        QStringList tables;
        // Eighty tables, each with an ID key and one column named after its index.
        for (int i = 0; i < 80; ++i)
            tables << createTable(QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, N%1 VARCHAR(10)").arg(i));
        data::Connection connection(data::Role::Server);
        connection.open(m_scratch->params());
        // A reference is taken to the first table's metadata before eighty more tables are read;
        // reading them must not move or drop it.
        const auto& first = connection.metadata(tables.first());
        for (const QString& table : tables)
            connection.metadata(table);
        QCOMPARE(first.table, tables.first());
        QCOMPARE(first.columns, (QStringList{QStringLiteral("ID"), QStringLiteral("N0")}));
        QCOMPARE(first.keyColumn, QStringLiteral("ID"));
        connection.close();
        // The metadata is still readable after the connection is closed.
        QCOMPARE(first.columns.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstStatement)
#include "tst_statement.moc"
