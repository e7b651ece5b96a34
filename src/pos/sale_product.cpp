/*
 * Finds the product named by a code typed at the checkout and checks quantities against its unit.
 * findSaleProduct binds the code as text or as a number and runs the select that saleProductQuery
 * gives for the key. It converts the first row with saleProductAt, which reads columns by their
 * position in SaleProductColumns.
 */
#include "pos/sale_product.h"

#include "data/connection.h"
#include "data/statement.h"
#include "platform/operation_error.h"
#include "pos/entry_pair.h"
#include "pos/scale_label.h"

namespace pos {

bool SaleProduct::soldWhole() const
{
    static const QStringList wholeUnits{QStringLiteral("UN"), QStringLiteral("PC"), QStringLiteral("PÇ")};
    // Case and surrounding blanks are ignored, so " un " counts as sold whole.
    return wholeUnits.contains(unit.trimmed().toUpper());
}

void checkQuantityForUnit(const SaleProduct& product, core::Quantity quantity)
{
    // units() is the fixed-point count; any remainder modulo Scale is a fraction of a unit, which
    // is refused for whole units.
    if (product.soldWhole() && quantity.units() % core::Quantity::Scale != 0)
        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                       QStringLiteral("O produto %1 é vendido por unidade (%2): informe uma quantidade "
                                                      "inteira!")
                                           .arg(product.name.trimmed(), product.unit.trimmed().toUpper()));
}

std::optional<SaleProduct> findSaleProduct(data::Connection& products, LookupKey key, const QString& code)
{
    QVariant bound;
    if (key == LookupKey::Barcode) {
        if (code.isEmpty())
            return std::nullopt;
        bound = code;
    } else {
        bool ok = false;
        const int n = code.toInt(&ok);
        // A registry code that does not parse as an int finds nothing, and no query is run.
        if (!ok)
            return std::nullopt;
        bound = n;
    }
    // A read-committed index scan can miss the row at the instant another
    // terminal's sale updates its stock: a code not found is looked up once
    // more before it is called unknown.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Each attempt runs a fresh statement, so the retry reads the index again.
        data::Statement st(products.readTransaction(), saleProductQuery(key));
        st.bind(0, bound);
        st.execute();
        if (st.next())
            return saleProductAt(st);
    }
    return std::nullopt;
}

QString saleProductQuery(LookupKey key)
{
    // Built once, on the first call, from the column list.
    static const QString byBarcode =
        QStringLiteral("select %1 from PRODUTO where CODBARRAS = ?").arg(SaleProductColumns);
    static const QString byCode = QStringLiteral("select %1 from PRODUTO where CODPROD = ?").arg(SaleProductColumns);
    return key == LookupKey::Barcode ? byBarcode : byCode;
}

const QString SaleProductColumns = QStringLiteral(
    "CODPROD, CODBARRAS, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, CODFABR, NMFABR, QTDESTATU, VLVENDA, VLVENDA2, "
    "VLVENDA3, APLICAR_DESCONTO, DATA_LIMITE_DESCONTO, VLDESC, PCTDESC, TEMAJUSTE, CODHIST");

SaleProduct saleProductAt(const data::Statement& st)
{
    const auto money = [&](int i) { return st.isNull(i) ? core::Money() : st.value(i).value<core::Money>(); };
    SaleProduct p;
    p.code = st.value(0).toInt();
    p.barcode = st.value(1).toString();
    p.name = st.value(2).toString();
    p.unit = st.value(3).toString();
    p.groupCode = st.value(4);
    p.groupName = st.value(5).toString();
    p.makerCode = st.value(6);
    p.makerName = st.value(7).toString();
    p.stock = st.value(8).value<core::Quantity>();
    p.prices[0] = money(9);
    p.prices[1] = money(10);
    p.prices[2] = money(11);
    // A null value, or any value other than 1, leaves the promotion off.
    p.promotion = !st.isNull(12) && st.value(12).toInt() == 1;
    p.promotionLimit = st.value(13).toDate();
    p.promotionUnitDiscount = money(14);
    p.promotionPercent = money(15);
    // Without TEMAJUSTE = 1 the history code stays null, so the product is treated as not
    // following price adjustments.
    if (!st.isNull(16) && st.value(16).toInt() == 1)
        p.historyCode = st.value(17);
    return p;
}

} // namespace pos
