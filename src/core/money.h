#pragma once

#include "fixed_point.h"

#include <QMetaType>

namespace core {

struct MoneyTag {};
// Amounts of money and percentages (NUMERIC(18,2) columns).
using Money = FixedPoint<MoneyTag>;

} // namespace core

Q_DECLARE_METATYPE(core::Money)
