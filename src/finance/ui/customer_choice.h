#pragma once

#include "forms/screen_services.h"
#include "pos/sale_payment.h"

#include <optional>

class QWidget;

namespace data {
class Connection;
}

namespace finance {

// The customer search opened for a registry (its caller tag) and the
// customer chosen there, as the server has it; nothing when none was chosen
// or the screens have no search.
std::optional<pos::CustomerCredit> chooseCustomer(const forms::ScreenServices& services, data::Connection& server,
                                                  const QString& callerTag, QWidget* parent);

} // namespace finance
