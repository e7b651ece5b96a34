#pragma once

#include <QString>

#include <optional>

namespace data {
class Connection;
}
namespace platform {
class Rights;
}

namespace cash {

// The shop's cash registers (CADCAIXAS). A name is unique (a second one is
// refused by UNQ1_CADCAIXAS). Shifts and cash entries carry the name, not
// the code, so a cash register that has any is never renamed: its open
// shift, its history and its entries would lose it.
class CashRegisterRegistry {
public:
    CashRegisterRegistry(data::Connection& server, platform::Rights& rights);

    // Both throw platform::OperationError with the user's message, or data::DbError.

    // Registers a new cash register (insert right) and returns its NRCAD.
    qint64 add(const QString& name);
    // Renames one (change right); the same name again changes nothing.
    void rename(qint64 code, const QString& name);

private:
    static QString checkedName(const QString& name);

    data::Connection& m_server;
    platform::Rights& m_rights;
};

} // namespace cash
