// Splitting scripts into statements.
#include "data/sql_script.h"

#include <QTest>

class TstSqlScript : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        // Whitespace around each statement is trimmed, and a last statement without a ';' is still
        // kept.
        QTest::newRow("plain") << "a; b ;\n c" << QStringList{"a", "b", "c"};
        QTest::newRow("quotes keep terminators")
            << "insert into T values ('x;y', \"A;B\"); z" << QStringList{"insert into T values ('x;y', \"A;B\")", "z"};
        // A doubled quote inside a literal does not end it, so the ';' after D''ÁVILA stays in the
        // first statement.
        QTest::newRow("doubled quote") << "select 'D''ÁVILA;' from R; q"
                                       << QStringList{"select 'D''ÁVILA;' from R", "q"};
        // A comment stays attached to the statement that follows it, and a ';' inside a comment
        // does not split.
        QTest::newRow("comments keep terminators")
            << "-- a; comment\nx; /* y; */ z;" << QStringList{"-- a; comment\nx", "/* y; */ z"};
        // A piece that holds nothing but a comment is dropped rather than returned as an empty
        // statement.
        QTest::newRow("only comments dropped") << "a;\n-- end;\n" << QStringList{"a"};
        // The SET TERM lines are not returned. Between them '^' ends a statement and ';' does not,
        // and after the second SET TERM ';' ends statements again.
        QTest::newRow("set term")
            << "SET TERM ^ ;\nCREATE TRIGGER T AS BEGIN x = 1; y = 2; END^\nSET TERM ; ^\nselect 1 from R;"
            << QStringList{"CREATE TRIGGER T AS BEGIN x = 1; y = 2; END", "select 1 from R"};
        // A commit statement is returned like any other; telling it apart is left to
        // isCommitStatement.
        QTest::newRow("commit work kept") << "a;\nCommit work;" << QStringList{"a", "Commit work"};
    }
    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(data::splitSqlScript(script), statements);
    }

    void commitStatement_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("isCommit");
        QTest::newRow("Commit work") << "Commit work" << true;
        // Surrounding spaces and case do not matter. "commit retain" is not a commit statement,
        // and neither is a column whose name starts with COMMIT.
        QTest::newRow("COMMIT") << "  COMMIT " << true;
        QTest::newRow("commit retain") << "commit retain" << false;
        QTest::newRow("other") << "update X set COMMIT_FLAG = 1" << false;
    }
    void commitStatement()
    {
        QFETCH(QString, statement);
        QFETCH(bool, isCommit);
        QCOMPARE(data::isCommitStatement(statement), isCommit);
    }
};

QTEST_GUILESS_MAIN(TstSqlScript)
#include "tst_sql_script.moc"
