#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace data {
class Connection;
class Transaction;
} // namespace data

namespace synchronization {

class SyncProgress;

// A table the terminal keeps a copy of, and the name shown while copying.
// Tables `alongside` are copied in the same step under the same name.
struct MirroredTable {
    QString table;
    QString shownName;
    QStringList alongside = {};
};
const std::vector<MirroredTable>& mirroredTables();

// Fills the terminal's database with the server's tables a sale needs while
// the server is unreachable ("SincronizaTabelasLocais"). Each table is
// replaced in one local transaction (its rows deleted and the server's
// copied, every column both tables have, keys included) and its local
// generator set to the highest key copied, so a row the terminal adds later
// takes a key of its own. The sale counter is raised to the server's, never
// lowered. The terminal's offline work (CAIXA, CAR, VENDAS, LANCCB) is not
// touched.
class LocalMirror {
public:
    LocalMirror(data::Connection& server, data::Connection& local, SyncProgress& progress);

    void run();

    void raiseSaleCounter();
    // Replaces one table (not those alongside it); returns the rows copied.
    int copyTable(const MirroredTable& table);

private:
    struct Copy {
        MirroredTable table;
        QStringList columns; // both tables have them; the key first
        QString key;
        QString select(bool ordered) const;
        QString insert() const;
    };
    void startCopy(const Copy& copy);
    int replace(data::Transaction& tr, const Copy& copy, qint64& highestKey);
    int merge(data::Transaction& tr, const Copy& copy, qint64& highestKey);

    data::Connection& m_server;
    data::Connection& m_local;
    SyncProgress& m_progress;
};

} // namespace synchronization
