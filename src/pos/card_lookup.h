#pragma once

#include "pos/sale_payment.h"

#include <QList>
#include <QString>

namespace data {
class Connection;
}

namespace pos {

// The card operators (OPCARTAO) and bank accounts (CB) the card payment of a
// sale is taken with, as the operator types their beginning.
class CardLookup {
public:
    static constexpr int ListLimit = 200;

    explicit CardLookup(data::Connection& connection);

    // Operators whose name begins with the text (every one for an empty
    // text), in name order.
    QList<CardOperator> operators(const QString& nameStart = {});
    // Accounts whose number begins with the text, in number order.
    QList<BankAccount> accounts(const QString& numberStart = {});

private:
    data::Connection& m_connection;
};

} // namespace pos
