// The statements of the search screens, run against a real server database:
// every filter option on a text, an integer, a money, a quantity and a date
// column; typed quotes, '%', '_' and '\' matched literally; the whole last
// day of a date range; the order; and the refusals before anything runs.
#include "data/data_module.h"
#include "data/search_query.h"
#include "data/statement.h"
#include "support/product_rows.h"
#include "support/scratch_database.h"

using data::MatchOption;
using data::SearchCriteria;
using data::SearchProblem;

// Registering these types lets the data tables below hold a MatchOption and a SearchProblem::Input
// column for QFETCH.
Q_DECLARE_METATYPE(MatchOption)
Q_DECLARE_METATYPE(SearchProblem::Input)

namespace {

// A criteria column is an index into this list, and the enum below names the same indices in the
// same order, so a reorder here needs the same reorder there.
const QList<data::SearchColumn> Columns{
    {QStringLiteral("CODPROD"), QStringLiteral("0-Código")}, {QStringLiteral("NMPROD"), QStringLiteral("1-Nome")},
    {QStringLiteral("VLVENDA"), QStringLiteral("2-Valor")},  {QStringLiteral("QTDESTATU"), QStringLiteral("3-Estoque")},
    {QStringLiteral("DTCAD"), QStringLiteral("4-Cadastro")}, {QStringLiteral("CODBARRAS"), QStringLiteral("5-Barras")},
};
enum { Code, Name, Price, Stock, Created, Barcode };

// Builds a 2024 date-time, which is the only year the date tests use; the time must be in
// "HH:mm:ss" form or QTime comes back invalid.
QDateTime at(int day, int month, const char* time)
{
    return QDateTime(QDate(2024, month, day), QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss")));
}

} // namespace

class TstSearchQuery : public QObject {
    Q_OBJECT

private:
    // Created in initTestCase in this order and released by cleanupTestCase in the reverse order,
    // so the query goes before the module and the module before the database it is connected to.
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    std::unique_ptr<data::SearchQuery> m_query;

    // The codes the statement selects, in its order; also checks its count.
    QList<int> codesOf(const data::SearchStatement& statement)
    {
        // Runs the select in a read transaction and collects CODPROD in the order the rows arrive,
        // so the order clause is checked as well as the filter.
        data::Statement st(m_dm->connection().readTransaction(), statement.select);
        st.bindAll(statement.params);
        st.execute();
        QList<int> codes;
        while (st.next())
            codes << st.value(QStringLiteral("CODPROD")).toInt();
        // The count statement takes the same parameters as the select, so a filter that differs
        // between the two shows up here.
        const int counted = m_dm->connection().queryValue(statement.count, statement.params).toInt();
        if (counted != codes.size())
            qWarning("count %d, rows %d", counted, int(codes.size()));
        // On a mismatch the result is {-1}, which no expected list equals, not even the empty one.
        // With the warning this gives, for example, "count 2, rows 1" and then a failed compare.
        return counted == codes.size() ? codes : QList<int>{-1};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The rows below each test one thing. Product 2 at 23:59:30 and product 3 at midnight of
        // the next day test the date range end. Products 3 and 5 carry '%' and an apostrophe.
        // Products 6 and 7 differ only by '_' against 'X', so an unescaped underscore would match
        // both. Product 8 holds a backslash.
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
        data::Connection& c = m_dm->connection();
        // Prices and stock are given as text with a decimal comma, so "2,5" is two and a half
        // units.
        insertProduct(c, {1, QStringLiteral("ARROZ TIPO 1"), QStringLiteral("7891000100103"), "12,50", "10",
                          at(10, 3, "08:00:00")});
        insertProduct(c, {2, QStringLiteral("ARROZ INTEGRAL"), QStringLiteral("7891000200209"), "9,90", "2,5",
                          at(15, 3, "23:59:30")});
        insertProduct(c, {3, QStringLiteral("FEIJÃO 50% OFF"), QStringLiteral("7891000300305"), "125,00", "10",
                          at(16, 3, "00:00:00")});
        insertProduct(c, {4, QStringLiteral("FEIJÃO 50 GR"), {}, "3,00", "0", at(1, 2, "10:00:00")});
        insertProduct(c,
                      {5, QStringLiteral("LEITE D'OURO"), QStringLiteral("12'34"), "4,75", "1", at(1, 3, "12:00:00")});
        insertProduct(c, {6, QStringLiteral("MOLHO_ESPECIAL"), {}, "6,00", "0", at(2, 3, "12:00:00")});
        insertProduct(c, {7, QStringLiteral("MOLHOXESPECIAL"), {}, "6,10", "0", at(2, 3, "12:00:00")});
        insertProduct(c, {8, QStringLiteral("CAFE\\FORTE"), {}, "21,00", "0", at(2, 3, "12:00:00")});
        // Built only after the rows exist, from the PRODUTO metadata and the Columns list above.
        // check, build and all are only called on it after this point.
        m_query = std::make_unique<data::SearchQuery>(c.metadata(QStringLiteral("PRODUTO")), Columns);
    }

