// The shift history offscreen over a real server database: its searches and
// refusals, the shift report read back from its PDF, the shift chart's search
// and the chart drawn from what it found, saved as an image.
#include "cash/ui/tfgrafafcaixa.h"
#include "cash/ui/tflocafcaixa.h"
#include "cash/ui/tflocafcaixagraf.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "platform/testing/recording_message_service.h"
#include "reports/report_output.h"
#include "reports/report_probe.h"
#include "support/scratch_database.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Shift {
    int code;
    const char* cashRegister;
    QDate opened;
    QDate closed;
    const char* finalBalance;
};

// The three consecutive days are both inserted as shift dates and typed as text such as
// "13/05/2024" in the data rows below, so changing a date here also means changing those literals
// and the expected shift lists.
const QDate Day1(2024, 5, 13);
const QDate Day2(2024, 5, 14);
const QDate Day3(2024, 5, 15);

// Shift 3 runs over two days; 4 and 5 close on the same day.
const Shift Shifts[] = {
    {1, "CAIXA 01", Day1, Day1, "150,00"},   {2, "CAIXA 02", Day1, Day1, "80,50"},
    {3, "CAIXA 01", Day1, Day2, "1.234,56"}, {4, "CAIXA 01", Day2, Day3, "90,00"},
    {5, "CAIXA 01", Day3, Day3, "-12,30"},
};

// Hands display text such as "1.234,56" to reports::probe::money so the insert gets a value. The
// same texts come back in the report and chart labels.
QVariant money(const char* text) { return reports::probe::money(text); }

// Returns COD_AFCAIXA of each fetched row, in the dataset's own order, so the QCOMPARE calls that
// use it check order as well as membership. recordCount() is called before the loop reads
// fetchedCount(), and its result is discarded.
QStringList listed(data::Dataset& shifts)
{
    QStringList codes;
    shifts.recordCount();
    for (int row = 0; row < shifts.fetchedCount(); ++row)
        codes << shifts.valueAt(row, QStringLiteral("COD_AFCAIXA")).toString();
    return codes;
}

} // namespace

class TstShiftHistory : public QObject {
    Q_OBJECT

private:
    // The scratch file must exist before m_server connects to its params in initTestCase. Both
    // live for the whole run, so every test sees the same six inserted shifts.
    std::unique_ptr<ScratchDatabase> m_file;
    std::unique_ptr<data::DataModule> m_server;
    // Collects the texts the screens would have shown. init() clears it before each test, so every
    // comparison sees only the current test's messages.
    platform::testing::RecordingMessageService m_messages;
    // Filled by the print callback that history() hands each screen. init() does not clear it, so
    // shiftReportReadBack clears it itself and emptyListIsNeitherPrintedNorExported relies on no
    // earlier test having printed.
    QList<reports::LaidOutDocument> m_printed;
    // The same register names used in Shifts, offered to both search screens.
    const QStringList m_registers{QStringLiteral("CAIXA 01"), QStringLiteral("CAIXA 02")};

    // Builds a new, shown history screen over the AFCAIXA dataset for each test. Its print
    // callback only appends the laid-out document to m_printed, so tests inspect documents instead
    // of printing them.
    std::unique_ptr<cash::TFLocAfCaixa> history()
    {
        auto screen = std::make_unique<cash::TFLocAfCaixa>(
            m_messages, m_server->dataset(QStringLiteral("AFCAIXA")), m_registers, forms::SavePathQuestion{},
            [this](const reports::LaidOutDocument& d, QWidget*) { m_printed << d; });
        screen->show();
        return screen;
    }

