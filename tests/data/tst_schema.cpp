// Both databases as created by the migrations, compared with the expected
// tables, columns, generators and unique constraints, plus the refusals the
// program relies on.
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/schema_migrator.h"
#include "data/statement.h"
#include "schema_expectations.h"
#include "support/scratch_database.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

using data::DbError;
using data::Statement;
using data::Transaction;

namespace {

// RDB$FIELDS description turned into the notation of the fixtures.
QString typeName(int type, int subType, int scale, int charLength)
{
    // Maps the numeric RDB$FIELD_TYPE codes to the fixture notation. A negative scale turns an
    // integer type into NUMERIC with a fixed precision per storage size: type 8 with scale -2
    // gives NUMERIC(9,2). An unknown code becomes TYPEn, so the fixture comparison fails visibly.
    switch (type) {
    case 7:
        return scale < 0 ? QStringLiteral("NUMERIC(4,%1)").arg(-scale) : QStringLiteral("SMALLINT");
    case 8:
        return scale < 0 ? QStringLiteral("NUMERIC(9,%1)").arg(-scale) : QStringLiteral("INTEGER");
    case 16:
        return scale < 0 ? QStringLiteral("NUMERIC(18,%1)").arg(-scale) : QStringLiteral("BIGINT");
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 37:
        // Uses RDB$CHARACTER_LENGTH, which counts characters rather than bytes.
        return QStringLiteral("VARCHAR(%1)").arg(charLength);
    case 14:
        return QStringLiteral("CHAR(%1)").arg(charLength);
    case 261:
        return subType == 1 ? QStringLiteral("BLOB TEXT") : QStringLiteral("BLOB BINARY");
    default:
        return QStringLiteral("TYPE%1").arg(type);
    }
}

QStringList column(Transaction& tr, const QString& sql)
{
    // Collects the first column of every row, trimmed because CHAR values in the system tables are
    // padded with spaces.
    Statement st(tr, sql);
    st.execute();
    QStringList out;
    while (st.next())
        out << st.value(0).toString().trimmed();
    return out;
}

// Inserts a row giving every NOT NULL column a plain value of its type, then
// the given ones.
void insertRow(Transaction& tr, const QString& table, const QVariantMap& given)
{
    // A column counts as NOT NULL when either the column or its domain carries the null flag.
    Statement cols(
        tr, QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SCALE, 0) "
                           "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                           "where rf.RDB$RELATION_NAME = ? and coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) = 1"));
    cols.bind(0, table);
    cols.execute();
    QVariantMap values;
    // Static, so generated integers keep rising across every call and every test row in the
    // process, starting at 1001; two generated values never repeat, and unique keys do not
    // collide.
    static int next = 1000;
    while (cols.next()) {
        const int type = cols.value(1).toInt();
        QVariant v;
        // Dates and times get the current moment, text and blob columns get "X", and every other
        // type takes the next counter value.
        if (type == 12)
            v = QDate::currentDate();
        else if (type == 13)
            v = QTime::currentTime();
        else if (type == 35)
            v = QDateTime::currentDateTime();
        else if (type == 37 || type == 14 || type == 261)
            v = QStringLiteral("X");
        else
            v = ++next;
        values.insert(cols.value(0).toString(), v);
    }
    // Given values override the generated ones and may also name nullable columns.
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        values.insert(it.key(), it.value());
    // One placeholder per value; keys() and values() of the same QVariantMap come out in the same
    // sorted order, so names and values line up.
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    tr.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               values.values());
}

} // namespace

class TstSchema : public QObject {
    Q_OBJECT

private:
    // Both scratch databases are shared by every slot; deleteOfAReferredRowIsRefused commits its
    // rows, and it is declared last, and Qt Test runs slots in declaration order.
    std::unique_ptr<ScratchDatabase> m_server;
    std::unique_ptr<ScratchDatabase> m_local;

    // Any kind other than "server" gives the local database.
    ScratchDatabase& database(const QString& kind) { return kind == QLatin1String("server") ? *m_server : *m_local; }

