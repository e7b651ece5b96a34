#pragma once

namespace forms {
class ScreenCatalog;
}

namespace app {

struct Services;

// The checkout's screens: the sale screen, the discount dialog and the scale-label settings.
void registerCheckoutScreens(forms::ScreenCatalog& catalog, const Services& services);

} // namespace app
