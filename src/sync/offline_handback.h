#pragma once

#include "core/money.h"
#include "core/quantity.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>

namespace data {
class Connection;
class Transaction;
} // namespace data

namespace synchronization {

class SyncProgress;
struct HandbackTable;

// Moves the work a client terminal did while the server was unreachable
// (its local CAIXA, CAR, VENDAS and LANCCB rows) to the server.
//
// Every row reaches the server under its origin (this local database's
// identity, the table and its local key) recorded in the server's SINC_ORIGEM
// in the transaction that writes it, so a row already moved is never written
// again. A sale never spans two server transactions (a few whole sales may
// share one): its cash entry, its receivables (their link to the cash entry
// pointing at the server's copy), its debit card's bank entry, its items with
// their product statistics and stock, and what it changed in its customer's
// credit and purchase totals, added to the server's values. Only after that
// commit are its local rows deleted. Whatever interrupts it, running it again
// moves each row exactly once.
class OfflineHandback {
public:
    // Work handed back into a shift the server no longer holds open.
    struct ClosedShift {
        qint64 shift = 0;
        core::Money amount;
        bool operator==(const ClosedShift&) const = default;
    };
    struct Result {
        int sales = 0;
        int cashEntries = 0;
        int receivables = 0;
        QList<ClosedShift> closedShifts;
        int bankEntries = 0;
    };

    // machineNumber: this terminal's number, for items whose row does not say
    // under which terminal the server holds their stock.
    OfflineHandback(data::Connection& server, data::Connection& local, int machineNumber, SyncProgress& progress);

    // Whether the local database holds work not yet handed back.
    static bool pending(data::Connection& local);

    // Throws data::DbError when a database fails; what was moved by then
    // stays moved, the rest stays local for the next run.
    Result run();

    // What the user is told about work booked into closed shifts; empty
    // when there was none.
    static QString closedShiftsText(const Result& result);

private:
    struct Unit;
    struct Moved;
    struct Shapes;
    class Prepared;
    QString origin();
    QList<Unit> collectUnits();
    void moveBatch(const Shapes& shapes, const QList<const Unit*>& batch, Result& result);
    void moveUnit(Prepared& server, const Shapes& shapes, const Unit& unit, Moved& moved);
    QHash<qint64, QList<QVariant>> readRows(const HandbackTable& shape, const QList<qint64>& keys,
                                            const QStringList& extra = {});
    QVariant journaled(Prepared& server, const QString& table, qint64 localKey);
    void journal(Prepared& server, const QString& table, qint64 localKey, const QVariant& serverKey);
    qint64 copyRow(Prepared& server, const HandbackTable& shape, const QList<QVariant>& values);
    QString repointCashLinks(Prepared& server, const QString& links, const QHash<qint64, qint64>& moved);
    core::Quantity takeReservation(Prepared& server, const QVariant& machine, qint32 sale, const QVariant& id);

    data::Connection& m_server;
    data::Connection& m_local;
    int m_machine;
    SyncProgress& m_progress;
    QString m_origin;
    Prepared* m_localReads = nullptr; // during run()
};

} // namespace synchronization
