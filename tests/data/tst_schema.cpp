// Both databases as created by the migrations, compared with the expected
// tables, columns, generators and unique constraints, plus the refusals the
// program relies on.
#include "data/db_error.h"
#include "data/schema_migrator.h"
#include "data/statement.h"
#include "schema_expectations.h"
#include "scratch_database.h"

#include <QDateTime>
#include <QSet>

using data::DbError;
using data::Statement;
using data::Transaction;

namespace {

// RDB$FIELDS description turned into the notation of the fixtures.
QString typeName(int type, int subType, int scale, int charLength)
{
    switch (type) {
    case 7: return scale < 0 ? QStringLiteral("NUMERIC(4,%1)").arg(-scale) : QStringLiteral("SMALLINT");
    case 8: return scale < 0 ? QStringLiteral("NUMERIC(9,%1)").arg(-scale) : QStringLiteral("INTEGER");
    case 16: return scale < 0 ? QStringLiteral("NUMERIC(18,%1)").arg(-scale) : QStringLiteral("BIGINT");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 37: return QStringLiteral("VARCHAR(%1)").arg(charLength);
    case 14: return QStringLiteral("CHAR(%1)").arg(charLength);
    case 261: return subType == 1 ? QStringLiteral("BLOB TEXT") : QStringLiteral("BLOB BINARY");
    default: return QStringLiteral("TYPE%1").arg(type);
    }
}

QStringList column(Transaction& tr, const QString& sql)
{
    Statement st(tr, sql);
    st.execute();
    QStringList out;
    while (st.next())
        out << st.value(0).toString().trimmed();
    return out;
}

} // namespace

