// Times the shift closing on a shift of 50,000 sale rows and 5,000 cash
// entries (among as many rows of other shifts), one operation per process so
// that a benchmark runner can take whole-process figures:
//
//   balcora-bench-shift-closing fill FILE     a new server database with the shift open
//   balcora-bench-shift-closing preview FILE  the totals summed and written into the open shift
//   balcora-bench-shift-closing finish FILE   the shift closed
//
// Both reopen the shift first when an earlier run closed it.
//
// Goal: 0,5 s for the preview and for the finish.
#include "cash/cash_register_status.h"
#include "cash/shift_closing.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/database.h"
#include "data/database_setup.h"
#include "data/transaction.h"
#include "platform/access_rights.h"
#include "platform/session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// Sale rows and cash entries alternate between this shift and shift 2, so the shift being closed
// owns exactly half of what fillRows writes.
constexpr int Shift = 1;
// The same name goes into CADCAIXAS, into the open shift row in AFCAIXA_TMP and onto the session,
// so all three agree.
const QString Register = QStringLiteral("CAIXA 01");

// Rows of this shift and as many of shift 2, so the sums must select.
void fillRows(data::Transaction& tr, int saleRows, int entries)
{
    // Inserts saleRows * 2 rows, with i running from 0. NRAFCAIXA = 1 + mod(i, 2) sends even i to
    // shift 1, and NRVENDA = i / 4 + 1 gives each sale number two rows per shift. The payment type
    // advances every two rows, so shift 1 cycles through all four types: i = 0, 2, 4, 6 take the
    // first, second, third and fourth. CANCELADO is 1 when i is a multiple of 97 and null
    // otherwise.
    tr.execute(
        QStringLiteral(
            "execute block (n integer = ?) as declare i integer = 0; begin "
            "while (i < n) do begin "
            "insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, VLSUBTOTAL, VL_UNIT_DESC, "
            "VLTOTALCOBRADO, TPPGTO, DTCAD, HRCAD, USUARIO, NRAFCAIXA, CANCELADO) values (:i + 1, :i / 4 + 1, 1, "
            "'PRODUTO', 'UN', 1, 2.5, 2.5, 0, 2.5, case mod(:i / 2, 4) when 0 then 'Dinheiro' when 1 then 'À Prazo' "
            "when 2 then 'Cartão' else 'Cheque Pré Datado' end, '2024-05-14', '10:00:00', 'maria', "
            "1 + mod(:i, 2), case when mod(:i, 97) = 0 then 1 end); "
            "i = i + 1; end end"),
        {saleRows * 2});
    // Same alternation of shifts as the sales. TPLANC is 'Saída' when mod(i / 2, 3) = 0 and
    // 'Entrada' otherwise, and DESCRLANC cycles through five cases, three of which share one
    // description. Each row is worth 1.25.
    tr.execute(QStringLiteral(
                   "execute block (n integer = ?) as declare i integer = 0; begin "
                   "while (i < n) do begin "
                   "insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, DTCAD, HRCAD, USUARIO, NRAFCAIXA, "
                   "NM_CADCAIXAS) values (:i + 1, case when mod(:i / 2, 3) = 0 then 'Saída' else 'Entrada' end, 1.25, "
                   "case mod(:i / 2, 5) when 0 then 'PAGAMENTO DE CONTA' when 1 then 'RECEBIMENTO DE CONTA' "
                   "else 'VENDA A VISTA' end, '2024-05-14', '10:00:00', 'maria', 1 + mod(:i, 2), 'CAIXA 01'); "
                   "i = i + 1; end end"),
               {entries * 2});
}

// Builds the whole database in one transaction with a single commit, so an interrupted fill
// commits none of its rows. The time printed covers schema creation as well as the rows.
int fill(const data::ConnectionParams& params)
{
    QElapsedTimer timer;
    timer.start();
    data::createMigratedDatabase(params, data::SchemaKind::Server);
    data::Database db;
    db.attach(params);
    data::Transaction tr(db);
    tr.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, ?)"), {Register});
    tr.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, DTCAD) values (1, 'LOJA', current_timestamp)"));
    fillRows(tr, 50000, 5000);
    // A row in AFCAIXA_TMP with COD_AFCAIXA = Shift is what reopenIfClosed treats as the open
    // shift, here with an opening amount of 100.
    tr.execute(
        QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, VL_ABERT) "
                       "values (?, ?, '2024-05-14', '08:00:00', 'maria', 100)"),
        {Shift, Register});
    tr.commit();
    out << "Filled in " << timer.elapsed() << " ms\n";
    return 0;
}

// A valid value from the probe means the open row is present, and nothing is done. Otherwise the
// shift closed by an earlier finish is moved back.
void reopenIfClosed(data::Connection& server)
{
    if (server.queryValue(QStringLiteral("select 1 from AFCAIXA_TMP where COD_AFCAIXA = ?"), {Shift}).isValid())
        return;
    server.write([](data::Transaction& tr) {
        // The copy reads from AFCAIXA, so it must run before the deletes below. All three
        // statements share one write, so the shift is never left half moved.
        tr.execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, "
                                  "VL_ABERT) select COD_AFCAIXA, NM_CAIXA, DT_ABERT, HR_ABERT, LOGIN_ABERT, VL_ABERT "
                                  "from AFCAIXA where COD_AFCAIXA = ?"),
                   {Shift});
        tr.execute(QStringLiteral("delete from AFCAIXA where COD_AFCAIXA = ?"), {Shift});
        tr.execute(QStringLiteral("delete from AFCAIXA_ULT where COD_AFCAIXA = ?"), {Shift});
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exit code 2 is reserved for bad arguments, which keeps it apart from the 0 and 1 that main
    // returns after a run.
    if (args.size() != 3 || !QStringList{"fill", "preview", "finish"}.contains(args[1])) {
        out << "usage: balcora-bench-shift-closing fill|preview|finish FILE\n";
        return 2;
    }
    // An empty password is given with the sysdba user. The path is made absolute before it is
    // opened.
    const data::ConnectionParams params{QFileInfo(args[2]).absoluteFilePath(), QStringLiteral("sysdba"), QString()};
    if (args[1] == QLatin1String("fill"))
        return fill(params);

    data::Connection server(data::Role::Server);
    server.open(params);
    platform::Session session;
    session.setLogin(QStringLiteral("maria"));
    session.setCashRegisterName(Register);
    cash::CashRegisterStatus status(server, session);
    platform::AllowAllRights rights;
    // Reopening must come before status.refresh, so that the status is read with shift 1 open.
    // ShiftClosing is then built on that refreshed status.
    reopenIfClosed(server);
    status.refresh();
    cash::ShiftClosing closing(server, session, rights, status);

    // Only preview or finish is timed. Connecting, reopening and the refresh all happen before the
    // timer starts.
    QElapsedTimer timer;
    timer.start();
    const cash::ShiftClosingFigures figures =
        args[1] == QLatin1String("preview") ? closing.preview() : closing.finish();
    const qint64 ms = timer.elapsed();
    out << args[1] << ": " << ms << " ms (vendas " << figures.figures.totals.saleRows << " linhas, total "
        << core::ptbr::money(figures.figures.totals.totalSales()) << "; lançamentos "
        << figures.figures.totals.entryRows << " linhas, saldo final "
        << core::ptbr::money(figures.figures.closingBalance) << ")\n";
    // Returns 1 when the run exceeds the 500 ms goal, so a runner can treat a slow run as a
    // failure.
    return ms <= 500 ? 0 : 1;
}
