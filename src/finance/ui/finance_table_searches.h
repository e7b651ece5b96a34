#pragma once

#include "forms/table_search_screen.h"

namespace finance {

// The finance searches that are only a table's columns and captions: the
// bank entries (TFLocLancCB: by any of ten columns or a date range, exported
// to a spreadsheet, the bank entries report for the tag "RelatLancCB").
QList<forms::TableSearch> financeTableSearches();

} // namespace finance
