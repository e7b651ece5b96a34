#pragma once

#include <QString>

#include <optional>

namespace pos {

// The price table a sale is priced from: VLVENDA, VLVENDA2 or VLVENDA3.
enum class PriceTable { I, II, III };

// "Tabela I", "Tabela II", "Tabela III".
QString priceTableName(PriceTable table);
std::optional<PriceTable> priceTableFromName(const QString& name);

} // namespace pos
