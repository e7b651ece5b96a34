// "Contains" on the product name through the index of its three-character
// pieces: the search screens' statement finds, counts and orders exactly what
// the plain LIKE finds, on names that differ by accents, case, digits and
// punctuation; the index follows every change of PRODUTO and is filled from
// the products a database already has when it is brought up to date.
#include "data/data_module.h"
#include "data/schema_migrator.h"
#include "data/search_query.h"
#include "data/statement.h"
#include "data/trigram_index.h"
#include "support/product_rows.h"
#include "support/scratch_database.h"

#include <QTemporaryDir>
#include <QTest>

using data::MatchOption;

namespace {

// The three columns the search can target, and SearchCriteria::column picks one by its position in
// this list, so the positions named by the enum below must stay in the same order.
const QList<data::SearchColumn> Columns{{QStringLiteral("CODPROD"), QStringLiteral("0-Código")},
                                        {QStringLiteral("NMPROD"), QStringLiteral("1-Nome")},
                                        {QStringLiteral("CODBARRAS"), QStringLiteral("2-Barras")}};
// Code (0), Name (1) and Barcode (2) index Columns; Code and Name also serve as
// SearchCriteria::order values.
enum { Code, Name, Barcode };
// Level at which upgradeFillsTheIndex stops the first migration and inserts products; the test
// needs at least one later level to exist, since the full migration that follows must apply one or
// more.
constexpr int LevelBeforeTheIndex = 34;

// Each name gives LIKE and the index a different trap: the same word with and without accents or
// in another case, the LIKE wildcards % and _, a backslash, an apostrophe, a double space, a run
// of four A's, a one-character name, and a character that takes a UTF-16 surrogate pair.
const char* const Names[] = {
    "CAFÉ TORRADO 500G",   "Café torrado 250g",     "CAFE_TORRADO",  "DESCONTO 50% CAFÉ",
    "AÇÚCAR CRISTAL 1KG",  "AÇUCAR DEMERARA",       "PÃO DE AÇÚCAR", "TOALHA C\\ BORDA",
    "D'ÁGUA MINERAL 1,5L", "agua de coco",          "BAAAAB",        "X",
    "LEITE  INTEGRAL",     "MAÇÃ \U0001F34E VERDE",
};

void addProducts(data::Connection& connection)
{
    // Product n gets code n * 7 % 101, which for 14 names stays below 101 (7, 14, … 98): the codes
    // are distinct and rise in list order. The fifth name, for example, gets code 35 and barcode
    // 7895.
    int code = 0;
    for (const char* name : Names)
        insertProduct(
            connection,
            {.code = ++code * 7 % 101, .name = QString::fromUtf8(name), .barcode = QStringLiteral("789%1").arg(code)});
}

// The codes a statement selects, in its order, and its count.
QList<int> rowsOf(data::Connection& connection, const data::SearchStatement& statement)
{
    // Runs the generated select inside the connection's read transaction, with the same parameters
    // the count statement gets.
    data::Statement st(connection.readTransaction(), statement.select);
    st.bindAll(statement.params);
    st.execute();
    QList<int> codes;
    while (st.next())
        codes << st.value(QStringLiteral("CODPROD")).toInt();
    // The count is appended negated, so it cannot be mistaken for a product code, which is always
    // positive. One comparison of two lists then checks rows, order and count together: three rows
    // 7, 14, 21 give [7, 14, 21, -3].
    codes << -connection.queryValue(statement.count, statement.params).toInt();
    return codes;
}

} // namespace