    void cleanupTestCase()
    {
        m_query.reset();
        m_dm.reset();
        m_scratch.reset();
    }

    void findsByEveryOption_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<MatchOption>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("codes");

        // Short names keep each row on one line.
        const auto C = MatchOption::Contains;
        const auto S = MatchOption::StartsWith;
        const auto E = MatchOption::Equals;
        QTest::newRow("text contains") << int(Name) << C << "ARROZ" << int(Code) << QList<int>{1, 2};
        // Matching is expected to follow the case as typed, so lowercase finds nothing in the
        // uppercase names.
        QTest::newRow("text contains, case as typed") << int(Name) << C << "arroz" << int(Code) << QList<int>{};
        QTest::newRow("text starts with") << int(Name) << S << "ARROZ I" << int(Code) << QList<int>{2};
        QTest::newRow("text starts with, inner word") << int(Name) << S << "TIPO" << int(Code) << QList<int>{};
        QTest::newRow("text equals") << int(Name) << E << "ARROZ TIPO 1" << int(Code) << QList<int>{1};
        QTest::newRow("text equals, prefix only") << int(Name) << E << "ARROZ" << int(Code) << QList<int>{};
        QTest::newRow("percent sign contains") << int(Name) << C << "50%" << int(Code) << QList<int>{3};
        QTest::newRow("percent sign starts with") << int(Name) << S << "FEIJÃO 50%" << int(Code) << QList<int>{3};
        QTest::newRow("apostrophe equals") << int(Name) << E << "LEITE D'OURO" << int(Code) << QList<int>{5};
        QTest::newRow("apostrophe contains") << int(Name) << C << "D'O" << int(Code) << QList<int>{5};
        QTest::newRow("apostrophe in a code") << int(Barcode) << S << "12'" << int(Code) << QList<int>{5};
        // Only product 6 is expected; if '_' acted as a wildcard, MOLHOXESPECIAL (7) would match
        // too.
        QTest::newRow("underscore contains") << int(Name) << C << "O_E" << int(Code) << QList<int>{6};
        QTest::newRow("backslash contains") << int(Name) << C << "E\\F" << int(Code) << QList<int>{8};
        // A value longer than the column is expected to give no rows, not a refusal or an engine
        // error.
        QTest::newRow("value longer than the column")
            << int(Barcode) << C << QString(60, QLatin1Char('7')) << int(Code) << QList<int>{};
        QTest::newRow("integer equals") << int(Code) << E << "3" << int(Code) << QList<int>{3};
        // Among codes 1 to 8 only 1 contains the digit "1", and only 8 starts with "8".
        QTest::newRow("integer contains") << int(Code) << C << "1" << int(Code) << QList<int>{1};
        QTest::newRow("integer starts with") << int(Code) << S << "8" << int(Code) << QList<int>{8};
        QTest::newRow("money equals, decimal comma") << int(Price) << E << "12,5" << int(Code) << QList<int>{1};
        // The dot is taken as a thousands separator, so "0.125,00" is 125 and matches product 3.
        QTest::newRow("money equals, thousands") << int(Price) << E << "0.125,00" << int(Code) << QList<int>{3};
        // The price is matched as written with a comma: "12" is in 12,50 and in 125,00 but not in
        // 21,00.
        QTest::newRow("money contains") << int(Price) << C << "12" << int(Code) << QList<int>{1, 3};
        // "2,5" is in 12,50 but not in 125,00, so product 1 alone matches.
        QTest::newRow("money contains, decimal comma") << int(Price) << C << "2,5" << int(Code) << QList<int>{1};
        QTest::newRow("money starts with") << int(Price) << S << "9" << int(Code) << QList<int>{2};
        QTest::newRow("quantity equals") << int(Stock) << E << "2,5" << int(Code) << QList<int>{2};
        // Both products stocked at 10 match, and 2,5 does not match "10".
        QTest::newRow("quantity equals whole") << int(Stock) << E << "10" << int(Code) << QList<int>{1, 3};
        // FEIJÃO 50 GR comes before FEIJÃO 50% OFF because a space sorts before '%'.
        QTest::newRow("ordered by name") << int(Name) << C << "FEIJÃO" << int(Name) << QList<int>{4, 3};
        // Both ARROZ products match; ordered by price, 9,90 (product 2) comes before 12,50
        // (product 1).
        QTest::newRow("ordered by price") << int(Name) << S << "ARROZ" << int(Price) << QList<int>{2, 1};
    }

    void findsByEveryOption()
    {
        QFETCH(int, column);
        QFETCH(MatchOption, option);
        QFETCH(QString, value);
        QFETCH(int, order);
        QFETCH(QList<int>, codes);

        SearchCriteria criteria;
        criteria.column = column;
        criteria.option = option;
        criteria.value = value;
        criteria.order = order;
        // check must report no problem before build is trusted with these criteria.
        QVERIFY(!m_query->check(criteria));
        QCOMPARE(codesOf(m_query->build(criteria)), codes);
    }

