// Closing a shift over a real server database, without any screen: every
// total of the shift and every line of the closing report, the preview
// written into the open shift and withdrawn by a cancel, the finish done in
// one transaction whatever step fails, and terminals of the same cash
// register recording or finishing while another one finishes.
#include "open_shift_shop.h"

#include "cash/closing_report.h"
#include "cash/shift_closing.h"
#include "cash/shift_guard.h"
#include "cash/shift_totals.h"
#include "data/db_error.h"
#include "data/fault_injection.h"
#include "data/unit_of_work.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace closing_test;
using core::Money;
using data::FaultInjection;
using data::Role;
using data::Step;
using Error = data::FaultInjection::Error;

// Needed so QTest data columns and QFETCH can carry Step and Error values.
Q_DECLARE_METATYPE(data::Step)
Q_DECLARE_METATYPE(data::FaultInjection::Error)

namespace {

// Has 400 ms that the report and HR_FECH drop: they show 18:05:09.
const QDateTime PreviewTime(QDate(2024, 5, 14), QTime(18, 5, 9, 400));
// Set on the Closer before a finish, so the stored closing time (18:07:00) differs from the
// preview's.
const QDateTime FinishTime(QDate(2024, 5, 14), QTime(18, 7, 0));

// A shift with sales of every payment kind, cash entries and exits, a
// received and a paid account, receivables, payables and cheques in each
// situation, and rows of another shift or cancelled that must not count.
void fillShift(Shop& shop)
{
    // Cash sales 10,00 + 5,50 give "Vendas Dinheiro" 15,50 in the expected report. The two credit
    // sales below give 21,00, the two card sales 32,00.
    shop.sale(QStringLiteral("Dinheiro"), "10,00");
    shop.sale(QStringLiteral("Dinheiro"), "5,50");
    shop.sale(QStringLiteral("À Prazo"), "20,00");
    shop.sale(QStringLiteral("A Prazo"), "1,00");
    shop.sale(QStringLiteral("Cartão de Crédito"), "30,00");
    shop.sale(QStringLiteral("Cartão"), "2,00");
    shop.sale(QStringLiteral("Cheque Pré Datado"), "40,00");
    shop.sale(QStringLiteral("Dinheiro, À Prazo"), "50,00");
    // Sale 500: 20,00 over two rows, 12,00 of it by PIX; sale 501 by PIX
    // alone; sale 502 cancelled.
    shop.sale(QStringLiteral("Dinheiro, PIX"), "7,00", Shift, false, "12,00", 500);
    shop.sale(QStringLiteral("Dinheiro, PIX"), "13,00", Shift, false, "12,00", 500);
    shop.sale(QStringLiteral("PIX"), "8,00", Shift, false, "8,00", 501);
    // The two cancelled sales (5,00 and 99,00) and the 77,00 of the other shift appear in no
    // expected total.
    shop.sale(QStringLiteral("PIX"), "5,00", Shift, true, "5,00", 502);
    shop.sale(QStringLiteral("Dinheiro"), "99,00", Shift, true);
    shop.sale(QStringLiteral("Dinheiro"), "77,00", OtherShift);

    // Entries 15,50 + 40,00 + 10,00 = 65,50 and exits 25,00 + 5,00 = 30,00 give the 35,50 balance.
    // Only the 40,00 "RECEBIMENTO DE CONTA" shows in accounts received, and only the 25,00
    // "PAGAMENTO DE CONTA" in accounts paid.
    shop.entry(QStringLiteral("Entrada"), "15,50", QStringLiteral("VENDA A VISTA"));
    shop.entry(QStringLiteral("Entrada"), "40,00", QStringLiteral("RECEBIMENTO DE CONTA"));
    shop.entry(QStringLiteral("Entrada"), "10,00", QStringLiteral("RECEBIMENTO PARCIAL DE CONTA"));
    shop.entry(QStringLiteral("Saída"), "25,00", QStringLiteral("PAGAMENTO DE CONTA"));
    shop.entry(QStringLiteral("Saída"), "5,00", QStringLiteral("Conta de Energia"));
    shop.entry(QStringLiteral("Entrada"), "1000,00", QStringLiteral("VENDA A VISTA"), OtherShift);

    // Receivables registered: 200,00 + 50,00 = 250,00, with the cancelled 300,00 left out. Plus
    // 5,00 additions minus 10,00 discounts gives 245,00 to receive.
    shop.receivable("200,00", "5,00", "10,00", QStringLiteral("ABERTA"));
    shop.receivable("50,00", "0,00", "0,00", QStringLiteral("PAGA"));
    shop.receivable("300,00", "0,00", "0,00", QStringLiteral("CANCELADA"));

    shop.payable("80,00", "2,00", "1,00", QStringLiteral("ABERTA"));
    shop.payable("20,00", "0,00", "0,00", QStringLiteral("CANCELADA"));

    shop.cheque("1000,00", QVariant());
    shop.cheque("0,50", QString());
    shop.cheque("200,00", QStringLiteral("DEPOSITADO NO CAIXA"));
    shop.cheque("34,06", QStringLiteral("DEPOSITADO EM CONTA"));
    shop.cheque("999,00", QStringLiteral("DEVOLVIDO"));
}

// The closing report of that shift, opened with 1.234.567,80.
QStringList expectedReport(const QString& closedAt)
{
    // The final balance is the opening plus the cash balance: 1.234.567,80 + 35,50 = 1.234.603,30.
    // closedAt is passed in because preview and finish stamp different times.
    return {
        QStringLiteral("MERCADO BOM PRECO"),
        QStringLiteral("RUA DAS FLORES, 120-CENTRO"),
        QStringLiteral("CNPJ: 12.345.678/0001-95  I.E: 123456789"),
        QStringLiteral("            FECHAMENTO DO CAIXA           "),
        QStringLiteral("=========================================="),
        QStringLiteral("TURNO: 7 CAIXA: CAIXA 01"),
        QStringLiteral("=================ABERTURA================="),
        QStringLiteral("DATA ABERTURA........: 14/05/2024 08:30:15"),
        QStringLiteral("SALDO INICIAL........:        1.234.567,80"),
        QStringLiteral("USUARIO: maria"),
        QStringLiteral("================MOVIMENTOS================"),
        QStringLiteral("1. VENDAS"),
        QStringLiteral("   Vendas Dinheiro...:               15,50"),
        QStringLiteral("   Vendas a Prazo....:               21,00"),
        QStringLiteral("   Vendas Cartão.....:               32,00"),
        QStringLiteral("   Vendas PIX........:               20,00"),
        QStringLiteral("                           ---------------"),
        QStringLiteral("   Total em Vendas...:               88,50"),
        QStringLiteral("   ---------------------------------------"),
        QStringLiteral("2. LANÇAMENTOS DO CAIXA"),
        QStringLiteral("   Entradas..........:               65,50"),
        QStringLiteral("   Saídas............:               30,00"),
        QStringLiteral("                           ---------------"),
        QStringLiteral("   Saldo.............:               35,50"),
        QStringLiteral("   ---------------------------------------"),
        QStringLiteral("3. CONTAS RECEBIDAS"),
        QStringLiteral("   Total.............:               40,00"),
        QStringLiteral("   ---------------------------------------"),
        QStringLiteral("4. CONTAS PAGAS"),
        QStringLiteral("   Total.............:               25,00"),
        QStringLiteral("   ---------------------------------------"),
        QStringLiteral("5. CONTAS A RECEBER CADASTRADAS NO TURNO"),
        QStringLiteral("   Total cadastrado..:              250,00"),
        QStringLiteral("   Acrescimos........:                5,00"),
        QStringLiteral("   Descontos.........:               10,00"),
        QStringLiteral("                           ---------------"),
        QStringLiteral("   Total a receber...:              245,00"),
        QStringLiteral("   ---------------------------------------"),
        QStringLiteral("6. CONTAS A PAGAR CADASTRADAS NO TURNO"),
        QStringLiteral("   Total cadastrado..:              100,00"),
        QStringLiteral("   Acrescimos........:                2,00"),
        QStringLiteral("   Descontos.........:                1,00"),
        QStringLiteral("                           ---------------"),
        QStringLiteral("   Total a pagar.....:              101,00"),
        QStringLiteral("   ---------------------------------------"),
        QStringLiteral("7. CHEQUES RECEBIDOS CADASTRADOS"),
        QStringLiteral("   Total.............:             1234,56"),
        QStringLiteral("================FECHAMENTO================"),
        QStringLiteral("DATA FECHAMENTO......: 14/05/2024 ") + closedAt,
        QStringLiteral("SALDO FINAL DO CAIXA.:        1.234.603,30"),
        QStringLiteral("USUARIO: joao"),
        QStringLiteral("================FATURAMENTO==============="),
        QStringLiteral("DINHEIRO.............:               35,50"),
        QStringLiteral("TOTAL................:              280,50"),
        QStringLiteral("=========================================="),
        QString(),
        QStringLiteral("       _____________________________      "),
        QStringLiteral("       Ass. do Resp. pelo Fechamento      "),
    };
}

// The closing columns of that shift, as "COLUMN=value".
QStringList expectedTotals()
{
    // Listed in the order of cash::ShiftFigures::Columns, since closingColumns produces them in
    // that order and the lists are compared whole.
    return {
        QStringLiteral("VL_FECH=1.234.603,30"),   QStringLiteral("VL_ENTR=65,50"),
        QStringLiteral("VL_SAIDAS=30,00"),        QStringLiteral("SLD_LANC_CAIXA=35,50"),
        QStringLiteral("VL_CAR_RECEBIDAS=40,00"), QStringLiteral("VL_CAP_PAGAS=25,00"),
        QStringLiteral("VL_CARTOES=32,00"),       QStringLiteral("VL_CAR_ORIG=250,00"),
        QStringLiteral("VL_CAR_ACRES=5,00"),      QStringLiteral("VL_CAR_DESC=10,00"),
        QStringLiteral("VL_CAR=245,00"),          QStringLiteral("VL_CHEQUES=1.000,50"),
        QStringLiteral("VL_CAP_ORIG=100,00"),     QStringLiteral("VL_CAP_ACRES=2,00"),
        QStringLiteral("VL_CAP_DESC=1,00"),       QStringLiteral("VL_CAP=101,00"),
        QStringLiteral("VL_CAR_CONV=0,00"),       QStringLiteral("VL_FATUR=35,50"),
        QStringLiteral("VL_FAT_DIN=35,50"),       QStringLiteral("VL_FAT_TOT=280,50"),
        QStringLiteral("VLDINHEIRO=15,50"),       QStringLiteral("VLFIADO=21,00"),
        QStringLiteral("VLCAP=101,00"),           QStringLiteral("VLCOMPRAS=0,00"),
        QStringLiteral("VL_TOT_VENDAS=88,50"),
    };
}

// Reads each closing column of the shift's row in the given table and renders it with
// Shop::columnText as "COLUMN=value", e.g. "VL_ENTR=65,50".
QStringList closingColumns(Shop& shop, const QString& table)
{
    QStringList values;
    for (const QString& column : cash::ShiftFigures::Columns)
        values << column + QLatin1Char('=') + Shop::columnText(shop.shiftValue(table, column));
    return values;
}

// One terminal plus a settable clock. Tests move now between preview and finish, and race two
// Closers on separate connections.
struct Closer {
    Closer(data::Connection& server, const QString& login, QDateTime at = PreviewTime)
        : terminal(server, login), now(std::move(at))
    {
    }
    cash::ShiftClosing closing()
    {
        // A fresh ShiftClosing per call. Its clock reads now when called, not when built, so
        // assigning now later changes the stamped time.
        return {terminal.server, terminal.session, terminal.rights, terminal.status, [this] { return now; }};
    }
    // The refusal's text, or empty when it went through.
    QString attempt(const std::function<void(cash::ShiftClosing&)>& step)
    {
        cash::ShiftClosing c = closing();
        try {
            step(c);
        } catch (const platform::OperationError& e) {
            return e.text();
        } catch (const data::DbError& e) {
            return e.text().isEmpty() ? QStringLiteral("?") : e.text();
        }
        return {};
    }
    QString finish()
    {
        return attempt([](cash::ShiftClosing& c) { c.finish(); });
    }

