#pragma once

#include "core/money.h"
#include "data/search_query.h"

#include <QString>

#include <optional>

namespace data {
class Connection;
}

namespace finance {

// The sale number a receivable's document (NRDOC) names; nothing when the
// document is no sale number (a receivable registered by hand).
std::optional<qint32> saleNumberOf(const QString& document);

// The items (VENDAS rows) of the sale a receivable came from, in the order
// they were sold; none when the document is no sale number.
data::SearchStatement saleItemsStatement(const QString& document);

// What the sale detail shows beside its items.
struct SaleSummary {
    int items = 0;
    core::Money total; // sum of VLTOTALCOBRADO
    QString payment;   // TPPGTO
    QString seller;    // USUARIO
};

SaleSummary readSaleSummary(data::Connection& server, const QString& document);

} // namespace finance
