/*
 * Reads one sale item from a statement whose select starts with SaleItemColumns. saleItemAt takes
 * each field by its position, so the column list and the indexes 0 to 13 below must change
 * together. reservedIn keeps its default.
 */
#include "pos/sale_item.h"

#include "data/statement.h"

namespace pos {

using core::Money;

const QString SaleItemColumns =
    QStringLiteral("NRCAD, CODPROD, CODBARRAS, NMPROD, UNIDMED, NMGRUPO, NMFABR, QTD, VLPROD, "
                   "VLSUBTOTAL, VL_UNIT_DESC, PCTDESC, VL_TOT_DESC, VLTOTALCOBRADO");

SaleItem saleItemAt(const data::Statement& st)
{
    // A NULL money column reads as zero Money.
    const auto money = [&st](int i) { return st.isNull(i) ? Money() : st.value(i).value<Money>(); };
    SaleItem i;
    i.row = st.value(0).toLongLong();
    i.productCode = st.value(1).toInt();
    i.barcode = st.value(2).toString();
    i.name = st.value(3).toString();
    i.unit = st.value(4).toString();
    i.groupName = st.value(5).toString();
    i.makerName = st.value(6).toString();
    i.quantity = st.value(7).value<core::Quantity>();
    i.unitPrice = money(8);
    i.subtotal = money(9);
    i.unitDiscount = money(10);
    i.discountPercent = money(11);
    i.totalDiscount = money(12);
    i.total = money(13);
    return i;
}

} // namespace pos
