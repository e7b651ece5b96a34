// The reminders: when they open at start, and the screen over a real server
// database, offscreen — its lists and totals, the start-up check box, the
// products' monitoring and the low-stock report written to a PDF and read back.
#include "data/data_module.h"
#include "platform/settings_store.h"
#include "platform/session.h"
#include "platform/testing/memory_settings_store.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "reports/laid_out_document.h"
#include "reports/report_output.h"
#include "reports/report_probe.h"
#include "shop/reminders.h"
#include "shop/ui/tflembrete.h"
#include "support/scratch_database.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using platform::settings::ShowReminders;
namespace probe = reports::probe;

namespace {

// A fixed date passed to the screen, so the header text and the due-date cut-off do not depend on
// the day the tests run.
const QDate Today(2026, 3, 10);

// Reads the display text of column c for every row, in the model's order, so ordering can be
// compared as well as content.
QStringList column(QTableView* grid, int c)
{
    QStringList values;
    QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, c).data().toString();
    return values;
}

} // namespace

// Each test fills CAP, CAR or PRODUTO through the helpers below, then opens a fresh screen dated
// Today. The single EMPRESA row from initTestCase is shared by all tests.
class TstLembrete : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    platform::testing::RecordingMessageService m_messages;
    platform::testing::ScriptedRights m_rights;
    platform::Session m_session;
    // The settings store the screen reads and writes ShowReminders in. init sets it back to 1.
    platform::testing::MemorySettingsStore m_settings;
    // Receives each document the screen hands to its print callback, so printing produces a
    // document to inspect rather than output.
    QList<reports::LaidOutDocument> m_reports;
    std::unique_ptr<shop::TFLembrete> m_screen;

    data::Connection& db() const { return m_dm->connection(); }

    // Balances are passed as text, such as "120.40", and bound as parameters. state defaults to
    // ABERTA, and the description becomes "CONTA <code>".
    void addPayable(int code, const QDate& due, const char* balance, const char* state = "ABERTA")
    {
        db().execute(
            QStringLiteral("insert into CAP (CODCAP, VLCAP, VLCOBRADO, SLDDEV, DESCRCAP, SITCAP, DTVENC, DTCAD, "
                           "HRCAD, USUARIO, NRAFCAIXA) values (?, 10, 10, ?, ?, ?, ?, '2024-01-01', '08:00', "
                           "'adm', 0)"),
            {code, QString::fromLatin1(balance), QStringLiteral("CONTA %1").arg(code), QString::fromLatin1(state),
             due});
    }
    void addReceivable(int code, const QDate& due, const char* balance)
    {
        db().execute(
            QStringLiteral("insert into CAR (CODCAR, VLCAR, VLCOBRADO, SLDDEV, DESCRCAR, SITCAR, DTVENC, DTCAD, "
                           "HRCAD, USUARIO, NRAFCAIXA) values (?, 10, 10, ?, 'X', 'ABERTA', ?, '2024-01-01', "
                           "'08:00', 'adm', 0)"),
            {code, QString::fromLatin1(balance), due});
    }
    // Every product gets the same prices, with VLTC 3.5, VLVENDA 6.9 and VLVENDA2 7.25. These are
    // the "3,50 7,25 6,90" at the end of the report line checked in printsTheLowStockReport.
    // Monitoring starts at 'Sim'.
    void addProduct(int code, const char* barcode, const char* stock, const char* minimum)
    {
        db().execute(
            QStringLiteral(
                "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, QTDESTMIN, MOSTRA_ESTQ_BAIXO, "
                "VLCOMPRA, VLTC, VLVENDA, VLVENDA2, PCTLPU, VLPU, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, "
                "VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) values (?, ?, ?, 'UN', ?, ?, "
                "'Sim', 3, 3.5, 6.9, 7.25, 100, 1, '2024-01-01', 'adm', 0, 0, 0, 0, 0, 0, 0)"),
            {code, QString::fromLatin1(barcode), QStringLiteral("PRODUTO %1").arg(code), QString::fromLatin1(stock),
             QString::fromLatin1(minimum)});
    }

    void open()
    {
        m_screen = std::make_unique<shop::TFLembrete>(
            forms::ScreenServices{m_messages, m_rights, m_session}, *m_dm, m_settings,
            [this](const reports::LaidOutDocument& document, QWidget*) { m_reports << document; }, Today);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    // Returns the stored MOSTRA_ESTQ_BAIXO text, 'Sim' or 'Não' in these tests.
    QString monitored(int code)
    {
        return db()
            .queryValue(QStringLiteral("select MOSTRA_ESTQ_BAIXO from PRODUTO where CODPROD = ?"), {code})
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
        // Inserted once and never deleted by init. Its CNPJ is expected to appear formatted in the
        // report header.
        db().execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, CNPJ, DTCAD) values (1, 'MERCADO CENTRAL', "
                                    "'11222333000181', current_timestamp)"));
    }

    void init()
    {
        for (const char* table : {"CAP", "CAR", "PRODUTO"})
            db().execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        m_settings.setValue(ShowReminders, 1);
        m_messages.clear();
        m_reports.clear();
    }

    void cleanup() { m_screen.reset(); }

    void cleanupTestCase()
    {
        m_dm.reset();
        m_scratch.reset();
    }

    void opensAtStartOnlyWhenAllowedWantedAndDue_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("setting");
        QTest::addColumn<qint64>("due");
        QTest::addColumn<bool>("shown");
        QTest::newRow("allowed, wanted, something due") << true << 1 << qint64(3) << true;
        QTest::newRow("nothing due and no low stock") << true << 1 << qint64(0) << false;
        QTest::newRow("switched off") << true << 0 << qint64(3) << false;
        QTest::newRow("no right to the screen") << false << 1 << qint64(3) << false;
    }
    // A local ScriptedRights keeps a refusal from reaching m_rights. The screen name is checked
    // only if a right was asked for at all, because the call may decide without asking.
    void opensAtStartOnlyWhenAllowedWantedAndDue()
    {
        QFETCH(bool, allowed);
        QFETCH(int, setting);
        QFETCH(qint64, due);
        QFETCH(bool, shown);
        platform::testing::ScriptedRights rights;
        if (!allowed)
            rights.refuse(platform::RightKind::Access);
        m_settings.setValue(ShowReminders, setting);
        QCOMPARE(shop::reminders::showAtStart(rights, m_settings, due), shown);
        if (!rights.asked().isEmpty())
            QCOMPARE(rights.asked()[0].second, QStringLiteral("FLembrete"));
    }

    // Worked totals: payables 1 (due today, 120.40) and 3 (three days late, 1000.10) give 1120,50.
    // Payable 2 is due tomorrow and payable 4 is cancelled, so both are left out. Receivable 7
    // (yesterday, 35.00) is listed and 8 (in two days) is not.
    void listsWhatIsDueUpToTodayWithTheTotals()
    {
        addPayable(1, Today, "120.40");
        addPayable(2, Today.addDays(1), "99.00");
        addPayable(3, Today.addDays(-3), "1000.10");
        addPayable(4, Today.addDays(-3), "50.00", "CANCELADA");
        addReceivable(7, Today.addDays(-1), "35.00");
        addReceivable(8, Today.addDays(2), "10.00");
        open();

        QCOMPARE(m_screen->header()->text(), QStringLiteral("Lembrete Hoje: terça-feira, 10 de março de 2026."));
        QCOMPARE(column(m_screen->payablesGrid(), 0), (QStringList{"1", "3"}));
        QCOMPARE(m_screen->payablesTitle()->text(), QStringLiteral("CONTAS A PAGAR: 1120,50"));
        QCOMPARE(column(m_screen->receivablesGrid(), 0), QStringList{"7"});
        QCOMPARE(m_screen->receivablesTitle()->text(), QStringLiteral("CONTAS A RECEBER: 35,00"));
        QCOMPARE(m_screen->productsGrid()->model()->rowCount(), 0);
        QVERIFY(m_messages.shown().isEmpty());
    }

    // A stored 0 is shown as the box ticked. Each click flips the setting, 0 to 1 and back to 0.
    void theCheckBoxWritesTheStartUpSetting()
    {
        m_settings.setValue(ShowReminders, 0);
        open();
        QVERIFY(m_screen->dontShow()->isChecked());
        m_screen->dontShow()->click();
        QCOMPARE(m_settings.value(ShowReminders).toInt(), 1);
        m_screen->dontShow()->click();
        QCOMPARE(m_settings.value(ShowReminders).toInt(), 0);
    }

    void monitoringIsSwitchedOffAndBackOnForTheCurrentProduct()
    {
        addProduct(1, "7891000100103", "2", "5");
        addProduct(2, "7891000200209", "0", "5");
        open();
        // Product 2, with stock 0, is expected before product 1, with stock 2, so selecting row 1
        // picks product 1.
        QCOMPARE(column(m_screen->productsGrid(), 1), (QStringList{"PRODUTO 2", "PRODUTO 1"}));
        m_screen->productsGrid()->selectRow(1);
        auto* stop = m_screen->productsMenu()->findChild<QAction*>(QStringLiteral("mnuNaoMonitorar"));
        auto* start = m_screen->productsMenu()->findChild<QAction*>(QStringLiteral("mnuMonitorar"));
        QVERIFY(stop->isEnabled());
        QVERIFY(!start->isEnabled());

        // Only the selected product changes. Product 2 stays 'Sim', and the two actions swap their
        // enabled state.
        stop->trigger();
        QCOMPARE(monitored(1), QStringLiteral("Não"));
        QCOMPARE(monitored(2), QStringLiteral("Sim"));
        QVERIFY(!stop->isEnabled());
        QVERIFY(start->isEnabled());
        start->trigger();
        QCOMPARE(monitored(1), QStringLiteral("Sim"));
        QVERIFY(m_messages.shown().isEmpty());
    }

    void printsTheLowStockReport()
    {
        addProduct(1, "7891000100103", "2", "5");
        addProduct(2, "7891000200209", "0.5", "5");
        open();
        m_screen->findChild<QAction*>(QStringLiteral("mnuImprimir"))->trigger();
        // The document count is checked before the skip, so the print callback is tested even
        // without the PDF tools.
        QCOMPARE(m_reports.size(), 1);
        if (!probe::havePopplerTools())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("baixo.pdf"));
        QVERIFY(reports::writePdf(m_reports[0], pdf));
        const QStringList pages = probe::pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains(QStringLiteral("RELATÓRIO DE PRODUTOS COM ESTOQUE ABAIXO DO MÍNIMO")));
        QVERIFY(pages[0].contains(QStringLiteral("CNPJ: 11.222.333/0001-81")));
        // Stock 0.5 and minimum 5 print with three decimals ("0,500 5,000"), the prices with two.
        // TOTAL DE ITENS counts both products below their minimum.
        QCOMPARE(probe::lineWith(pages[0], QStringLiteral("7891000200209")),
                 QStringLiteral("7891000200209 PRODUTO 2 0,500 5,000 3,50 7,25 6,90"));
        QCOMPARE(probe::lineWith(pages[0], QStringLiteral("TOTAL DE ITENS")), QStringLiteral("TOTAL DE ITENS: 2"));
    }
};

QTEST_MAIN(TstLembrete)
#include "tst_tflembrete.moc"
