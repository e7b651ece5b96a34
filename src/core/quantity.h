#pragma once

#include "fixed_point.h"

#include <QMetaType>

namespace core {

struct QuantityTag {};
// Stock and sale quantities (NUMERIC(18,3) columns).
using Quantity = FixedPoint<QuantityTag>;

} // namespace core

Q_DECLARE_METATYPE(core::Quantity)
