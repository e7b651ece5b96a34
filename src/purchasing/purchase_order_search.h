#pragma once

#include "data/search_query.h"

namespace data {
class Connection;
}

namespace purchasing {

// "Situação do Pedido:" of the order search.
enum class OrderSituation { Open = 0, Closed = 1, Any = 2 };

// The order list of the receipt screen, by order date: every order
// (filter 0), the open ones (1) or the closed ones (2).
QString receiptOrderListStatement(int filter);

// "Localizar por:" of the order search, by position: the order's columns,
// and at 3–5 the product of its items.
const QList<data::SearchColumn>& orderSearchColumns();

// The statements of the order search, values bound. A search by product
// finds the orders holding that product among their items.
class PurchaseOrderSearch {
public:
    explicit PurchaseOrderSearch(data::Connection& server);

    // The criteria must pass the search's checks (data::SearchQuery::check).
    data::SearchStatement build(const data::SearchCriteria& criteria, OrderSituation situation) const;
    // "Todos": every order by its code.
    data::SearchStatement all() const;

private:
    data::TableMetadata m_orders;
    data::TableMetadata m_items;
};

} // namespace purchasing
