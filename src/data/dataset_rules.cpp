/*
 * Installs at most one rule on a dataset, chosen by its table name and by the connection's role: a
 * callback for new-row defaults, a hook that runs when a value changes, or a calculated column.
 * The branches are tested in order, and a table that matches none gets no rule. The `shift` lambda
 * holds `module` by reference and reads the shift number each time a row is created, so the module
 * must still exist whenever a new row is made.
 */
#include "dataset_rules.h"

#include "core/money.h"
#include "data_module.h"
#include "dataset.h"
#include "values.h"

namespace data {

namespace {

// Each call builds a fresh QVariant that holds a default-constructed core::Money.
QVariant zero() { return QVariant::fromValue(core::Money()); }

void setZero(Dataset& d, std::initializer_list<const char*> columns)
{
    for (const char* c : columns)
        d.setValue(QString::fromLatin1(c), zero());
}

} // namespace

void installDatasetRules(Dataset& dataset, DataModule& module)
{
    const QString table = dataset.table();
    const bool server = module.role() == Role::Server;
    auto shift = [&module](Dataset& d) { d.setValue(QStringLiteral("NRAFCAIXA"), module.currentShift()); };

    // CAR_TMP gets these defaults on both roles, but CAR only on the server. A local connection
    // can reach this branch only through CAR_TMP, so localTmp marks that case and adds SITCAR.
    if (table == QLatin1String("CAR_TMP") || (server && table == QLatin1String("CAR"))) {
        const bool localTmp = !server;
        dataset.setNewRowDefaults([shift, localTmp](Dataset& d) {
            d.setValue(QStringLiteral("QTDPARC"), 1);
            d.setValue(QStringLiteral("NRPARC"), 1);
            setZero(d, {"VLCAR", "PCTDESC", "VLDESC", "PCTACRES", "VLACRES", "VLPG"});
            shift(d);
            if (localTmp)
                d.setValue(QStringLiteral("SITCAR"), QStringLiteral("ABERTA"));
        });
    } else if (server && (table == QLatin1String("CAP") || table == QLatin1String("CAP_TMP"))) {
        dataset.setNewRowDefaults([shift](Dataset& d) {
            d.setValue(QStringLiteral("TOTPARC"), 1);
            d.setValue(QStringLiteral("NRPARCATU"), 1);
            setZero(d, {"VLCAP", "PCTDESC", "VLDESC", "PCTACRES", "VLACRES", "VLPG"});
            shift(d);
        });
    } else if (server && (table == QLatin1String("CAIXA") || table == QLatin1String("CHQCLI") ||
                          table == QLatin1String("LANCCB") || table == QLatin1String("PEDCOMPRAS") ||
                          table == QLatin1String("VENDAS"))) {
        // `shift` already has the callback's signature, so it is installed directly, and these
        // tables receive only the shift number.
        dataset.setNewRowDefaults(shift);
    } else if (table == QLatin1String("PRODUTO")) {
        dataset.setNewRowDefaults([](Dataset& d) {
            setZero(d, {"VLICMS", "PCTICMS", "VLIPI", "PCTIPI", "VLISS", "PCTISS", "VL_OUTROS_CUSTOS"});
        });
    } else if (table == QLatin1String("USUARIOS")) {
        dataset.setNewRowDefaults([](Dataset& d) { d.setValue(QStringLiteral("STATUS"), QStringLiteral("Ativo")); });
    } else if (table == QLatin1String("CLIENTE")) {
        // Keeps CREDREST equal to LIMCRED minus CREDUS. For example, LIMCRED 500 and CREDUS 120
        // give 380. A change to any other column, CREDREST included, returns at once.
        dataset.setValueChangedHook([](Dataset& d, const QString& column) {
            if (column != QLatin1String("CREDUS") && column != QLatin1String("LIMCRED"))
                return;
            const core::Money limit = moneyOf(d.value(QStringLiteral("LIMCRED")));
            const core::Money used = moneyOf(d.value(QStringLiteral("CREDUS")));
            d.setValue(QStringLiteral("CREDREST"), QVariant::fromValue(limit - used));
        });
    } else if (table == QLatin1String("LISTAPEDCOMPRAS")) {
        // NRORDEM is computed from the row index rather than stored, so row 0 shows 1 and row 4
        // shows 5.
        dataset.setCalculatedColumn(QStringLiteral("NRORDEM"), [](const Dataset&, int row) { return row + 1; });
    }
}

} // namespace data
