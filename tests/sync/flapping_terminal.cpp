// One checkout terminal of the flapping soak: records each sale in its own
// database (its cash entry and its item) and hands the work back to the
// server whenever the server answers, reconnecting after every failure.
//
//   tst_flapping_terminal SERVER LOCAL.FDB MACHINE SALES PRODUCTS
//
// SERVER is host/port:path (password in BALCORA_TEST_DB_PASSWORD). Prints
// "sold" once every sale is recorded, then keeps handing back until nothing
// is left (at most a minute) and prints "done".
#include "data/connection.h"
#include "data/db_error.h"
#include "sync/offline_handback.h"
#include "sync/sync_progress.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QTime>

#include <cstdio>

namespace {

void recordSale(data::Connection& local, int number, int product, int quantity)
{
    const QDate day = QDate::currentDate();
    const QTime time = QTime::currentTime();
    const QVariant amount = QVariant::fromValue(core::Money::fromInt(2 * quantity));
    local.write([&](data::Transaction& tr) {
        tr.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, HRCAD, "
                                  "USUARIO, NRAFCAIXA, NM_CADCAIXAS) values (gen_id(CAIXA, 1), 'Entrada', ?, "
                                  "'VENDA A VISTA', 'Nº da Venda', ?, ?, ?, 'caixa', 41, 'CAIXA 01')"),
                   {amount, QString::number(number), day, time});
        tr.execute(
            QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, VLSUBTOTAL, "
                           "VL_UNIT_DESC, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, NRAFCAIXA, VLPGDIN, RESERVA_ESTQ) "
                           "values (gen_id(VENDAS, 1), ?, ?, 'ITEM', 'UN', ?, 2, ?, 0, ?, ?, ?, 'caixa', 41, ?, 'L')"),
            {number, product, QVariant::fromValue(core::Quantity::fromInt(quantity)), amount, amount, day, time,
             amount});
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    const data::ConnectionParams serverParams{args[1], QStringLiteral("SYSDBA"),
                                              qEnvironmentVariable("BALCORA_TEST_DB_PASSWORD")};
    const int machine = args[3].toInt();
    const int sales = args[4].toInt();
    const int products = args[5].toInt();
    data::Connection server(data::Role::Server);
    data::Connection local(data::Role::Local);
    local.open({args[2], QStringLiteral("SYSDBA"), QString()});
    synchronization::SilentProgress silent;

    int failures = 0;
    QElapsedTimer sinceAttempt;
    const auto handBack = [&] {
        if (!server.isOpen()) {
            if (sinceAttempt.isValid() && sinceAttempt.elapsed() < 100)
                return false;
            sinceAttempt.start();
            try {
                server.open(serverParams);
            } catch (const data::DbError&) {
                return false;
            }
        }
        try {
            synchronization::OfflineHandback(server, local, machine, silent).run();
            return true;
        } catch (const data::DbError&) {
            ++failures;
            server.close();
            return false;
        }
    };
    for (int i = 1; i <= sales; ++i) {
        recordSale(local, machine * 100000 + i, 1 + (i * 7 + machine) % products, 1 + i % 3);
        handBack();
        QThread::msleep(20);
    }
    std::printf("sold\n");
    std::fflush(stdout);
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (handBack() && !synchronization::OfflineHandback::pending(local))
            break;
        QThread::msleep(50);
    }
    std::printf("done %d\n", failures);
    std::fflush(stdout);
    return synchronization::OfflineHandback::pending(local) ? 1 : 0;
}
