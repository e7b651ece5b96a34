/*
 * Seeds the demo shop's weighed goods and the scale label layout the checkout reads.
 * addDemoWeighedProducts first inserts the group FRIOS A GRANEL and reads back its number. It then
 * inserts each product with its scale code as barcode, unit KG, 40 in stock and a minimum of 5,
 * and derives profit and markup from cost and price. writeDemoScaleLayout copies the first scale
 * preset's layout into the terminal configuration.
 */
#include "demo_checkout.h"

#include "core/money.h"
#include "core/quantity.h"
#include "data/transaction.h"
#include "platform/ini_file.h"
#include "pos/scale_label.h"

namespace admin {

void addDemoWeighedProducts(data::Transaction& tr, const QDateTime& now, const QString& registrar)
{
    struct Weighed {
        const char* scaleCode;
        const char* name;
        qint64 costCents;
        qint64 priceCents;
    };
    const Weighed products[] = {
        {"1001", "QUEIJO MUSSARELA FATIADO", 2890, 3990}, {"1002", "PRESUNTO COZIDO FATIADO", 2490, 3490},
        {"1003", "MORTADELA FATIADA", 1490, 2290},        {"1004", "SALAME ITALIANO", 5490, 7990},
        {"1005", "PÃO DE QUEIJO CONGELADO", 1990, 2990},
    };
    tr.execute(
        QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (next value for GRUPO, ?, ?, ?)"),
        {QStringLiteral("FRIOS A GRANEL"), now, registrar});
    // gen_id with increment 0 returns the generator's current value. That is the number the insert
    // above just took, as long as nothing else advances GRUPO in between.
    const QVariant group = tr.queryValue(QStringLiteral("select gen_id(GRUPO, 0) from RDB$DATABASE"));
    for (const Weighed& p : products) {
        const core::Money cost = core::Money::fromScaled(p.costCents, 2);
        const core::Money price = core::Money::fromScaled(p.priceCents, 2);
        const core::Money profit = price - cost;
        // Markup on cost. For 1001: 39.90 - 28.90 = 11.00, and 11.00 / 28.90 * 100 = 38.06 after
        // rounding.
        const core::Money percent = (profit / cost * 100).roundedTo2();
        tr.execute(
            QStringLiteral("insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, QTDESTATU, "
                           "QTDESTMIN, VLCOMPRA, VLTC, VLVENDA, PCTLPU, VLPU, DTCAD, USUARIO, QTDVENDIDA, "
                           "VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
                           "values (next value for PRODUTO, ?, ?, 'KG', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "0, 0, 0, 0, 0, 0, 0)"),
            {QString::fromLatin1(p.scaleCode), QString::fromUtf8(p.name), group, QStringLiteral("FRIOS A GRANEL"),
             QVariant::fromValue(core::Quantity::fromInt(40)), QVariant::fromValue(core::Quantity::fromInt(5)),
             QVariant::fromValue(cost), QVariant::fromValue(cost), QVariant::fromValue(price),
             QVariant::fromValue(percent), QVariant::fromValue(profit), now, registrar});
    }
}

void writeDemoScaleLayout(platform::IniFile& configZoz)
{
    // front() requires scalePresets() to be non-empty.
    pos::writeScaleLayout(configZoz, pos::scalePresets().front().layout);
}

} // namespace admin
