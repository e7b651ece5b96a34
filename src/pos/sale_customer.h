#pragma once

#include "core/money.h"

#include <QList>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

namespace pos {

// A customer as finishing shows and checks it (CLIENTE).
struct SaleCustomer {
    int code = 0;
    QString name;
    core::Money limit;     // LIMCRED; 0 means no limit is kept
    core::Money used;      // CREDUS
    core::Money remaining; // CREDREST
};

// The customers of the database a sale is recorded in.
class SaleCustomers {
public:
    enum class NameMatch { StartsWith, Contains };
    static constexpr int ListLimit = 200;

    explicit SaleCustomers(data::Connection& connection);

    // Nothing for text that is not a customer's code.
    std::optional<SaleCustomer> byCode(const QString& codeText);
    // At most ListLimit customers, in name order.
    QList<SaleCustomer> byName(const QString& text, NameMatch match);

private:
    data::Connection& m_connection;
};

} // namespace pos
