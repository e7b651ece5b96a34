#pragma once

#include "forms/screen_services.h"

namespace cash {
class CashRegisterStatus;
}
namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
}

namespace purchasing {

// TFConsig, TFLocConsig (also the "RelatConsig" report) and TFBxConsigInterna.
void addConsignmentScreens(forms::ScreenCatalog& catalog, data::DataModule& server,
                           const forms::ScreenServices& services, cash::CashRegisterStatus& cashRegister);

} // namespace purchasing