class TstProductNameIndex : public QObject {
    Q_OBJECT

private:
    // Every text of the table searched both ways, in both orders.
    void compareWithLike(data::Connection& connection, const QStringList& texts)
    {
        const data::SearchQuery query(connection.metadata(QStringLiteral("PRODUTO")), Columns);
        for (const QString& text : texts) {
            for (const int order : {Code, Name}) {
                const data::SearchCriteria criteria{
                    .column = Name, .option = MatchOption::Contains, .value = text, .order = order};
                // build with the connection may go through the trigram table; build without it
                // gives the plain LIKE statement. Both are run for each order, so rows, ordering
                // and count must all agree.
                QCOMPARE(rowsOf(connection, query.build(criteria, connection)),
                         rowsOf(connection, query.build(criteria)));
            }
        }
    }

private Q_SLOTS:
    void containsFindsWhatLikeFinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("throughIndex");
        // Rows of three or more characters are expected to use PRODUTO_TRIGRAMA; the shorter ones
        // at the end are expected to keep the plain statement.
        QTest::newRow("accented") << QStringLiteral("CAFÉ") << true;
        QTest::newRow("unaccented") << QStringLiteral("CAFE") << true;
        QTest::newRow("other case") << QStringLiteral("Café") << true;
        QTest::newRow("lower case") << QStringLiteral("gua") << true;
        QTest::newRow("accents inside") << QStringLiteral("ÇÚC") << true;
        QTest::newRow("digits") << QStringLiteral("500G") << true;
        QTest::newRow("decimal comma") << QStringLiteral("1,5L") << true;
        QTest::newRow("apostrophe") << QStringLiteral("D'Á") << true;
        QTest::newRow("percent") << QStringLiteral("50% C") << true;
        QTest::newRow("underscore") << QStringLiteral("E_T") << true;
        QTest::newRow("backslash") << QStringLiteral("C\\ B") << true;
        QTest::newRow("end of a word and start of the next") << QStringLiteral("DO 5") << true;
        QTest::newRow("two spaces") << QStringLiteral("E  I") << true;
        QTest::newRow("trailing space") << QStringLiteral("CAFÉ ") << true;
        // AAAA contains the piece AAA twice, and AAAAA contains only pieces that BAAAAB has, yet
        // BAAAAB holds just four A's. The index alone would match both, so the result must still
        // be checked against the name itself.
        QTest::newRow("repeated piece") << QStringLiteral("AAAA") << true;
        QTest::newRow("longer than any run") << QStringLiteral("AAAAA") << true;
        QTest::newRow("beyond the basic plane") << QString::fromUtf8("Ã \U0001F34E V") << true;
        QTest::newRow("nowhere") << QStringLiteral("ZZZ") << true;
        QTest::newRow("two characters") << QStringLiteral("ÇÚ") << false;
        QTest::newRow("one character") << QStringLiteral("X") << false;
        QTest::newRow("one character beyond the basic plane") << QString::fromUtf8("\U0001F34E") << false;
    }
    void containsFindsWhatLikeFinds()
    {
        QFETCH(QString, text);
        QFETCH(bool, throughIndex);
        // Each data row starts from a fresh scratch server database, so products added by one row
        // never reach another.
        ScratchDatabase scratch(ScratchDatabase::Schema::Server);
        data::DataModule dm(data::Role::Server);
        dm.connect(scratch.params());
        addProducts(dm.connection());
        compareWithLike(dm.connection(), {text});

        const data::SearchQuery query(dm.connection().metadata(QStringLiteral("PRODUTO")), Columns);
        const data::SearchCriteria byName{.column = Name, .option = MatchOption::Contains, .value = text};
        // Only a "contains" search on the name is expected to mention the index table.
        QCOMPARE(query.build(byName, dm.connection()).select.contains(QStringLiteral("PRODUTO_TRIGRAMA")),
                 throughIndex);
        // Other columns and options keep their plain statements.
        for (const data::SearchCriteria& other :
             {data::SearchCriteria{.column = Barcode, .option = MatchOption::Contains, .value = text},
              data::SearchCriteria{.column = Name, .option = MatchOption::StartsWith, .value = text}})
            QCOMPARE(query.build(other, dm.connection()).select, query.build(other).select);
    }

    // Renamed (case, accents, trailing spaces), recoded, deleted and newly
    // added products.
    void indexFollowsTheProducts()
    {
        ScratchDatabase scratch(ScratchDatabase::Schema::Server);
        data::DataModule dm(data::Role::Server);
        dm.connect(scratch.params());
        data::Connection& c = dm.connection();
        addProducts(c);
        // Removes the accent, so the name's pieces must be replaced in the index, not added to the
        // old ones.
        c.execute(QStringLiteral("update PRODUTO set NMPROD = 'CAFE TORRADO 500G' where NMPROD = 'CAFÉ TORRADO 500G'"));
        // Trailing spaces are searched for below with "AB " and "B  ", so they must reach the
        // index as part of the name.
        c.execute(QStringLiteral("update PRODUTO set NMPROD = 'BAAAAB  ' where NMPROD = 'BAAAAB'"));
        c.execute(QStringLiteral("update PRODUTO set NMPROD = 'café torrado 250G' where NMPROD = 'Café torrado 250g'"));
        // Changing the key moves the product to code 500; its index rows must follow, or the
        // orphan check below fails.
        c.execute(QStringLiteral("update PRODUTO set CODPROD = 500 where NMPROD = 'AÇUCAR DEMERARA'"));
        // A deleted product must leave no index rows behind; the orphan check below counts them.
        c.execute(QStringLiteral("delete from PRODUTO where NMPROD = 'PÃO DE AÇÚCAR'"));
        // Added after the other changes, so "SOLÚ" can only be found if inserts still feed the
        // index.
        insertProduct(c, {.code = 600, .name = QStringLiteral("CAFÉ SOLÚVEL 50G"), .barcode = QStringLiteral("7890")});
        compareWithLike(c, {QStringLiteral("CAFÉ"), QStringLiteral("CAFE T"), QStringLiteral("AB "),
                            QStringLiteral("B  "), QStringLiteral("café"), QStringLiteral("50G"), QStringLiteral("AÇU"),
                            QStringLiteral("ÇÚC"), QStringLiteral("SOLÚ")});
        // Every index row must point to an existing product.
        QCOMPARE(c.queryValue(QStringLiteral("select count(*) from PRODUTO_TRIGRAMA where CODPROD not in "
                                             "(select CODPROD from PRODUTO)"))
                     .toInt(),
                 0);
    }

    // A database with products from before the index: bringing it up to
    // date fills the index from them.
    void upgradeFillsTheIndex()
    {
        QTemporaryDir dir;
        const data::ConnectionParams params{dir.filePath(QStringLiteral("old.fdb")), QStringLiteral("sysdba"), {}};
        {
            data::Database db;
            db.create(params);
            // Stops at the level before the index, so the products below go into a database that
            // has no index table yet.
            data::SchemaMigrator::migrate(db, data::SchemaKind::Server, LevelBeforeTheIndex);
        }
        {
            data::DataModule old(data::Role::Server);
            old.connect(params);
            // These products exist only in PRODUTO until the upgrade runs.
            addProducts(old.connection());
        }
        {
            data::Database db;
            db.attach(params);
            // A nonzero result shows migrations were still pending, including the one that is
            // expected to create and fill the index.
            QVERIFY(data::SchemaMigrator::migrate(db, data::SchemaKind::Server) >= 1);
        }
        data::DataModule dm(data::Role::Server);
        dm.connect(params);
        const data::TrigramIndex index = data::TrigramIndex::productNames();
        // The pieces of DEMERARA can only be in the index if the upgrade copied them from the
        // existing products.
        QCOMPARE(index.rarestPiece(dm.connection(), QStringLiteral("DEMERARA")).has_value(), true);
        compareWithLike(dm.connection(), {QStringLiteral("DEMERARA"), QStringLiteral("ÇÚC"), QStringLiteral("AAA")});
    }
};

QTEST_GUILESS_MAIN(TstProductNameIndex)
#include "tst_product_name_index.moc"
