// The customer's date checks and the open receivables the customer search
// shows, the latter over a real server database.
#include "catalogue/customer_checks.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "support/scratch_database.h"

#include <QTest>

namespace {

// A fixed "today" passed into every check, so the expected messages do not depend on the clock.
const QDate Today(2024, 5, 14);

// Parses dd/MM/yyyy, e.g. "02/03/1985" is 2 March 1985. A nullptr gives a null QDate, which stands
// for an unset date.
QDate day(const char* text)
{
    return text ? QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy")) : QDate();
}

} // namespace

class TstCustomerChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the message expected on leaving each date, empty meaning none. An issue date
    // of today is accepted, but a birth date of today is refused. A birth on the issue day fails
    // both checks, as does a birth one day after it.
    void dateChecks_data()
    {
        QTest::addColumn<QDate>("issued");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QString>("issueProblem"); // on leaving the RG issue date
        QTest::addColumn<QString>("birthProblem"); // on leaving the birth date
        const QString none;
        const QString issueFuture = QStringLiteral("Data de emissão do RG maior que a data do sistema!");
        const QString issueBeforeBirth = QStringLiteral("Data de emissão do RG menor ou igual a data de nascimento!");
        const QString birthNotPast = QStringLiteral("Data de nascimento maior ou igual a data do sistema!");
        const QString birthAfterIssue = QStringLiteral("Data de nascimento maior ou igual a data de emissão do RG!");
        QTest::newRow("both sound") << day("10/01/2001") << day("02/03/1985") << none << none;
        QTest::newRow("neither set") << QDate() << QDate() << none << none;
        QTest::newRow("issued today is accepted") << Today << day("02/03/1985") << none << none;
        QTest::newRow("issued tomorrow") << Today.addDays(1) << QDate() << issueFuture << none;
        QTest::newRow("born today is refused") << QDate() << Today << none << birthNotPast;
        QTest::newRow("born the day of issue")
            << day("10/01/2001") << day("10/01/2001") << issueBeforeBirth << birthAfterIssue;
        QTest::newRow("born after the issue")
            << day("10/01/2001") << day("11/01/2001") << issueBeforeBirth << birthAfterIssue;
    }
    void dateChecks()
    {
        QFETCH(QDate, issued);
        QFETCH(QDate, born);
        QFETCH(QString, issueProblem);
        QFETCH(QString, birthProblem);
        // value_or turns "no problem" into an empty string to match the none column. Each function
        // takes its own date first, then the other date, then today.
        QCOMPARE(catalogue::rgIssueDateProblem(issued, born, Today).value_or(QString()), issueProblem);
        QCOMPARE(catalogue::birthDateProblem(born, issued, Today).value_or(QString()), birthProblem);
    }

    // Only the length and the digits are checked, because the code is random.
    void barcodeIsTenDigits()
    {
        const QString code = catalogue::randomCustomerBarcode();
        QCOMPARE(code.size(), 10);
        for (const QChar c : code)
            QVERIFY(c.isDigit());
    }

    // Over a fresh server database, customer 7 starts with a zero total and no overdue
    // receivables.
    void openReceivablesAndTheOverdueOnes()
    {
        ScratchDatabase file(ScratchDatabase::Schema::Server);
        data::Connection c(data::Role::Server);
        c.open(file.params());
        QCOMPARE(catalogue::openReceivables(c, 7, Today).total, core::Money());
        QVERIFY(catalogue::openReceivables(c, 7, Today).overdue.isEmpty());

        // Inserts one CAR row for a customer with the given state, due date and balance in SLDDEV,
        // parsed from Brazilian notation. The other amounts are zero.
        const auto receivable = [&](int code, int customer, const char* state, const QDate& due, const char* balance) {
            c.execute(
                QStringLiteral("insert into CAR (CODCAR, VLCAR, VLCOBRADO, SLDDEV, DESCRCAR, CODCLI, SITCAR, DTVENC, "
                               "DTCAD, HRCAD, USUARIO, NRAFCAIXA) values (?, 0, 0, ?, 'VENDA', ?, ?, ?, ?, "
                               "'08:00:00', 'adm', 1)"),
                {code, QVariant::fromValue(*core::ptbr::parseMoney(QString::fromLatin1(balance))), customer,
                 QString::fromLatin1(state), due, Today});
        };
        receivable(1, 7, "ABERTA", Today.addDays(-3), "40,00");
        receivable(2, 7, "ABERTA", Today, "25,50"); // due today: not overdue
        receivable(3, 7, "ABERTA", Today.addDays(-10), "10,00");
        receivable(4, 7, "PAGA", Today.addDays(-20), "99,00");   // settled
        receivable(5, 8, "ABERTA", Today.addDays(-20), "99,00"); // another customer
        // Row 4 is PAGA and row 5 belongs to customer 8, so both are left out; the total is 40,00
        // + 25,50 + 10,00 = 75,50. Overdue holds 3 (ten days late) before 1 (three days late), and
        // row 2, due today, is not overdue.
        const catalogue::OpenReceivables open = catalogue::openReceivables(c, 7, Today);
        QCOMPARE(open.total, *core::ptbr::parseMoney(u"75,50"));
        QCOMPARE(open.overdue.size(), 2);
        QCOMPARE(open.overdue[0].code, 3); // the oldest first
        QCOMPARE(open.overdue[1].code, 1);
        QCOMPARE(open.overdue[1].balance, *core::ptbr::parseMoney(u"40,00"));
    }
};

QTEST_MAIN(TstCustomerChecks)
#include "tst_customer_checks.moc"