    // The column holds a time of day: the last day counts to its end, and the
    // day after does not.
    void dateRangeTakesTheWholeLastDay_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<int>>("codes");

        // The range runs from the 10th to the 15th. Product 2 at 23:59:30 on the 15th is inside
        // it, and product 3 at 00:00:00 on the 16th is outside it.
        QTest::newRow("two days") << QDate(2024, 3, 10) << QDate(2024, 3, 15) << QList<int>{1, 2};
        QTest::newRow("one day, late entry") << QDate(2024, 3, 15) << QDate(2024, 3, 15) << QList<int>{2};
        QTest::newRow("one day, midnight entry") << QDate(2024, 3, 16) << QDate(2024, 3, 16) << QList<int>{3};
        QTest::newRow("nothing in range") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QList<int>{};
    }

    void dateRangeTakesTheWholeLastDay()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<int>, codes);

        SearchCriteria criteria;
        criteria.column = Created;
        // Set to a real option only so the criteria are complete; a date column filters by from
        // and to.
        criteria.option = MatchOption::Equals; // not used by a date column
        criteria.from = from;
        criteria.to = to;
        QVERIFY(!m_query->check(criteria));
        QCOMPARE(codesOf(m_query->build(criteria)), codes);
    }

    void refusesBeforeRunning_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<MatchOption>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<SearchProblem::Input>("input");
        QTest::addColumn<bool>("isError");
        QTest::addColumn<QString>("text");

        using I = SearchProblem::Input;
        const QDate d1(2024, 3, 1);
        const QDate d2(2024, 3, 2);
        // Each row names the input to point at, whether the problem is an error, and its text.
        // Only "start after end" is marked as an error; the other rows are missing or unusable
        // input.
        QTest::newRow("no column") << -1 << MatchOption::Contains << "ARROZ" << QDate() << QDate() << I::Column << false
                                   << "Selecione um campo de pesquisa!";
        QTest::newRow("no value") << int(Name) << MatchOption::Contains << "" << QDate() << QDate() << I::Value << false
                                  << "Informe um valor de pesquisa!";
        QTest::newRow("not a number") << int(Price) << MatchOption::Equals << "doze" << QDate() << QDate() << I::Value
                                      << false << "Informe um número como valor de pesquisa!";
        // A code column takes whole numbers only, so "1,5" gets the same message as text that is
        // not a number.
        QTest::newRow("fraction for a code") << int(Code) << MatchOption::Equals << "1,5" << QDate() << QDate()
                                             << I::Value << false << "Informe um número como valor de pesquisa!";
        // A date column needs no value, so an empty value is not the problem here; the missing
        // start date is.
        QTest::newRow("no start date") << int(Created) << MatchOption::Contains << "" << QDate() << d2 << I::StartDate
                                       << false << "Data Inicial não informada!";
        QTest::newRow("no end date") << int(Created) << MatchOption::Contains << "" << d1 << QDate() << I::EndDate
                                     << false << "Data Final não informada!";
        // Both dates are present but in the wrong order, and the problem points at the start date.
        QTest::newRow("start after end") << int(Created) << MatchOption::Contains << "" << d2 << d1 << I::StartDate
                                         << true << "Data Inicial maior que Data Final!";
    }

    void refusesBeforeRunning()
    {
        QFETCH(int, column);
        QFETCH(MatchOption, option);
        QFETCH(QString, value);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(SearchProblem::Input, input);
        QFETCH(bool, isError);
        QFETCH(QString, text);

        SearchCriteria criteria;
        criteria.column = column;
        criteria.option = option;
        criteria.value = value;
        // An invalid QDate in the data stands for leaving that field unset, so from and to keep
        // their defaults in the non-date rows.
        if (from.isValid())
            criteria.from = from;
        if (to.isValid())
            criteria.to = to;
        const std::optional<SearchProblem> problem = m_query->check(criteria);
        // Verified before any use of the problem, which is dereferenced just below.
        QVERIFY(problem);
        QCOMPARE(problem->input, input);
        QCOMPARE(problem->isError, isError);
        QCOMPARE(problem->text, text);
    }

    void allRowsInTheChosenOrder()
    {
        // No filter at all: every one of the eight rows comes back.
        QCOMPARE(codesOf(m_query->all(Code)), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        // The expected order is numeric: 3,00, 4,75, 6,00, 6,10, 9,90, 12,50, 21,00 and then
        // 125,00. Ordering the text would put 125,00 before 21,00.
        QCOMPARE(codesOf(m_query->all(Price)), (QList<int>{4, 5, 6, 7, 2, 1, 8, 3}));
    }
};

QTEST_GUILESS_MAIN(TstSearchQuery)
#include "tst_search_query.moc"
