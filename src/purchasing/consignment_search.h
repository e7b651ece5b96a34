#pragma once

#include "data/search_query.h"

#include <QList>
#include <QStringList>

namespace purchasing {

// "Localizar por:" of the consignment search, by position ("0-Código da
// Consignação" … "20-Vencimento").
const QList<data::SearchColumn>& consignmentSearchColumns();

// "Situação:": pending consignments (not settled), settled ones, or both.
enum class ConsignmentSituation { Pending = 0, Settled = 1, Any = 2 };
const QStringList& consignmentSituations();

// Narrows a search's statement to the situation (a settled consignment is
// the one with STATUS "Finalizada").
void narrowToSituation(data::SearchStatement& statement, ConsignmentSituation situation);

} // namespace purchasing
