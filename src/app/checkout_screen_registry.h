#pragma once

namespace forms {
class ScreenCatalog;
}

namespace app {

struct Services;

// The checkout's screens: the sale screen, the discount dialog, the scale-label and the
// receipt-printer settings.
void registerCheckoutScreens(forms::ScreenCatalog& catalog, const Services& services);

} // namespace app
