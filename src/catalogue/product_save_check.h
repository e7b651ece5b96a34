#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace catalogue {

// Why a product cannot be saved yet, and the column whose field takes the
// focus (none: the focus stays where it is).
struct ProductRefusal {
    QString text;
    QString focusColumn;
};

// The checks a product passes before it is written, in this order:
//   1. UNIDMED and NMPROD filled; VLCOMPRA, PCTLPU, VLVENDA and VLVENDA2
//      not zero (an empty one counts as zero);
//   2. with MOSTRA_ESTQ_BAIXO "Sim", a minimum stock QTDESTMIN;
//   3. with APLICAR_DESCONTO 1, a DATA_LIMITE_DESCONTO and a VLDESC not zero.
// value: the row's value of a column as the screen holds it.
std::optional<ProductRefusal> checkProductBeforeSave(const std::function<QVariant(const QString&)>& value);

} // namespace catalogue
