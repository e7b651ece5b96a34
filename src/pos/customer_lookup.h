#pragma once

#include "pos/sale_payment.h"

#include <QList>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

namespace pos {

// The customers finishing offers as the operator types a code or a name, from
// the database the sale is recorded in.
class CustomerLookup {
public:
    enum class NameMatch { StartsWith, Contains };
    static constexpr int ListLimit = 200;

    explicit CustomerLookup(data::Connection& connection);

    // Nothing for text that is not a customer's code.
    std::optional<CustomerCredit> byCode(const QString& codeText);
    // At most ListLimit customers, in name order; the text is taken
    // literally ("%" and "_" match themselves).
    QList<CustomerCredit> byName(const QString& text, NameMatch match);
    // Customers whose barcode starts with the text, in barcode order.
    QList<CustomerCredit> byBarcode(const QString& text);

private:
    // column is one of this class's own names, never input.
    QList<CustomerCredit> matching(const QString& column, const QString& text, NameMatch match);

    data::Connection& m_connection;
};

} // namespace pos
