// The profit, products-sold and complementary report screens, offscreen
// over the shop of sales_shop.h: what they find, analyse in the background,
// print and show.
#include "report_probe.h"
#include "sales_shop.h"
#include "support/scratch_database.h"

#include "data/data_module.h"
#include "data/statement.h"
#include "forms/testing/typing.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "reports/report_output.h"
#include "reports/ui/background_analysis.h"
#include "reports/ui/printer_picker.h"
#include "reports/ui/tfrelatlucro.h"
#include "reports/ui/tfrelatprodoutros.h"
#include "reports/ui/tfrelatprodvend.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using platform::testing::RecordingMessageService;

namespace {

// Reports no printer and refuses any choice. The screens then save their reports as PDF under the
// install root's tmp folder and show the path, which the print checks compare.
class NoPrinter final : public reports::PrinterPicker {
public:
    bool printerAvailable() const override { return false; }
    bool pick(QPrinter&) override { return false; }
};

// Selects the box's contents first, so the typed keys replace the text instead of adding to it.
void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    forms::testing::typeText(box, text);
}

// Returns the text of every message shown since init cleared the service, not only the last.
// Comparing it with a one-element list therefore also checks that nothing else was shown.
QStringList lastTexts(const RecordingMessageService& messages)
{
    QStringList texts;
    for (const auto& m : messages.shown())
        texts << m.text;
    return texts;
}

} // namespace

// The scratch databases and data modules live for the whole class. initTestCase connects both and
// fills the server one once, so every test works on the same shop data.
class TstReportScreens : public QObject {
    Q_OBJECT

    ScratchDatabase m_serverFile{ScratchDatabase::Schema::Server};
    ScratchDatabase m_localFile{ScratchDatabase::Schema::Local};
    data::DataModule m_server{data::Role::Server};
    data::DataModule m_local{data::Role::Local};
    QTemporaryDir m_root;
    RecordingMessageService m_messages;
    platform::AllowAllRights m_rights;
    platform::Session m_session;
    NoPrinter m_printers;
    // Documents the screens pass to the show callback built in context().
    QList<reports::LaidOutDocument> m_shown;

    // Built fresh for each screen from the members; its last element appends each shown document
    // to m_shown.
    reports::ReportScreenContext context()
    {
        return {{m_messages, m_rights, m_session, nullptr},
                m_server,
                m_local,
                m_serverFile.params(),
                platform::InstallRoot(m_root.path()),
                &m_printers,
                [this](const reports::LaidOutDocument& d, QWidget*) { m_shown << d; }};
    }

    // Uses qFatal because the QVERIFY family returns from the enclosing function, which cannot
    // work in a function that returns a value.
    template <typename Screen>
    std::unique_ptr<Screen> open()
    {
        auto screen = std::make_unique<Screen>(context());
        screen->show();
        if (!QTest::qWaitForWindowExposed(screen.get()))
            qFatal("screen not shown");
        return screen;
    }

    // Every call writes to the same shown.pdf, replacing the previous file. On failure it returns
    // an empty list, so value(0) is empty and the content checks fail.
    QStringList pdfText(const reports::LaidOutDocument& document)
    {
        const QString pdf = m_root.filePath(QStringLiteral("shown.pdf"));
        if (!reports::writePdf(document, pdf))
            return {};
        return reports::probe::pdfPages(pdf);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server.connect(m_serverFile.params());
        m_local.connect(m_localFile.params());
        sales_shop::fill(m_server.connection());
    }

    void init()
    {
        // Clears the recorded messages and documents before each test, so counts and lastTexts see
        // only that test's output.
        m_messages.clear();
        m_shown.clear();
    }

