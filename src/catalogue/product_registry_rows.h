#pragma once

#include "data/search_query.h"

#include <QVariant>

namespace catalogue {

// The product registry's rows once a product was chosen in the search: the
// products from the chosen one on, in name order, rather than the whole
// catalogue read up to it.
data::SearchStatement productsFromStatement(const QVariant& code);

} // namespace catalogue
