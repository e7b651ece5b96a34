#pragma once

#include "connection.h"
#include "dataset.h"

#include <QHash>

#include <functional>
#include <memory>

namespace data {

// One connection and the shared dataset of each of its tables, alive for the
// whole process: the server module and the local (terminal) module.
class DataModule {
public:
    explicit DataModule(Role role);
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    Role role() const { return m_connection.role(); }
    Connection& connection() { return m_connection; }

    void connect(const ConnectionParams& params);
    // Opens every shared dataset in the designed order.
    void openDatasets();
    // Closes the datasets, then the connection.
    void disconnect();

    // The shared dataset of a table ("PRODUTO" is dtsProduto).
    Dataset& dts(const QString& table);

    // A new dataset of a table on this connection, closed, on the table's
    // designed query and with its rules; owned and disposed of by the caller.
    std::unique_ptr<Dataset> dataset(const QString& table);

    // Where new rows take their shift number from (0 when no shift is open).
    void setCurrentShiftSource(std::function<int()> source) { m_currentShift = std::move(source); }
    int currentShift() const { return m_currentShift ? m_currentShift() : 0; }

private:
    Connection m_connection;
    std::vector<std::unique_ptr<Dataset>> m_datasets;
    QHash<QString, Dataset*> m_byTable;
    std::function<int()> m_currentShift;
};

} // namespace data