class TstSchema : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_server;
    std::unique_ptr<ScratchDatabase> m_local;

    ScratchDatabase& database(const QString& kind) { return kind == QLatin1String("server") ? *m_server : *m_local; }

    void addKinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("tableCount");
        QTest::newRow("server") << "server" << 40;
        QTest::newRow("local") << "local" << 22;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server, QStringLiteral("server.fdb"));
        m_local = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Local, QStringLiteral("local.fdb"));
    }
    void cleanupTestCase()
    {
        m_server.reset();
        m_local.reset();
    }

    void tablesColumnsAndGenerators_data() { addKinds(); }
    void tablesColumnsAndGenerators()
    {
        QFETCH(QString, kind);
        QFETCH(int, tableCount);
        const auto expected = SchemaExpectations::read(
            QStringLiteral(BALCORA_TEST_DATA_DIR "/fixtures/schema_%1.txt").arg(kind));
        QCOMPARE(expected.tables.size(), tableCount);

        Transaction tr(database(kind).db);
        const QStringList tables = column(tr, QStringLiteral(
            "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 and RDB$VIEW_BLR is null"));
        QCOMPARE(QSet<QString>(tables.begin(), tables.end()),
                 QSet<QString>(expected.tables.keyBegin(), expected.tables.keyEnd()));

        // One generator per table, named as the table, and no other.
        const QStringList generators = column(tr, QStringLiteral(
            "select RDB$GENERATOR_NAME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
        QCOMPARE(QSet<QString>(generators.begin(), generators.end()),
                 QSet<QString>(expected.tables.keyBegin(), expected.tables.keyEnd()));

        Statement cols(tr, QStringLiteral(
            "select rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SUB_TYPE, 0), coalesce(f.RDB$FIELD_SCALE, 0), "
            "coalesce(f.RDB$CHARACTER_LENGTH, 0), coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) "
            "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "where rf.RDB$RELATION_NAME = ? order by rf.RDB$FIELD_POSITION"));
        Statement pk(tr, QStringLiteral(
            "select RDB$CONSTRAINT_NAME from RDB$RELATION_CONSTRAINTS "
            "where RDB$RELATION_NAME = ? and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
        for (auto it = expected.tables.cbegin(); it != expected.tables.cend(); ++it) {
            QStringList actual;
            cols.bind(0, it.key());
            cols.execute();
            while (cols.next()) {
                actual << QStringLiteral("%1 %2%3").arg(
                    cols.value(0).toString().trimmed(),
                    typeName(cols.value(1).toInt(), cols.value(2).toInt(), cols.value(3).toInt(), cols.value(4).toInt()),
                    cols.value(5).toInt() ? QStringLiteral(" NOTNULL") : QString());
            }
            QStringList wanted;
            for (const auto& c : it.value())
                wanted << QStringLiteral("%1 %2%3").arg(c.name, c.type, c.notNull ? QStringLiteral(" NOTNULL") : QString());
            QCOMPARE(actual, wanted);

            pk.bind(0, it.key());
            pk.execute();
            QVERIFY2(pk.next(), qPrintable(it.key()));
            QCOMPARE(pk.value(0).toString().trimmed(), QStringLiteral("PK_") + it.key());
            pk.close();
        }
    }

    void namedUniqueConstraints_data() { addKinds(); }
    void namedUniqueConstraints()
    {
        QFETCH(QString, kind);
        const auto expected = SchemaExpectations::read(
            QStringLiteral(BALCORA_TEST_DATA_DIR "/fixtures/schema_%1.txt").arg(kind));
        Transaction tr(database(kind).db);
        Statement st(tr, QStringLiteral(
            "select rc.RDB$CONSTRAINT_NAME, rc.RDB$RELATION_NAME, s.RDB$FIELD_NAME "
            "from RDB$RELATION_CONSTRAINTS rc join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
            "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rc.RDB$RELATION_NAME "
            "where rc.RDB$CONSTRAINT_TYPE = 'UNIQUE' and r.RDB$SYSTEM_FLAG = 0 order by rc.RDB$CONSTRAINT_NAME, s.RDB$FIELD_POSITION"));
        st.execute();
        QMap<QString, QPair<QString, QStringList>> actual;
        while (st.next()) {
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
        QCOMPARE(data::SchemaMigrator::currentLevel(db, schemaKind), data::SchemaMigrator::latestLevel(schemaKind));
        QCOMPARE(data::SchemaMigrator::migrate(db, schemaKind), 0);
        // A database of the other kind is never migrated with these scripts.
        QVERIFY_THROWS_EXCEPTION(DbError, data::SchemaMigrator::migrate(db, otherKind));
    }

    void counterRowsAreSeeded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::newRow("server NRVENDA") << "server" << "NRVENDA";
        QTest::newRow("server NRPREVENDA") << "server" << "NRPREVENDA";
        QTest::newRow("server NRTROCA") << "server" << "NRTROCA";
        QTest::newRow("local NRVENDA") << "local" << "NRVENDA";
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
        QCOMPARE(modules.size(), QSet<QString>(modules.begin(), modules.end()).size());
        for (const char* m : {"FVendas", "FCadUnidMed", "FCadUser", "FAbertCaixa", "FTroca", "FRestore"})
            QVERIFY2(modules.contains(QLatin1String(m)), m);
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from CAU where DESCRMODULO is null or DESCRMODULO = ''")).toInt(), 0);
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from USUARIOS")).toInt(), 0);
    }

    void uniqueViolationNamesConstraintAndTable()
    {
        Transaction tr(m_server->db);
        const QString insert = QStringLiteral(
            "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, VLCOMPRA, VLTC, VLVENDA, PCTLPU, VLPU, "
            "DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
            "values (?, ?, ?, 'UN', 0, 0, 0, 0, 0, 0, current_timestamp, 'adm', 0, 0, 0, 0, 0, 0, 0)");
        tr.execute(insert, {1, QStringLiteral("7891234567895"), QStringLiteral("ARROZ 5KG")});
        // Products without a barcode do not collide with each other.
        tr.execute(insert, {2, QVariant(), QStringLiteral("FEIJÃO 1KG")});
        tr.execute(insert, {3, QVariant(), QStringLiteral("AÇÚCAR 1KG")});

        struct Case { QVariantList values; QString constraint; };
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
        tr.rollback();
    }

    void nameLongerThanItsColumnIsRefused()
    {
        Transaction tr(m_server->db);
        try {
            tr.execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (1, ?, current_timestamp, 'adm')"),
                       {QString(21, QLatin1Char('G'))});
            QFAIL("a 21-character group name was accepted");
        } catch (const DbError& e) {
            QVERIFY(e.text().contains(QStringLiteral("truncation")));
        }
        tr.rollback();
    }

    void deleteOfAReferredRowIsRefused()
    {
        Transaction tr(m_server->db);
        tr.execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (10, 'BEBIDAS', current_timestamp, 'adm')"));
        tr.execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (11, 'VAZIO', current_timestamp, 'adm')"));
        tr.execute(QStringLiteral(
            "insert into PRODUTO (CODPROD, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, QTDESTATU, VLCOMPRA, VLTC, VLVENDA, PCTLPU, VLPU, "
            "DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
            "values (100, 'REFRIGERANTE', 'UN', 10, 'BEBIDAS', 0, 0, 0, 0, 0, 0, current_timestamp, 'adm', 0, 0, 0, 0, 0, 0, 0)"));
        tr.commit();
        try {
            tr.execute(QStringLiteral("delete from GRUPO where CODGRUPO = 10"));
            QFAIL("a group that a product refers to was deleted");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::RowReferenced);
        }
        tr.rollback();
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from GRUPO where CODGRUPO = 10")).toInt(), 1);
        QCOMPARE(tr.execute(QStringLiteral("delete from GRUPO where CODGRUPO = 11")), 1);
        tr.commit();
    }
};

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
