/*
 * Opens the customer search through the screen services and reads the chosen customer from the
 * server by its code. It returns nothing when the services have no search registry or the search
 * closes without a choice.
 */
#include "finance/ui/customer_choice.h"

#include "forms/search_screens.h"
#include "pos/customer_lookup.h"

namespace finance {

std::optional<pos::CustomerCredit> chooseCustomer(const forms::ScreenServices& services, data::Connection& server,
                                                  const QString& callerTag, QWidget* parent)
{
    if (!services.searches)
        return std::nullopt;
    const std::optional<QVariant> key =
        services.searches->open({QStringLiteral("CLIENTE"), callerTag, QStringLiteral("LOCALIZAR CLIENTE")}, parent);
    if (!key)
        return std::nullopt;
    // The chosen key is read as a string for the code lookup.
    return pos::CustomerLookup(server).byCode(key->toString());
}

} // namespace finance
