#pragma once

#include "forms/table_search_screen.h"

namespace catalogue {

// The catalogue's searches that are only a table's columns and captions:
// groups (TFLocGrupo), manufacturers (TFLocFabricante) and suppliers
// (TFLocFornecedor), each printing its list for its "Relat…" tag.
QList<forms::TableSearch> catalogueTableSearches();

} // namespace catalogue
