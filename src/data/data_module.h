#pragma once

#include "connection.h"
#include "dataset.h"

#include <functional>
#include <memory>

namespace data {

// One of the program's two connections (the server module and the local,
// terminal, module) and the factory of the datasets over its tables. A
// dataset belongs to the screen or operation that asked for it and is
// disposed of with it; none is shared across the process.
class DataModule {
public:
    explicit DataModule(Role role);
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    Role role() const { return m_connection.role(); }
    Connection& connection() { return m_connection; }

    void connect(const ConnectionParams& params);
    void disconnect();

    // A new dataset of a table on this connection, closed, on the table's
    // designed query and with its rules.
    std::unique_ptr<Dataset> dataset(const QString& table);

    // Where new rows take their shift number from (0 when no shift is open).
    void setCurrentShiftSource(std::function<int()> source) { m_currentShift = std::move(source); }
    int currentShift() const { return m_currentShift ? m_currentShift() : 0; }

private:
    Connection m_connection;
    std::function<int()> m_currentShift;
};

} // namespace data