    // The table counts guard the fixture files: a table dropped from or added to a fixture fails
    // the count before the schema comparison runs.
    void addKinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("tableCount");
        QTest::newRow("server") << "server" << 45;
        QTest::newRow("local") << "local" << 27;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server, QStringLiteral("server.fdb"));
        m_local = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Local, QStringLiteral("local.fdb"));
    }
    void cleanupTestCase()
    {
        // Destroys both databases at the end of the run rather than with the test object.
        m_server.reset();
        m_local.reset();
    }

    void tablesColumnsAndGenerators_data() { addKinds(); }
    void tablesColumnsAndGenerators()
    {
        QFETCH(QString, kind);
        QFETCH(int, tableCount);
        const auto expected =
            SchemaExpectations::read(QStringLiteral(BALCORA_TEST_DATA_DIR "/fixtures/schema_%1.txt").arg(kind));
        QCOMPARE(expected.tables.size(), tableCount);

        Transaction tr(database(kind).db);
        // Only user tables: system relations and views are left out.
        const QStringList tables = column(
            tr, QStringLiteral(
                    "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 and RDB$VIEW_BLR is null"));
        QCOMPARE(QSet<QString>(tables.begin(), tables.end()),
                 QSet<QString>(expected.tables.keyBegin(), expected.tables.keyEnd()));

        // One generator per table, named as the table, and no other.
        const QStringList generators = column(
            tr, QStringLiteral("select RDB$GENERATOR_NAME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
        // The generator names must equal the table names, one for one.
        QCOMPARE(QSet<QString>(generators.begin(), generators.end()),
                 QSet<QString>(expected.tables.keyBegin(), expected.tables.keyEnd()));

        // Prepared once and re-bound for each table; ordering by field position makes the column
        // order in the fixture significant.
        Statement cols(
            tr,
            QStringLiteral(
                "select rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SUB_TYPE, 0), coalesce(f.RDB$FIELD_SCALE, 0), "
                "coalesce(f.RDB$CHARACTER_LENGTH, 0), coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) "
                "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                "where rf.RDB$RELATION_NAME = ? order by rf.RDB$FIELD_POSITION"));
        Statement pk(tr, QStringLiteral("select RDB$CONSTRAINT_NAME from RDB$RELATION_CONSTRAINTS "
                                        "where RDB$RELATION_NAME = ? and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
        for (auto it = expected.tables.cbegin(); it != expected.tables.cend(); ++it) {
            QStringList actual;
            cols.bind(0, it.key());
            cols.execute();
            while (cols.next()) {
                // Built in the fixture's form, for example "CODPROD INTEGER NOTNULL", so the two
                // lists compare line by line.
                actual << QStringLiteral("%1 %2%3").arg(cols.value(0).toString().trimmed(),
                                                        typeName(cols.value(1).toInt(), cols.value(2).toInt(),
                                                                 cols.value(3).toInt(), cols.value(4).toInt()),
                                                        cols.value(5).toInt() ? QStringLiteral(" NOTNULL") : QString());
            }
            QStringList wanted;
            for (const auto& c : it.value())
                wanted << QStringLiteral("%1 %2%3").arg(c.name, c.type,
                                                        c.notNull ? QStringLiteral(" NOTNULL") : QString());
            QCOMPARE(actual, wanted);

            pk.bind(0, it.key());
            pk.execute();
            // Every table must have a primary key, and it must be named PK_ followed by the table
            // name.
            QVERIFY2(pk.next(), qPrintable(it.key()));
            QCOMPARE(pk.value(0).toString().trimmed(), QStringLiteral("PK_") + it.key());
            // pk is read only once per table, so it is closed before the next bind re-executes it.
            pk.close();
        }
    }

    void namedUniqueConstraints_data() { addKinds(); }
    void namedUniqueConstraints()
    {
        QFETCH(QString, kind);
        const auto expected =
            SchemaExpectations::read(QStringLiteral(BALCORA_TEST_DATA_DIR "/fixtures/schema_%1.txt").arg(kind));
        Transaction tr(database(kind).db);
        Statement st(
            tr,
            QStringLiteral(
                "select rc.RDB$CONSTRAINT_NAME, rc.RDB$RELATION_NAME, s.RDB$FIELD_NAME "
                "from RDB$RELATION_CONSTRAINTS rc join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rc.RDB$RELATION_NAME "
                "where rc.RDB$CONSTRAINT_TYPE = 'UNIQUE' and r.RDB$SYSTEM_FLAG = 0 order by rc.RDB$CONSTRAINT_NAME, s.RDB$FIELD_POSITION"));
        st.execute();
        // Constraint name mapped to its table and its columns in index segment order.
        QMap<QString, QPair<QString, QStringList>> actual;
        while (st.next()) {
            // The first row of a constraint creates the entry, and each further row appends
            // another column of a multi-column constraint.
            auto& entry = actual[st.value(0).toString().trimmed()];
            entry.first = st.value(1).toString().trimmed();
            entry.second << st.value(2).toString().trimmed();
        }
        QCOMPARE(actual, expected.uniques);
    }

    void dialectAndCharacterSet_data() { addKinds(); }
    void dialectAndCharacterSet()
    {
        QFETCH(QString, kind);
        Transaction tr(database(kind).db);
        // Dialect 3 and a UTF8 default character set are required of both kinds of database.
        QCOMPARE(tr.queryValue(QStringLiteral("select MON$SQL_DIALECT from MON$DATABASE")).toInt(), 3);
        QCOMPARE(tr.queryValue(QStringLiteral("select trim(RDB$CHARACTER_SET_NAME) from RDB$DATABASE")).toString(),
                 QStringLiteral("UTF8"));
    }

    void levelIsRecordedAndMigrationIsIdempotent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("server") << "server";
        QTest::newRow("local") << "local";
    }
    void levelIsRecordedAndMigrationIsIdempotent()
    {
        QFETCH(QString, kind);
        const auto schemaKind = kind == QLatin1String("server") ? data::SchemaKind::Server : data::SchemaKind::Local;
        const auto otherKind = kind == QLatin1String("server") ? data::SchemaKind::Local : data::SchemaKind::Server;
        auto& db = database(kind).db;
        QVERIFY(data::SchemaMigrator::latestLevel(schemaKind) >= 1);
        // A freshly created database already sits at the latest level, so migrating again applies
        // nothing.
        QCOMPARE(data::SchemaMigrator::currentLevel(db, schemaKind), data::SchemaMigrator::latestLevel(schemaKind));
        QCOMPARE(data::SchemaMigrator::migrate(db, schemaKind), 0);
        // A database of the other kind is never migrated with these scripts.
        QVERIFY_THROWS_EXCEPTION(DbError, data::SchemaMigrator::migrate(db, otherKind));
    }

    void counterRowsAreSeeded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        // Each counter table must start with exactly one row.
        QTest::newRow("server NRVENDA") << "server"
                                        << "NRVENDA";
        QTest::newRow("server NRPREVENDA") << "server"
                                           << "NRPREVENDA";
        QTest::newRow("server NRTROCA") << "server"
                                        << "NRTROCA";
        QTest::newRow("local NRVENDA") << "local"
                                       << "NRVENDA";
    }
    void counterRowsAreSeeded()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        Transaction tr(database(kind).db);
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 1);
    }

    void rightsRowsForOrdinaryUsers()
    {
        Transaction tr(m_server->db);
        const QStringList modules = column(tr, QStringLiteral("select MODULO from CAU where NMGRUPO = 'Usuário'"));
        // No module may be listed twice for the group.
        QCOMPARE(modules.size(), QSet<QString>(modules.begin(), modules.end()).size());
        for (const char* m : {"FVendas", "FCadUnidMed", "FCadUser", "FAbertCaixa", "FTroca", "FRestore"})
            QVERIFY2(modules.contains(QLatin1String(m)), m);
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from CAU where DESCRMODULO is null or DESCRMODULO = ''"))
                     .toInt(),
                 0);
        // Rights are seeded, but no user account is.
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from USUARIOS")).toInt(), 0);
    }

    void uniqueViolationNamesConstraintAndTable()
    {
        Transaction tr(m_server->db);
        const QString insert = QStringLiteral(
            "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, VLCOMPRA, VLTC, VLVENDA, PCTLPU, VLPU, "
            "DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
            "values (?, ?, ?, 'UN', 0, 0, 0, 0, 0, 0, current_timestamp, 'adm', 0, 0, 0, 0, 0, 0, 0)");
        // Two products without a barcode follow, so a NULL barcode must not count as a duplicate.
        tr.execute(insert, {1, QStringLiteral("7891234567895"), QStringLiteral("ARROZ 5KG")});
        // Products without a barcode do not collide with each other.
        tr.execute(insert, {2, QVariant(), QStringLiteral("FEIJÃO 1KG")});
        tr.execute(insert, {3, QVariant(), QStringLiteral("AÇÚCAR 1KG")});

        struct Case {
            QVariantList values;
            QString constraint;
        };
        // The first case repeats a barcode and must be refused by UNQ2_PRODUTO; the second repeats
        // a name with no barcode and must be refused by UNQ1_PRODUTO. Each error must carry its
        // constraint name, its table name and the UniqueViolation kind.
        const QList<Case> cases{
            {{4, QStringLiteral("7891234567895"), QStringLiteral("OUTRO")}, QStringLiteral("UNQ2_PRODUTO")},
            {{5, QVariant(), QStringLiteral("ARROZ 5KG")}, QStringLiteral("UNQ1_PRODUTO")},
        };
        for (const Case& c : cases) {
            try {
                tr.execute(insert, c.values);
                QFAIL(qPrintable(c.constraint + QStringLiteral(" accepted a duplicate")));
            } catch (const DbError& e) {
                QCOMPARE(e.kind(), DbError::Kind::UniqueViolation);
                QCOMPARE(e.constraintName(), c.constraint);
                QCOMPARE(e.tableName(), QStringLiteral("PRODUTO"));
            }
        }
        // Rolled back so the shared database keeps no products from this test.
        tr.rollback();
    }

    void nameLongerThanItsColumnIsRefused()
    {
        Transaction tr(m_server->db);
        try {
            // A 21-character name is expected to be refused with a truncation message.
            tr.execute(
                QStringLiteral(
                    "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (1, ?, current_timestamp, 'adm')"),
                {QString(21, QLatin1Char('G'))});
            QFAIL("a 21-character group name was accepted");
        } catch (const DbError& e) {
            QVERIFY(e.text().contains(QStringLiteral("truncation")));
        }
        tr.rollback();
    }

    void deleteGuards_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QVariantMap>("parentRow");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QVariantMap>("childRow");
        QTest::addColumn<bool>("refused");
        // Builds a QVariantMap from name/value pairs. The map sorts its keys, and the parent's
        // first key in sort order becomes the delete key. For CADCAIXAS, NM_CAIXA sorts before
        // NRCAD, so that row is deleted by NM_CAIXA = 'CAIXA 01'.
        auto m = [](std::initializer_list<std::pair<const char*, QVariant>> pairs) {
            QVariantMap r;
            for (const auto& [k, v] : pairs)
                r.insert(QString::fromLatin1(k), v);
            return r;
        };
        QTest::newRow("group by product")
            << "GRUPO" << m({{"CODGRUPO", 1}}) << "PRODUTO" << m({{"CODGRUPO", 1}}) << true;
        QTest::newRow("maker by product")
            << "FABRICANTE" << m({{"CODFABR", 1}}) << "PRODUTO" << m({{"CODFABR", 1}}) << true;
        QTest::newRow("unit by product") << "UNIDMED" << m({{"CODIGO", 1}, {"SIGLA", "KG"}}) << "PRODUTO"
                                         << m({{"UNIDMED", "KG"}}) << true;
        QTest::newRow("supplier by payable")
            << "FORNECEDOR" << m({{"CODFORN", 1}}) << "CAP" << m({{"CODFORN", 1}}) << true;
        // The same CONSIG child guards a supplier when TPCLIENTE is 'Fornecedor', but not when it
        // is 'Cliente'.
        QTest::newRow("supplier by its consignment") << "FORNECEDOR" << m({{"CODFORN", 1}}) << "CONSIG"
                                                     << m({{"CODCLI", 1}, {"TPCLIENTE", "Fornecedor"}}) << true;
        QTest::newRow("supplier not by a customer's consignment")
            << "FORNECEDOR" << m({{"CODFORN", 1}}) << "CONSIG" << m({{"CODCLI", 1}, {"TPCLIENTE", "Cliente"}}) << false;
        QTest::newRow("customer by receivable")
            << "CLIENTE" << m({{"CODCLI", 1}}) << "CAR" << m({{"CODCLI", 1}}) << true;
        QTest::newRow("customer by cheque")
            << "CLIENTE" << m({{"CODCLI", 1}}) << "CHQCLI" << m({{"COD_EMIT", 1}}) << true;
        QTest::newRow("customer by consignment")
            << "CLIENTE" << m({{"CODCLI", 1}}) << "CONSIG" << m({{"CODCLI", 1}, {"TPCLIENTE", "Cliente"}}) << true;
        QTest::newRow("product by sale") << "PRODUTO" << m({{"CODPROD", 1}}) << "VENDAS" << m({{"CODPROD", 1}}) << true;
        QTest::newRow("product by stock movement")
            << "PRODUTO" << m({{"CODPROD", 1}}) << "AJESTQ" << m({{"CODPROD", 1}}) << true;
        QTest::newRow("card by receivable")
            << "OPCARTAO" << m({{"CODOPCARTAO", 1}}) << "CAR" << m({{"CODBANDCARTAO", 1}}) << true;
        QTest::newRow("account by entry") << "CB" << m({{"ID_CONTA", 1}}) << "LANCCB" << m({{"ID_CONTA", 1}}) << true;
        QTest::newRow("order by item") << "PEDCOMPRAS" << m({{"COD_PED", 1}}) << "LISTAPEDCOMPRAS" << m({{"NRPED", 1}})
                                       << true;
        QTest::newRow("consignment by item")
            << "CONSIG" << m({{"CODCAD", 1}}) << "ITENSCONSIG" << m({{"CODCONSIG", 1}}) << true;
        QTest::newRow("register by shift") << "CADCAIXAS" << m({{"NRCAD", 1}, {"NM_CAIXA", "CAIXA 01"}}) << "AFCAIXA"
                                           << m({{"NM_CAIXA", "CAIXA 01"}}) << true;
        QTest::newRow("register by cash entry") << "CADCAIXAS" << m({{"NRCAD", 1}, {"NM_CAIXA", "CAIXA 01"}}) << "CAIXA"
                                                << m({{"NM_CADCAIXAS", "CAIXA 01"}}) << true;
        // The child names another register, CAIXA 02, and has NRAFCAIXA 0; deleting CAIXA 01 must
        // go through.
        QTest::newRow("shift 0 guards nothing") << "CADCAIXAS" << m({{"NRCAD", 1}, {"NM_CAIXA", "CAIXA 01"}}) << "CAIXA"
                                                << m({{"NM_CADCAIXAS", "CAIXA 02"}, {"NRAFCAIXA", 0}}) << false;
    }
    void deleteGuards()
    {
        QFETCH(QString, parent);
        QFETCH(QVariantMap, parentRow);
        QFETCH(QString, child);
        QFETCH(QVariantMap, childRow);
        QFETCH(bool, refused);
        Transaction tr(m_server->db);
        // insertRow fills the remaining NOT NULL columns, so each row only states the columns that
        // link child to parent.
        insertRow(tr, parent, parentRow);
        insertRow(tr, child, childRow);
        const QString key = parentRow.firstKey();
        bool wasRefused = false;
        try {
            // Any refusal must be of the RowReferenced kind; a deletion that goes through leaves
            // wasRefused false.
            tr.execute(QStringLiteral("delete from %1 where %2 = ?").arg(parent, key), {parentRow.value(key)});
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::RowReferenced);
            wasRefused = true;
        }
        // Rolled back before the comparison, so a mismatch still leaves the shared database
        // without these rows.
        tr.rollback();
        QCOMPARE(wasRefused, refused);
    }

    void failedCreationLeavesNoFile()
    {
        QTemporaryDir dir;
        const data::ConnectionParams params{dir.filePath(QStringLiteral("broken.fdb")), QStringLiteral("sysdba"), {}};
        // With a failure armed during creation, the thrown error must leave no database file
        // behind.
        data::FaultInjection::failExecution(100);
        QVERIFY_THROWS_EXCEPTION(DbError, data::createMigratedDatabase(params, data::SchemaKind::Server));
        // Disarmed at once, so the file check and later tests run without the injected failure.
        data::FaultInjection::disarm();
        QVERIFY(!QFileInfo::exists(params.database));
    }

    void failedUpgradeResumesWhereItStopped()
    {
        // A database at the first level, upgraded with a failure at every
        // possible statement in turn: each retry goes on from where the last
        // one stopped, never tripping over what it already created.
        QTemporaryDir dir;
        const data::ConnectionParams params{dir.filePath(QStringLiteral("old.fdb")), QStringLiteral("sysdba"), {}};
        data::Database db;
        db.create(params);
        data::SchemaMigrator::migrate(db, data::SchemaKind::Server, 1);
        QCOMPARE(data::SchemaMigrator::currentLevel(db, data::SchemaKind::Server), 1);
        // Attempt n arms a failure at the nth statement and re-runs the migration on the same
        // database. Every error must be the simulated one; any other error means a retry tripped
        // over work already done. The loop ends at the first attempt that completes, and stops
        // with a failure after 99 attempts.
        for (int n = 1;; ++n) {
            data::FaultInjection::failExecution(n);
            try {
                data::SchemaMigrator::migrate(db, data::SchemaKind::Server);
                // Disarmed on both paths, so the next attempt arms a fresh count and later tests
                // are unaffected.
                data::FaultInjection::disarm();
                break;
            } catch (const DbError& e) {
                data::FaultInjection::disarm();
                QVERIFY2(e.text().startsWith(data::FaultInjection::SimulatedFailure), qPrintable(e.text()));
            }
            QVERIFY2(n < 100, "the upgrade never completed");
        }
        QCOMPARE(data::SchemaMigrator::currentLevel(db, data::SchemaKind::Server),
                 data::SchemaMigrator::latestLevel(data::SchemaKind::Server));
        Transaction tr(db);
        // The index created by a later level must exist exactly once after all the interrupted
        // attempts.
        QCOMPARE(
            tr.queryValue(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'IDX_AJESTQ_DATA'"))
                .toInt(),
            1);
    }

    void deleteOfAReferredRowIsRefused()
    {
        Transaction tr(m_server->db);
        tr.execute(QStringLiteral(
            "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (10, 'BEBIDAS', current_timestamp, 'adm')"));
        tr.execute(QStringLiteral(
            "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (11, 'VAZIO', current_timestamp, 'adm')"));
        tr.execute(QStringLiteral(
            "insert into PRODUTO (CODPROD, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, QTDESTATU, VLCOMPRA, VLTC, VLVENDA, PCTLPU, VLPU, "
            "DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
            "values (100, 'REFRIGERANTE', 'UN', 10, 'BEBIDAS', 0, 0, 0, 0, 0, 0, current_timestamp, 'adm', 0, 0, 0, 0, 0, 0, 0)"));
        // Committed so the product's reference to group 10 is permanent before the delete is
        // attempted; these rows stay in the shared server database.
        tr.commit();
        try {
            tr.execute(QStringLiteral("delete from GRUPO where CODGRUPO = 10"));
            QFAIL("a group that a product refers to was deleted");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::RowReferenced);
        }
        // Rolls back the refused delete; group 10 must still be there afterwards.
        tr.rollback();
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from GRUPO where CODGRUPO = 10")).toInt(), 1);
        // Group 11 has no product, so its delete reports one affected row, and the commit makes
        // the removal permanent.
        QCOMPARE(tr.execute(QStringLiteral("delete from GRUPO where CODGRUPO = 11")), 1);
        tr.commit();
    }
};

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
