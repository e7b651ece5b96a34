// The opening report of a shift, written to PDF and read back.
#include "cash/shift_opening_report.h"
#include "core/ptbr.h"
#include "reports/report_output.h"
#include "reports/report_probe.h"

#include <QTemporaryDir>
#include <QTest>

class TstShiftOpeningReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesOfTheOpening_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("shown");
        // Text without thousands separator and with one decimal is parsed, then shown with
        // separator and two decimals.
        QTest::newRow("thousands") << "1234,5"
                                   << "1.234,50";
        // Zero shows with two decimals.
        QTest::newRow("nothing in the drawer") << "0"
                                               << "0,00";
    }
    void linesOfTheOpening()
    {
        QFETCH(QString, balance);
        QFETCH(QString, shown);
        // The check reads the PDF back with pdftotext, so the test is skipped rather than failed
        // where it is missing.
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
        // Built by hand, with no database: only the report layout is tested.
        cash::OpenShift shift;
        shift.number = 57;
        shift.cashRegister = QStringLiteral("CAIXA 01");
        shift.openingDate = QDate(2024, 5, 14);
        shift.openingTime = QTime(8, 30, 15);
        shift.openedBy = QStringLiteral("maria");
        shift.openingBalance = *core::ptbr::parseMoney(balance);
        reports::ReportInputs inputs;
        inputs.company = reports::probe::sampleCompany(false);
        inputs.printedAt = QDateTime(QDate(2024, 5, 14), QTime(8, 31));

        // Removed with its files when it goes out of scope.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("abertura.pdf"));
        QVERIFY(reports::writePdf(cash::shiftOpeningDocument(shift, inputs), pdf));
        const QStringList pages = reports::probe::pdfPages(pdf);
        // The whole opening report must fit on one page.
        QCOMPARE(pages.size(), 1);
        const QString page = pages[0];
        // The page is printed on failure to show what was found.
        QVERIFY2(page.contains(inputs.company.nmfant), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("RELATÓRIO DE ABERTURA DO CAIXA")));
        const QStringList expected{
            QStringLiteral("CAIXA............................: CAIXA 01"),
            QStringLiteral("TURNO............................: 57"),
            QStringLiteral("DATA DA ABERTURA.................: 14/05/2024"),
            QStringLiteral("HORA DA ABERTURA.................: 08:30:15"),
            QStringLiteral("SALDO INICIAL....................: ") + shown,
            QStringLiteral("USUÁRIO..........................: maria"),
        };
        // Starts below any index, so the first line passes wherever it is.
        qsizetype last = -1;
        for (const QString& line : expected) {
            // Finds the line by its label up to the colon; the whole line, dot leaders included,
            // must match.
            const QString found = reports::probe::lineWith(page, line.left(line.indexOf(QLatin1Char(':')) + 1));
            QCOMPARE(found, line);
            // Position of the line's first ten characters; each must come after the previous one.
            const qsizetype at = page.indexOf(line.left(10));
            QVERIFY2(at > last, qPrintable(line)); // in this order
            last = at;
        }
    }
};

QTEST_MAIN(TstShiftOpeningReport)
#include "tst_shift_opening_report.moc"