    // Finds the button by its object name and clicks it synchronously, so the click's effects and
    // messages are in place when the next line runs.
    static void click(QWidget* screen, const char* button)
    {
        screen->findChild<QPushButton*>(QLatin1String(button))->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Creates the server-schema scratch file first, then connects a server-role data module to
        // it and inserts every row once for all tests.
        m_file = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_server = std::make_unique<data::DataModule>(data::Role::Server);
        m_server->connect(m_file->params());
        data::Connection& db = m_server->connection();
        // A single company row with code 1 goes in before the shifts.
        db.execute(
            QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, DTCAD) values (1, 'MERCADINHO', current_timestamp)"));
        // Every shift gets the same times, 08:00:00 and 18:30:00, plus VLDINHEIRO 1234.56 and
        // VL_CAP 77.7. Only the code, register, dates and final balance vary, which is why
        // shiftReportReadBack expects "1.234,56" and "77,70" in every block.
        for (const Shift& s : Shifts)
            db.execute(QStringLiteral(
                           "insert into AFCAIXA (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, VL_ABERT, LOGIN_ABERT, "
                           "DT_FECH, HR_FECH, VL_FECH, LOGIN_FECH, VLDINHEIRO, VL_CAP, VL_FAT_TOT) "
                           "values (?, ?, ?, '08:00:00', 100, 'ana', ?, '18:30:00', ?, 'bia', 1234.56, 77.7, 2000)"),
                       {s.code, QString::fromLatin1(s.cashRegister), s.opened, s.closed, money(s.finalBalance)});
        // An open shift never shows.
        db.execute(
            QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, DT_ABERT, NM_CAIXA) values (6, ?, 'CAIXA 01')"),
            {Day3});
    }

    // Resets recorded messages so a test's expected message list starts empty.
    void init() { m_messages.clear(); }

    // scope and field are combo-box indices; -1 in other rows leaves a combo with no selection.
    void searches_data()
    {
        QTest::addColumn<int>("scope"); // 0 every register, 1 one
        QTest::addColumn<QString>("cashRegister");
        QTest::addColumn<int>("field"); // 0 shift, 1 opening date, 2 closing date
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("shifts");

        // " 4 " with spaces and register CAIXA 02 still finds shift 4 of CAIXA 01, so a number
        // search trims the value and skips the register filter. Opened on 13/05 gives 1, 2 and 3.
        // Closed on 15/05 gives 4 and 5 but not open shift 6, and btTodos lists the five closed
        // shifts only.
        QTest::newRow("shift number") << 0 << QString() << 0 << "3"
                                      << "btLocalizar" << QStringList{"3"};
        QTest::newRow("shift number ignores the register") << 1 << "CAIXA 02" << 0 << " 4 "
                                                           << "btLocalizar" << QStringList{"4"};
        QTest::newRow("opened on a day") << 0 << QString() << 1 << "13/05/2024"
                                         << "btLocalizar" << QStringList{"1", "2", "3"};
        QTest::newRow("opened on a day in one register") << 1 << "CAIXA 02" << 1 << "13/05/2024"
                                                         << "btLocalizar" << QStringList{"2"};
        QTest::newRow("closed on a day") << 0 << QString() << 2 << "15/05/2024"
                                         << "btLocalizar" << QStringList{"4", "5"};
        QTest::newRow("all") << 0 << QString() << 0 << QString() << "btTodos" << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("all of one register")
            << 1 << "CAIXA 01" << 0 << QString() << "btTodos" << QStringList{"1", "3", "4", "5"};
    }

    void searches()
    {
        QFETCH(int, scope);
        QFETCH(QString, cashRegister);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, button);
        QFETCH(QStringList, shifts);
        // Each row gets its own screen, so no search state carries over between rows.
        const auto screen = history();
        screen->registerChoice()->setCurrentIndex(scope);
        screen->registerName()->setCurrentText(cashRegister);
        screen->searchField()->setCurrentIndex(field);
        (field == 0 ? screen->value() : screen->date())->setText(value);
        click(screen.get(), button.toLatin1().constData());
        QCOMPARE(m_messages.shownTexts(), QStringList());
        QCOMPARE(listed(screen->shifts()), shifts);
        // The count label must agree with the number of listed shifts, e.g. "3 registro(s)
        // localizado(s)." for the opening-day row.
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("lblRegistros"))->text(),
                 QStringLiteral("%1 registro(s) localizado(s).").arg(shifts.size()));
    }

    // Each row is expected to stop at validation with exactly one message.
    void refusals_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");

        QTest::newRow("no field") << 0 << -1 << QString() << "btLocalizar"
                                  << "Atenção: Informe um campo de pesquisa!";
        QTest::newRow("no shift") << 0 << 0 << QString() << "btLocalizar"
                                  << "Atenção: Informe um valor de pesquisa!";
        // Text with a quote and a keyword must be refused as incompatible with a numeric field,
        // not passed on to the search.
        QTest::newRow("shift not a number")
            << 0 << 0 << "3'; delete"
            << "btLocalizar"
            << "Erro: O valor de pesquisa digitado é incompatível com o campo de pesquisa selecionado!";
        QTest::newRow("no opening date") << 0 << 1 << QString() << "btLocalizar"
                                         << "Atenção: Informe a data da abertura!";
        // An impossible date such as 31/02/2024 is refused with the same message as an empty
        // closing date.
        QTest::newRow("no closing date") << 0 << 2 << "31/02/2024"
                                         << "btLocalizar"
                                         << "Atenção: Informe a data do fechamento!";
        QTest::newRow("all of no register") << 1 << 0 << QString() << "btTodos"
                                            << "Atenção: Informe o caixa!";
    }

    void refusals()
    {
        QFETCH(int, scope);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        const auto screen = history();
        screen->registerChoice()->setCurrentIndex(scope);
        screen->searchField()->setCurrentIndex(field);
        (field == 0 ? screen->value() : screen->date())->setText(value);
        click(screen.get(), button.toLatin1().constData());
        // Joining with '|' turns two messages into one longer string, so the comparison also
        // proves only one message was shown.
        QCOMPARE(m_messages.shownTexts().join(QLatin1Char('|')), shown);
    }

    void emptyListIsNeitherPrintedNorExported()
    {
        const auto screen = history();
        // Shift number 99 does not exist, so the list is empty before printing and exporting.
        screen->value()->setText(QStringLiteral("99"));
        click(screen.get(), "btLocalizar");
        click(screen.get(), "btImprimir");
        click(screen.get(), "btExportar");
        // Print and export each refuse with the same error, and neither reaches the print
        // callback.
        QCOMPARE(m_messages.shownTexts(),
                 QStringList({"Erro: Nenhum registro selecionado!", "Erro: Nenhum registro selecionado!"}));
        QVERIFY(m_printed.isEmpty());
    }

    // The shift report of the shifts listed, one block each, read back from its PDF.
    void shiftReportReadBack()
    {
        // Reading the PDF back needs pdftotext, so the test skips rather than fails without it.
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext (poppler-utils) is needed to read the PDF back");
        const auto screen = history();
        // Closing date 15/05/2024 matches shifts 4 and 5, which is why the report holds two TURNO
        // blocks.
        screen->searchField()->setCurrentIndex(2);
        screen->date()->setText(QStringLiteral("15/05/2024"));
        click(screen.get(), "btLocalizar");
        // Cleared just before printing so the size check counts only this click.
        m_printed.clear();
        click(screen.get(), "btImprimir");
        QCOMPARE(m_printed.size(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("turnos.pdf"));
        QVERIFY(reports::writePdf(m_printed[0], pdf));
        const QString text = reports::probe::pdfPages(pdf).join(QLatin1Char('\n'));
        using reports::probe::lineWith;
        QCOMPARE(lineWith(text, QStringLiteral("RELATÓRIO DE ABERTURA/FECHAMENTO")),
                 QStringLiteral("RELATÓRIO DE ABERTURA/FECHAMENTO DO CAIXA"));
        // lineWith returns the first matching line, so these checks see shift 4's block, opened on
        // 14/05/2024 with final balance 90,00.
        QCOMPARE(lineWith(text, QStringLiteral("TURNO:")), QStringLiteral("TURNO: 4 CAIXA: CAIXA 01"));
        QCOMPARE(text.count(QStringLiteral("TURNO:")), 2);
        QCOMPARE(lineWith(text, QStringLiteral("DATA ABERTURA")),
                 QStringLiteral("DATA ABERTURA...........: 14/05/2024 08:00:00"));
        QCOMPARE(lineWith(text, QStringLiteral("Vendas em dinheiro")),
                 QStringLiteral("Vendas em dinheiro...: 1.234,56"));
        QCOMPARE(lineWith(text, QStringLiteral("Total a pagar")), QStringLiteral("Total a pagar........: 77,70"));
        QCOMPARE(lineWith(text, QStringLiteral("SALDO FINAL")), QStringLiteral("SALDO FINAL DO CAIXA....: 90,00"));
        // The lines are whitespace-simplified so whole-line matches can reach shift 5's block,
        // whose -12,30 balance the first-match checks never see.
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines << line.simplified();
        QVERIFY(lines.contains(QStringLiteral("SALDO FINAL DO CAIXA....: -12,30")));
        QVERIFY(lines.contains(QStringLiteral("7. CHEQUES RECEBIDOS CADASTRADOS")));
        QVERIFY(lines.contains(QStringLiteral("USUÁRIO.................: bia")));
    }

    // field 0 searches by opening date and 1 by closing date, over an inclusive from–to period.
    void chartSearch_data()
    {
        QTest::addColumn<QString>("cashRegister");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("shifts");

        // For CAIXA 01, opened from 13/05 to 14/05 gives 1, 3 and 4, while 5 opened on 15/05.
        // Closed from 14/05 to 15/05 gives 3, closed on 14/05, and 4 and 5. An empty register
        // finds nothing and shows no message, and btTodos ignores the field and dates.
        QTest::newRow("opened in a period") << "CAIXA 01" << 0 << "13/05/2024"
                                            << "14/05/2024"
                                            << "btLocalizar" << QString() << QStringList{"1", "3", "4"};
        QTest::newRow("closed in a period") << "CAIXA 01" << 1 << "14/05/2024"
                                            << "15/05/2024"
                                            << "btLocalizar" << QString() << QStringList{"3", "4", "5"};
        QTest::newRow("no register finds nothing") << QString() << 1 << "01/01/2024"
                                                   << "31/12/2024"
                                                   << "btLocalizar" << QString() << QStringList{};
        QTest::newRow("all of a register")
            << "CAIXA 02" << -1 << QString() << QString() << "btTodos" << QString() << QStringList{"2"};
        QTest::newRow("no field") << "CAIXA 01" << -1 << "13/05/2024"
                                  << "14/05/2024"
                                  << "btLocalizar"
                                  << "Atenção: Informe um campo de pesquisa!" << QStringList{};
        QTest::newRow("no start") << "CAIXA 01" << 0 << QString() << "14/05/2024"
                                  << "btLocalizar"
                                  << "Atenção: Informe a data inicial!" << QStringList{};
        QTest::newRow("no end") << "CAIXA 01" << 0 << "13/05/2024" << QString() << "btLocalizar"
                                << "Atenção: Informe a data final!" << QStringList{};
        QTest::newRow("start after end") << "CAIXA 01" << 0 << "15/05/2024"
                                         << "14/05/2024"
                                         << "btLocalizar"
                                         << "Erro: Data inicial maior que data final!" << QStringList{};
        QTest::newRow("all of no register") << QString() << 0 << QString() << QString() << "btTodos"
                                            << "Atenção: Informe o caixa!" << QStringList{};
    }

    void chartSearch()
    {
        QFETCH(QString, cashRegister);
        QFETCH(int, field);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, button);
        QFETCH(QString, shown);
        QFETCH(QStringList, shifts);
        // Built over the same AFCAIXA dataset, but without a print callback, on the stack for each
        // row.
        cash::TFLocAfCaixaGraf search(m_messages, m_server->dataset(QStringLiteral("AFCAIXA")), m_registers);
        search.show();
        search.registerName()->setCurrentText(cashRegister);
        search.searchField()->setCurrentIndex(field);
        search.from()->setText(from);
        search.to()->setText(to);
        click(&search, button.toLatin1().constData());
        QCOMPARE(m_messages.shownTexts().join(QLatin1Char('|')), shown);
        QCOMPARE(listed(search.shifts()), shifts);
        // A selection exists exactly when the search shows no message, both on success and on an
        // empty result.
        QCOMPARE(search.selection().has_value(), shown.isEmpty());
    }

    // One point per shift at its closing date, in date order, with the exact
    // balance under it; the chart saved as a PNG image and printed.
    void chartOfTheShiftsFound()
    {
        // The save callback returns a path with no extension, and the image is read back from that
        // path plus ".png".
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("grafico"));
        const QString pdf = dir.filePath(QStringLiteral("grafico.pdf"));
        // The save callback returns the temporary path. The print callback switches the printer to
        // PDF output in the temporary directory and returns true, so printing goes ahead without a
        // dialog.
        cash::TFGrafAFCaixa screen(m_messages, m_server->connection(), {},
                                   reports::ChartOutput([&](QWidget*, const QString&) { return png; },
                                                        [&](QPrinter& printer, QWidget*) {
                                                            printer.setOutputFormat(QPrinter::PdfFormat);
                                                            printer.setOutputFileName(pdf);
                                                            return true;
                                                        }));
        // The fixed size gives the saved image room to pass the 800-pixel width check.
        screen.resize(1024, 640);
        screen.show();
        // No series exists until showShifts is called.
        QVERIFY(screen.chart()->series().isEmpty());
        // All of CAIXA 01 gives shifts 1, 3, 4 and 5. Ordered by closing date their balances are
        // 150, 1234.56, 90 and -12.3. Shifts 4 and 5 both close on 15/05 but stay two separate
        // points.
        screen.showShifts({cash::shift_history::all(QStringLiteral("CAIXA 01")), QStringLiteral("CAIXA 01")});

        QCOMPARE(screen.chart()->title(), QStringLiteral("GRÁFICO DO FECHAMENTO DO CAIXA: CAIXA 01"));
        QCOMPARE(screen.chart()->series().size(), 1);
        auto* line = qobject_cast<QLineSeries*>(screen.chart()->series().first());
        QVERIFY(line);
        QList<double> values;
        for (const QPointF& p : line->points())
            values << p.y();
        QCOMPARE(values, (QList<double>{150.0, 1234.56, 90.0, -12.3}));
        auto* axis = qobject_cast<QBarCategoryAxis*>(screen.chart()->axes(Qt::Horizontal).first());
        // Each category label joins the closing date and the formatted balance with <br>, so the
        // two 15/05 points stay apart.
        QCOMPARE(axis->categories(), (QStringList{"13/05/2024<br>150,00", "14/05/2024<br>1.234,56",
                                                  "15/05/2024<br>90,00", "15/05/2024<br>-12,30"}));

        click(&screen, "btSalvarImagem");
        QCOMPARE(m_messages.shownTexts(), QStringList());
        const QImage image(png + QStringLiteral(".png"));
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= 800);
        // A white corner pixel shows the image was saved with a white background.
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));

        // The print callback wrote the PDF, so a non-empty file shows printing went through.
        click(&screen, "btImprimir");
        QVERIFY(QFileInfo(pdf).size() > 0);
        if (reports::probe::havePopplerTools()) {
            // The page size text has the form "width x height", and a wider-than-tall page means
            // landscape.
            const QStringList size = reports::probe::pdfPageSize(pdf).split(QStringLiteral(" x "));
            QVERIFY2(size.value(0).toDouble() > size.value(1).toDouble(), "printed across a landscape page");
            QVERIFY(reports::probe::pdfPages(pdf).join(QString()).contains(QStringLiteral("CAIXA 01")));
        }
    }
};

QTEST_MAIN(TstShiftHistory)
#include "tst_shift_history.moc"
