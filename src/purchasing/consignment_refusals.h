#pragma once

#include "platform/operation_error.h"

namespace data {
class Connection;
}

namespace purchasing {

// "Consignação finalizada!": a settled consignment is not changed.
platform::OperationError consignmentSettled();
platform::OperationError consignmentNotFound();

// Why a conditional change of an open consignment changed nothing: gone,
// settled, or else `otherwise` (as an error).
platform::OperationError refusalFor(data::Connection& server, qint64 consignment, const QString& otherwise = {});

} // namespace purchasing
