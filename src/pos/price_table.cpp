/*
 * Maps each price table to its display name and back, the reverse lookup comparing against those
 * same names.
 */
#include "pos/price_table.h"

namespace pos {

QString priceTableName(PriceTable table)
{
    switch (table) {
    case PriceTable::II:
        return QStringLiteral("Tabela II");
    case PriceTable::III:
        return QStringLiteral("Tabela III");
    case PriceTable::I:
        break;
    }
    return QStringLiteral("Tabela I");
}

std::optional<PriceTable> priceTableFromName(const QString& name)
{
    // Exact comparison: a name differing in case or spacing gives no table.
    for (PriceTable t : {PriceTable::I, PriceTable::II, PriceTable::III})
        if (priceTableName(t) == name)
            return t;
    return std::nullopt;
}

} // namespace pos
