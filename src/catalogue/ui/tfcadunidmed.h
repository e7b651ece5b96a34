#pragma once

#include "forms/register_screen.h"

namespace data {
class DataModule;
}

namespace catalogue {

// The units registry: the units products are sold in (UNIDMED).
class TFCadUnidMed final : public forms::RegisterScreen {
    Q_OBJECT
public:
    TFCadUnidMed(const forms::ScreenServices& services, data::DataModule& server, QWidget* parent = nullptr);
};

} // namespace catalogue