    Terminal terminal;
    QDateTime now;
};

const QString ClosedShift =
    QStringLiteral("O turno 7 deste caixa já foi fechado!\r\n"
                   "Nada mais pode ser lançado nele. Efetue a abertura do caixa para continuar.");

} // namespace

class TstShiftClosing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so a fault left armed by a failing check cannot fire in the
    // next test.
    void cleanup() { FaultInjection::disarm(); }

    // Checks the report line by line, the progress callbacks, and the totals the preview writes
    // into the open shift.
    void previewSumsEveryTotalAndWritesTheReport()
    {
        Shop shop("1234567,80");
        fillShift(shop);
        Closer closer(shop.server, QStringLiteral("joao"));
        QList<cash::TotalsSource> sources;
        QList<int> rows;
        // The callback receives each totals source with its row count, in the order the preview
        // reads them.
        const cash::ShiftClosingFigures closing = closer.closing().preview([&](cash::TotalsSource s, int n) {
            sources << s;
            rows << n;
        });

        const QStringList report = cash::closingReportLines(cash::readClosingCompany(shop.server), closing);
        const QStringList expected = expectedReport(QStringLiteral("18:05:09"));
        QCOMPARE(report.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(report[i], expected[i]);
        for (const QString& line : report)
            if (line.contains(QLatin1Char(':')) && line.size() > 23 && line[21] == QLatin1Char(':'))
                QCOMPARE(line.size(), 42);

        using S = cash::TotalsSource;
        QCOMPARE(sources, (QList<S>{S::Sales, S::CashEntries, S::Receivables, S::Payables, S::Cheques}));
        QCOMPARE(rows, (QList<int>{11, 6, 2, 2, 5}));

        // Written into the open shift, which stays open.
        QCOMPARE(closingColumns(shop, QStringLiteral("AFCAIXA_TMP")), expectedTotals());
        QCOMPARE(Shop::columnText(shop.shiftValue(QStringLiteral("AFCAIXA_TMP"), QStringLiteral("DT_FECH"))),
                 QStringLiteral("14/05/2024"));
        QCOMPARE(Shop::columnText(shop.shiftValue(QStringLiteral("AFCAIXA_TMP"), QStringLiteral("HR_FECH"))),
                 QStringLiteral("18:05:09"));
        QCOMPARE(shop.shiftValue(QStringLiteral("AFCAIXA_TMP"), QStringLiteral("LOGIN_FECH")).toString(),
                 QStringLiteral("joao"));
        // A preview never creates a closed-shift row, and the terminal still sees the shift open.
        QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA")), 0);
        QVERIFY(closer.terminal.status.shiftOpen());
    }

    void finishClosesTheShiftOnceWithTheTotalsOfThatMoment()
    {
        Shop shop("1234567,80");
        fillShift(shop);
        Closer closer(shop.server, QStringLiteral("joao"));
        // The 4,50 cash sale comes after the preview. The finish recomputes: VLDINHEIRO 15,50 +
        // 4,50 = 20,00, VL_TOT_VENDAS 88,50 + 4,50 = 93,00. VL_FECH stays 1.234.603,30 because the
        // cash entries did not change.
        closer.closing().preview();
        // Another terminal of the cash register sells after the preview.
        shop.sale(QStringLiteral("Dinheiro"), "4,50");

        closer.now = FinishTime;
        const cash::ShiftClosingFigures closed = closer.closing().finish();
        QCOMPARE(closed.figures.totals.cashSales, money("20,00"));
        QCOMPARE(closed.closingTime, QTime(18, 7, 0));

        QStringList totals = expectedTotals();
        totals.replaceInStrings(QStringLiteral("VLDINHEIRO=15,50"), QStringLiteral("VLDINHEIRO=20,00"));
        totals.replaceInStrings(QStringLiteral("VL_TOT_VENDAS=88,50"), QStringLiteral("VL_TOT_VENDAS=93,00"));
        // The finish writes the same row into AFCAIXA and AFCAIXA_ULT, keeping the opening data
        // and stamping the finish time and login. It then removes the open-shift row.
        for (const QString& table : {QStringLiteral("AFCAIXA"), QStringLiteral("AFCAIXA_ULT")}) {
            QCOMPARE(shop.count(QStringLiteral("select count(*) from %1").arg(table)), 1);
            QCOMPARE(closingColumns(shop, table), totals);
            const QStringList row = shop.shiftRow(table);
            for (const char* column :
                 {"NM_CAIXA=CAIXA 01", "DT_ABERT=14/05/2024", "HR_ABERT=08:30:15", "LOGIN_ABERT=maria",
                  "VL_ABERT=1.234.567,80", "DT_FECH=14/05/2024", "HR_FECH=18:07:00", "LOGIN_FECH=joao"})
                QVERIFY2(row.contains(QString::fromUtf8(column)), column);
        }
        QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA_TMP")), 0);

        QVERIFY(!closer.terminal.status.shiftOpen());
        // The finish updates the terminal's status in memory. The refresh below checks the
        // database says the same.
        QCOMPARE(closer.terminal.status.state().lastClosing->closingDate, QDate(2024, 5, 14));
        QCOMPARE(closer.terminal.status.state().lastClosing->closingBalance, money("1234603,30"));
        // As the next reading of the database gives it.
        QCOMPARE(closer.terminal.status.refresh().lastClosing->shift, Shift);
    }

    void emptyShiftPreviewsZeroAndFinishes()
    {
        // Opening 0,00 with no movement. Each amount line of width 42 with its colon at index 21
        // must end in " 0,00". The DATA lines share that shape and are skipped, leaving 23
        // amounts.
        Shop shop("0,00");
        Closer closer(shop.server, QStringLiteral("joao"));
        const cash::ShiftClosingFigures preview = closer.closing().preview();
        const QStringList report = cash::closingReportLines(cash::readClosingCompany(shop.server), preview);
        int amounts = 0;
        for (const QString& line : report) {
            if (line.size() == 42 && line.at(21) == QLatin1Char(':') && !line.startsWith(QStringLiteral("DATA"))) {
                QVERIFY2(line.endsWith(QStringLiteral(" 0,00")), qPrintable(line));
                ++amounts;
            }
        }
        QCOMPARE(amounts, 23);

        QCOMPARE(closer.finish(), QString());
        for (const QString& value : closingColumns(shop, QStringLiteral("AFCAIXA")))
            QVERIFY2(value.endsWith(QStringLiteral("=0,00")), qPrintable(value));
        QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA_TMP")), 0);
    }

    void cancelWithdrawsThePreview()
    {
        // A Shop without an opening amount opens with 100,00, as VL_ABERT=100,00 below shows.
        Shop shop;
        fillShift(shop);
        Closer closer(shop.server, QStringLiteral("joao"));
        closer.closing().preview();
        // Cancel zeroes every closing column and nulls the closing date, time and login, but keeps
        // the opening data and leaves the shift open.
        closer.closing().cancel();

        for (const QString& value : closingColumns(shop, QStringLiteral("AFCAIXA_TMP")))
            QVERIFY2(value.endsWith(QStringLiteral("=0,00")), qPrintable(value));
        const QStringList row = shop.shiftRow(QStringLiteral("AFCAIXA_TMP"));
        for (const char* column :
             {"DT_FECH=null", "HR_FECH=null", "LOGIN_FECH=null", "VL_ABERT=100,00", "LOGIN_ABERT=maria"})
            QVERIFY2(row.contains(QString::fromUtf8(column)), column);
        QVERIFY(closer.terminal.status.shiftOpen());
        QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA")), 0);
    }

    void closingNeedsTheRight()
    {
        Shop shop;
        Closer closer(shop.server, QStringLiteral("joao"));
        // With the access right refused, both preview and finish give accessDeniedText, and the
        // shift row stays open with a null DT_FECH.
        closer.terminal.rights.refuse(platform::RightKind::Access);
        QCOMPARE(closer.attempt([](cash::ShiftClosing& c) { c.preview(); }), platform::accessDeniedText());
        QCOMPARE(closer.finish(), platform::accessDeniedText());
        QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA_TMP where DT_FECH is null")), 1);
    }

    // Each row fails one kind of server step. afterStep true lets the step run and then reports
    // the error, as when a commit lands but its answer is lost.
    void finishFailingAtAnyStepLeavesTheShiftOpenAndUnchanged_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<Error>("error");
        QTest::addColumn<bool>("afterStep");
        QTest::newRow("execute, lost connection") << Step::Execute << Error::ConnectionLost << false;
        QTest::newRow("execute, lock conflict") << Step::Execute << Error::LockConflict << false;
        QTest::newRow("fetch, lost connection") << Step::Fetch << Error::ConnectionLost << false;
        QTest::newRow("commit, lost connection") << Step::Commit << Error::ConnectionLost << false;
        QTest::newRow("commit, lock conflict") << Step::Commit << Error::LockConflict << false;
        // Committed, but the program never heard so.
        QTest::newRow("commit, lost connection after it") << Step::Commit << Error::ConnectionLost << true;
    }
    // A clean first run counts how often the finish takes the chosen step on the server
    // connection. Then each occurrence n in turn is made to fail on a fresh shop.
    void finishFailingAtAnyStepLeavesTheShiftOpenAndUnchanged()
    {
        QFETCH(Step, step);
        QFETCH(Error, error);
        QFETCH(bool, afterStep);
        int steps = 0;
        {
            Shop shop;
            fillShift(shop);
            Closer closer(shop.server, QStringLiteral("joao"));
            closer.closing().preview();
            FaultInjection::resetCounts();
            QCOMPARE(closer.finish(), QString());
            steps = FaultInjection::count(Role::Server, step);
        }
        // If the count is 0, the row tests nothing, so it fails here instead of passing empty.
        QVERIFY2(steps > 0, "finishing never takes this step");

        for (int n = 1; n <= steps; ++n) {
            const QByteArray where = "failed at step " + QByteArray::number(n);
            Shop shop;
            fillShift(shop);
            Closer closer(shop.server, QStringLiteral("joao"));
            closer.closing().preview();
            const QStringList before = shop.shiftRow(QStringLiteral("AFCAIXA_TMP"));
            closer.now = FinishTime;

            FaultInjection::fail(
                {.role = Role::Server, .step = step, .occurrence = n, .error = error, .afterStep = afterStep});
            const QString refusal = closer.finish();
            QVERIFY2(FaultInjection::fired(), where);
            FaultInjection::disarm();

            // Either the shift is still open (the finish rolled back) or it is closed. Each case
            // is checked and must end with one closing.
            const int open = shop.count(QStringLiteral("select count(*) from AFCAIXA_TMP"));
            const int closed = shop.count(QStringLiteral("select count(*) from AFCAIXA"));
            const int last = shop.count(QStringLiteral("select count(*) from AFCAIXA_ULT"));
            // Rolled back: a refusal text, no closed rows, the open row exactly as the preview
            // left it, and a status still open.
            if (open == 1) {
                QVERIFY2(!refusal.isEmpty(), where);
                QVERIFY2(closed == 0 && last == 0, where);
                QCOMPARE(shop.shiftRow(QStringLiteral("AFCAIXA_TMP")), before);
                QVERIFY2(closer.terminal.status.shiftOpen(), where);

                // Once the connection is back, finishing again closes it once.
                if (!shop.server.isOpen())
                    shop.server.open(shop.file.params());
                // Reconnects if the injected error dropped the connection, then retries with the
                // same FinishTime.
                QCOMPARE(closer.finish(), QString());
            } else {
                // A lock conflict waited out, or a commit that went through.
                QVERIFY2(refusal.isEmpty() || afterStep, where + " " + refusal.toUtf8());
            }
            QVERIFY2(shop.count(QStringLiteral("select count(*) from AFCAIXA_TMP")) == 0, where);
            QVERIFY2(shop.count(QStringLiteral("select count(*) from AFCAIXA")) == 1, where);
            QVERIFY2(shop.count(QStringLiteral("select count(*) from AFCAIXA_ULT")) == 1, where);
            // Shop's default opening is used here, so VL_FECH is 100,00 + 35,50 = 135,50 instead
            // of the 1.234.603,30 of expectedTotals.
            QCOMPARE(closingColumns(shop, QStringLiteral("AFCAIXA")),
                     expectedTotals().replaceInStrings(QStringLiteral("1.234.603,30"), QStringLiteral("135,50")));
        }
    }

    // A terminal whose status still shows the shift open records into it
    // after another terminal closed it.
    void recordingIntoAClosedShiftIsRefused()
    {
        Shop shop;
        data::Connection other(Role::Server);
        other.open(shop.file.params());
        // The seller reads its status before the finish, so it still believes the shift is open.
        Terminal seller(other, QStringLiteral("ana"));
        Closer closer(shop.server, QStringLiteral("joao"));
        QCOMPARE(closer.finish(), QString());
        QVERIFY(seller.status.shiftOpen());

        QString refusal;
        try {
            data::UnitOfWork work(other);
            // Guarding the shift inside a unit of work refuses with the closed-shift text.
            // Afterwards the seller's status reads the shift as closed.
            cash::ShiftGuard(other, seller.status).hold();
            work.commit();
        } catch (const platform::OperationError& e) {
            refusal = e.text();
        }
        QCOMPARE(refusal, ClosedShift);
        QVERIFY(!seller.status.shiftOpen()); // read again
    }

    // A sale under way when the finish starts: the finish waits for it and
    // counts it.
    void saleUnderWayIsInTheClosing()
    {
        Shop shop;
        data::Connection other(Role::Server);
        other.open(shop.file.params());
        Terminal seller(other, QStringLiteral("ana"));
        Closer closer(shop.server, QStringLiteral("joao"));

        // The seller's unit of work holds the shift guard before the finish thread starts. hold()
        // returns the shift number, 7.
        auto work = std::make_unique<data::UnitOfWork>(other);
        QCOMPARE(cash::ShiftGuard(other, seller.status).hold(), Shift);
        QString refusal = QStringLiteral("not run");
        std::thread finishing([&] { refusal = closer.finish(); });
        // Gives the finish thread time to start and reach the held shift before the sale is
        // inserted and committed.
        QThread::msleep(300);
        other.execute(QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                                     "VLSUBTOTAL, VL_UNIT_DESC, VLTOTALCOBRADO, TPPGTO, DTCAD, HRCAD, USUARIO, "
                                     "NRAFCAIXA) values (900, 900, 1, 'ARROZ', 'UN', 1, 9, 9, 0, 9, 'Dinheiro', "
                                     "'2024-05-14', '09:00:00', 'ana', ?)"),
                      {Shift});
        work->commit();
        // Resetting the unit after commit ends the seller's transaction before the finish thread
        // is joined.
        work.reset();
        finishing.join();

        // The finish waited for the sale and succeeded, counting its 9,00 as cash sales.
        QCOMPARE(refusal, QString());
        QCOMPARE(Shop::columnText(shop.shiftValue(QStringLiteral("AFCAIXA"), QStringLiteral("VLDINHEIRO"))),
                 QStringLiteral("9,00"));
    }

    // Cash entries recorded by one terminal while another finishes: each
    // either made it into the closing totals or was refused.
    void entriesRacingTheFinishAreCountedOrRefused()
    {
        // Four rounds with finish delays of 20, 35, 50 and 65 ms vary how many entries land before
        // the finish.
        for (int round = 0; round < 4; ++round) {
            Shop shop;
            data::Connection other(Role::Server);
            other.open(shop.file.params());
            Terminal seller(other, QStringLiteral("ana"));
            Closer closer(shop.server, QStringLiteral("joao"));

            std::atomic<bool> closed{false};
            int recorded = 0;
            QString lastRefusal;
            std::thread selling([&] {
                // Sells until refused; once the finish has returned, the next sale must be.
                for (bool afterClosing = false; lastRefusal.isEmpty() && !afterClosing;) {
                    afterClosing = closed;
                    try {
                        data::UnitOfWork work(other);
                        const qint64 shift = cash::ShiftGuard(other, seller.status).hold();
                        other.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, DTCAD, "
                                                     "HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) values (?, 'Entrada', "
                                                     "1, 'VENDA A VISTA', '2024-05-14', '09:00:00', 'ana', ?, ?)"),
                                      {other.nextKey(QStringLiteral("CAIXA")), shift, Register});
                        work.commit();
                        ++recorded;
                    } catch (const platform::OperationError& e) {
                        lastRefusal = e.text();
                    }
                }
            });
            QThread::msleep(20 + 15 * round);
            const QString finished = closer.finish();
            closed = true;
            selling.join();

            const QByteArray where = "round " + QByteArray::number(round) + ": " + finished.toUtf8();
            QVERIFY2(finished.isEmpty(), where);
            QCOMPARE(lastRefusal, ClosedShift);
            // Every committed entry is in the shift, and every refused one left no row.
            QCOMPARE(shop.count(QStringLiteral("select count(*) from CAIXA where NRAFCAIXA = 7 and "
                                               "DESCRLANC = 'VENDA A VISTA'")),
                     recorded);
            QCOMPARE(Shop::columnText(shop.shiftValue(QStringLiteral("AFCAIXA"), QStringLiteral("VL_ENTR"))),
                     core::ptbr::money(Money::fromInt(recorded)));
        }
    }

    // Both terminals preview, then finish at the same moment. Exactly one must succeed and the
    // other get the closed-shift refusal, leaving one closed row and no open one.
    void twoTerminalsFinishingCloseTheShiftOnce()
    {
        for (int round = 0; round < 4; ++round) {
            Shop shop;
            data::Connection other(Role::Server);
            other.open(shop.file.params());
            Closer a(shop.server, QStringLiteral("joao"));
            Closer b(other, QStringLiteral("ana"));
            a.closing().preview();
            b.closing().preview();

            std::atomic<int> ready{0};
            QString refusalA;
            QString refusalB;
            const auto finish = [&ready](Closer& c, QString& refusal) {
                ++ready;
                // Spins until both threads have arrived, so the two finishes start as close
                // together as possible.
                while (ready < 2) {
                }
                refusal = c.finish();
            };
            std::thread first(finish, std::ref(a), std::ref(refusalA));
            std::thread second(finish, std::ref(b), std::ref(refusalB));
            first.join();
            second.join();

            const QByteArray where =
                "round " + QByteArray::number(round) + ": " + refusalA.toUtf8() + " / " + refusalB.toUtf8();
            QVERIFY2(refusalA.isEmpty() != refusalB.isEmpty(), where);
            QCOMPARE(refusalA.isEmpty() ? refusalB : refusalA, ClosedShift);
            QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA")), 1);
            QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA_ULT")), 1);
            QCOMPARE(shop.count(QStringLiteral("select count(*) from AFCAIXA_TMP")), 0);
            // Both terminals end up seeing the shift closed, including the one whose finish was
            // refused.
            QVERIFY(!a.terminal.status.shiftOpen() && !b.terminal.status.shiftOpen());
        }
    }
};

QTEST_GUILESS_MAIN(TstShiftClosing)
#include "tst_shift_closing.moc"