    void theProfitReportFindsAnalysesInTheBackgroundAndPrints()
    {
        auto s = open<reports::TFRelatLucro>();
        // Analyse stays disabled until a search has found rows; searching with an empty shift box
        // is refused with a message.
        QVERIFY(!s->analyse()->isEnabled());
        QTest::mouseClick(s->find(), Qt::LeftButton);
        QCOMPARE(lastTexts(m_messages), QStringList{QStringLiteral("Informe um valor de pesquisa!")});

        type(s->shift(), QStringLiteral("7"));
        QTest::mouseClick(s->find(), Qt::LeftButton);
        QCOMPARE(s->status()->text(), QStringLiteral("7 registro(s) localizado(s)."));
        QCOMPARE(s->grid()->model()->rowCount(), 7);
        QVERIFY(s->analyse()->isEnabled());

        QTest::mouseClick(s->analyse(), Qt::LeftButton);
        // The analysis runs in the background. Cancel is enabled while it runs, and QTRY_COMPARE
        // keeps processing events until the status reads Concluído.
        QVERIFY(s->cancel()->isEnabled());
        QTRY_COMPARE(s->status()->text(), QStringLiteral("Concluído."));
        QVERIFY(!s->cancel()->isEnabled());
        // The progress bar is back at 0 once the analysis is done.
        QCOMPARE(s->progress()->value(), 0);
        const QStringList lines = s->pane()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.last(), QStringLiteral("Total Lucro Líquido.......:          22,00"));
        // Exactly one line mentions Taxa Cartão.
        QCOMPARE(lines.filter(QStringLiteral("Taxa Cartão")).size(), 1);

        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("btImprimir")), Qt::LeftButton);
        // With NoPrinter, printing saves here, under the tmp folder of the install root, and the
        // message shows this path.
        const QString pdf = m_root.filePath(QStringLiteral("tmp/RelatorioLucro.pdf"));
        QCOMPARE(m_messages.shown().last().text,
                 QStringLiteral("Nenhuma impressora instalada.\r\nRelatório salvo em:\r\n") + pdf);
        // The skip comes only after the on-screen checks have run.
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
        const QString printed = reports::probe::pdfPages(pdf).join(QLatin1Char('\n'));
        QVERIFY(printed.contains(QStringLiteral("RELATÓRIO DE LUCRO OBTIDO")));
        QVERIFY(printed.contains(QStringLiteral("Total Lucro Líquido.......:          22,00")));
    }

    void theProfitReportsOptionsAndRefusals()
    {
        auto s = open<reports::TFRelatLucro>();
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("btImprimir")), Qt::LeftButton);
        // Printing before any analysis is refused.
        QCOMPARE(lastTexts(m_messages), QStringList{QStringLiteral("Nenhum relatório a ser impresso!")});

        s->byPeriod()->click();
        // Dates are typed as digits only: day, month, year.
        type(s->from(), QStringLiteral("11052024"));
        type(s->to(), QStringLiteral("12052024"));
        QTest::mouseClick(s->find(), Qt::LeftButton);
        QCOMPARE(m_messages.shown().last().text,
                 QStringLiteral("Nenhuma venda localizada de acordo \r\ncom os parâmetros selecionados!"));
        // A period with no sales leaves Analyse disabled.
        QVERIFY(!s->analyse()->isEnabled());

        type(s->from(), QStringLiteral("01052024"));
        type(s->to(), QStringLiteral("31052024"));
        QTest::mouseClick(s->find(), Qt::LeftButton);
        QCOMPARE(s->status()->text(), QStringLiteral("8 registro(s) localizado(s)."));
        QVERIFY(s->analyse()->isEnabled());
        // Switching the search kind disables Analyse until a new search is made with the restored
        // kind.
        s->byShift()->click();
        QVERIFY(!s->analyse()->isEnabled());
        s->byPeriod()->click();
        QTest::mouseClick(s->find(), Qt::LeftButton);

        s->consolidated()->click();
        // Consolidated disables each of the OptionCount option boxes.
        for (int i = 0; i < reports::TFRelatLucro::OptionCount; ++i)
            QVERIFY(!s->option(i)->isEnabled());
        QTest::mouseClick(s->analyse(), Qt::LeftButton);
        QTRY_COMPARE(s->status()->text(), QStringLiteral("Concluído."));
        const QStringList lines = s->pane()->toPlainText().split(QLatin1Char('\n'));
        // Twelve lines, with the searched period at index 7; the month's total is 27,00, against
        // 22,00 for shift 7.
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines.at(7), QStringLiteral("PERÍODO: 01/05/2024 a 31/05/2024"));
        QCOMPARE(lines.last(), QStringLiteral("Total Lucro Líquido.......:          27,00"));
    }

    void cancellingStopsTheAnalysisAndTheWindowKeepsAnswering()
    {
        // Driven directly, without a screen, against the server scratch database.
        reports::BackgroundAnalysis analysis(m_serverFile.params(), data::Role::Server);
        QSignalSpy finished(&analysis, &reports::BackgroundAnalysis::finished);
        int polled = 0;
        // This work never returns on its own; it ends only through checkCancelled, which it calls
        // every 2 ms.
        QVERIFY(analysis.start([](data::Connection&, const reports::AnalysisControl& control) {
            for (;;) {
                control.checkCancelled();
                QThread::msleep(2);
            }
        }));
        // A second start while one is running is refused and returns false.
        QVERIFY(!analysis.start([](data::Connection&, const reports::AnalysisControl&) {}));
        // The screen's thread goes on with its own events meanwhile.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&polled] { ++polled; });
        timer.start(5);
        // QTRY_VERIFY processes events while it waits, so five timer ticks show the calling thread
        // keeps answering during the work.
        QTRY_VERIFY(polled >= 5);
        analysis.cancel();
        // finished fires once, wasCancelled is set and isRunning goes false.
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(analysis.wasCancelled());
        QVERIFY(!analysis.isRunning());

        // A statement the database is still running is stopped too.
        QVERIFY(analysis.start([](data::Connection& c, const reports::AnalysisControl&) {
            // A cross join of four copies of a Firebird system table, long enough to still be
            // running when cancel arrives after 300 ms. The 15 s timeout limits how long stopping
            // it may take.
            c.queryValue(QStringLiteral("select count(*) from RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c, RDB$FIELDS d"));
        }));
        QTest::qWait(300);
        analysis.cancel();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 15000);
        QVERIFY(analysis.wasCancelled());

        // What the work throws reaches the screen.
        QVERIFY(analysis.start([](data::Connection&, const reports::AnalysisControl&) {
            throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                           QStringLiteral("falhou"));
        }));
        // An exception ends the work without counting as cancelled, and rethrowFailure raises it
        // again on the calling thread.
        QTRY_COMPARE(finished.size(), 3);
        QVERIFY(!analysis.wasCancelled());
        QVERIFY_THROWS_EXCEPTION(platform::OperationError, analysis.rethrowFailure());
    }

    void theProfitScreenCancelsItsAnalysis()
    {
        auto s = open<reports::TFRelatLucro>();
        type(s->shift(), QStringLiteral("7"));
        QTest::mouseClick(s->find(), Qt::LeftButton);
        QTest::mouseClick(s->analyse(), Qt::LeftButton);
        QTest::mouseClick(s->cancel(), Qt::LeftButton);
        QTRY_VERIFY(!s->analysis().isRunning());
        // Stopped, or done before the click arrived.
        QVERIFY(s->status()->text() == QStringLiteral("Análise cancelada.") ||
                s->status()->text() == QStringLiteral("Concluído."));
        // Both buttons are enabled again, however the analysis ended.
        QVERIFY(s->analyse()->isEnabled());
        QVERIFY(s->find()->isEnabled());
    }

    void productsSoldRefuseAnIncompleteSearch_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // With -1 no kind button is clicked; kind 2 asks for a group, which is left empty here;
        // kind 0 with shift 99 finds no sales.
        QTest::newRow("no kind") << -1 << "Informe um campo de pesquisa!";
        QTest::newRow("no group") << 2 << "Informe o grupo!";
        QTest::newRow("nothing sold") << 0 << "Nenhuma venda localizada de acordo \r\ncom os parâmetros selecionados!";
    }

    void productsSoldRefuseAnIncompleteSearch()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        auto s = open<reports::TFRelatProdVend>();
        if (kind >= 0)
            s->kinds()->button(kind)->click();
        type(s->shift(), QStringLiteral("99"));
        QTest::mouseClick(s->analyse(), Qt::LeftButton);
        // The refusal may come from the background analysis, so the message is awaited after the
        // analysis stops.
        QTRY_VERIFY(!s->analysis().isRunning());
        QTRY_COMPARE(lastTexts(m_messages), QStringList{message});
    }

    void productsSoldPrintAsTextOrAsTheA4List()
    {
        auto s = open<reports::TFRelatProdVend>();
        // The group box is enabled only for kind 2; with it, the shift box shows and the date
        // boxes stay hidden.
        QVERIFY(!s->group()->isEnabled());
        s->kinds()->button(2)->click();
        QVERIFY(s->group()->isEnabled());
        QVERIFY(s->shift()->isVisibleTo(s.get()));
        QVERIFY(!s->from()->isVisibleTo(s.get()));
        // The group chosen from the list under its box.
        type(s->group(), QStringLiteral("S D'O"));
        QVERIFY(s->groupGrid()->isVisible());
        // Typing filters the list to a single group, and Down picks it and copies its name into
        // the box.
        QCOMPARE(s->groupGrid()->model()->rowCount(), 1);
        QTest::keyClick(s->group(), Qt::Key_Down);
        QCOMPARE(s->group()->text(), sales_shop::Grains);
        type(s->shift(), QStringLiteral("7"));
        // Moving on to the shift box hides the list.
        QVERIFY(!s->groupGrid()->isVisible());
        QTest::mouseClick(s->analyse(), Qt::LeftButton);
        QTRY_COMPARE(s->status()->text(), QStringLiteral("Concluído."));
        // With NoPrinter the text report is saved as this PDF.
        const QString pdf = m_root.filePath(QStringLiteral("tmp/ProdutosVendidos.pdf"));
        QCOMPARE(m_messages.shown().last().text,
                 QStringLiteral("Nenhuma impressora instalada.\r\nRelatório salvo em:\r\n") + pdf);
        // The printed text is also kept in the local database: CF row NRCAD 1 holds the pane's
        // text, and RELAPRODVEND has two rows after this analysis.
        data::Transaction tr(m_localFile.db);
        const QString kept = tr.queryValue(QStringLiteral("select CONTEUDO from CF where NRCAD = 1")).toString();
        QCOMPARE(kept, s->pane()->toPlainText());
        QVERIFY(kept.contains(QStringLiteral("GRUPO: GRÃOS D'OURO TURNO: 7")));
        QCOMPARE(tr.queryValue(QStringLiteral("select count(*) from RELAPRODVEND")).toInt(), 2);
        tr.commit();

        s->kinds()->button(1)->click();
        type(s->from(), QStringLiteral("01052024"));
        type(s->to(), QStringLiteral("31052024"));
        // Model index 1 sends the A4 list to the show callback, so m_shown receives one document.
        s->model()->setCurrentIndex(1);
        QTest::mouseClick(s->analyse(), Qt::LeftButton);
        QTRY_COMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].pages.size(), 1);
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
        const QString page = pdfText(m_shown[0]).value(0);
        QVERIFY(page.contains(QStringLiteral("RELATÓRIO DE PRODUTOS VENDIDOS")));
        QVERIFY(page.contains(QStringLiteral("PERÍODO: 01/05/2024 a 31/05/2024")));
        // 1.500,000 × 8,00 = 12.000,00, with nothing added or taken off.
        QCOMPARE(reports::probe::lineWith(page, QStringLiteral("OLEO")),
                 QStringLiteral("7890000000035 OLEO UN 1.500,000 8,00 12.000,00 0,00 0,00 12.000,00"));
        // Three items; 12.184,00 less 21,00 plus 0,50 gives 12.163,50.
        QCOMPARE(reports::probe::lineWith(page, QStringLiteral("Total de Itens:")),
                 QStringLiteral("Total de Itens: 3 12.184,00 21,00 0,50 12.163,50"));
    }

    void theComplementaryReportsListTheirProducts_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("products");
        // Rows are keyed by button id. Only ARROZ and FEIJAO are looked for, and "above minimum"
        // expects neither.
        QTest::newRow("at or below minimum")
            << 0 << "RELATÓRIO DE PRODUTOS COM ESTOQUE MENOR OU IGUAL AO MÍNIMO" << QStringList{"ARROZ", "FEIJAO"};
        QTest::newRow("none in stock") << 1 << "RELATÓRIO DE PRODUTOS COM ESTOQUE IGUAL A ZERO" << QStringList{"ARROZ"};
        QTest::newRow("some in stock") << 2 << "RELATÓRIO DE PRODUTOS COM ESTOQUE MAIOR QUE ZERO"
                                       << QStringList{"FEIJAO"};
        QTest::newRow("above minimum") << 3 << "RELATÓRIO DE PRODUTOS COM ESTOQUE MAIOR QUE O MÍNIMO" << QStringList{};
        QTest::newRow("best sellers") << 4 << "RELATÓRIO DE PRODUTOS MAIS VENDIDOS" << QStringList{"ARROZ", "FEIJAO"};
    }

    void theComplementaryReportsListTheirProducts()
    {
        QFETCH(int, choice);
        QFETCH(QString, title);
        QFETCH(QStringList, products);
        auto s = open<reports::TFRelatProdOutros>();
        // The first choice is checked when the screen opens.
        QCOMPARE(s->choices()->checkedId(), 0);
        s->choices()->button(choice)->click();
        // These reports go straight to the show callback on print, with no analysis step.
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("btImprimir")), Qt::LeftButton);
        QCOMPARE(m_shown.size(), 1);
        if (!reports::probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
        const QString page = pdfText(m_shown[0]).value(0);
        QVERIFY2(page.contains(title), qPrintable(page));
        // listed follows the loop order, not the page order, so the best-sellers order is checked
        // separately below.
        QStringList listed;
        for (const QString& name : {QStringLiteral("ARROZ"), QStringLiteral("FEIJAO")})
            if (page.contains(name))
                listed << name;
        QCOMPARE(listed, products);
        if (choice == 4) {
            // Most sold first, numbered; the last four columns summed.
            QVERIFY(page.indexOf(QStringLiteral("ARROZ")) < page.indexOf(QStringLiteral("FEIJAO")));
            // FEIJAO is numbered 2, after ARROZ.
            QCOMPARE(reports::probe::lineWith(page, QStringLiteral("FEIJAO")),
                     QStringLiteral("2 7890000000028 FEIJAO UN 3,000 20,00 9,00 5,00 100,00 2,00 1,00 30,00"));
            QCOMPARE(reports::probe::lineWith(page, QStringLiteral("TOTAL:")),
                     QStringLiteral("TOTAL: 200,00 4,00 2,00 60,00"));
        } else {
            QVERIFY(page.contains(QStringLiteral("TOTAL DE ITENS:")));
        }
    }
};

QTEST_MAIN(TstReportScreens)
#include "tst_report_screens.moc"
