#pragma once

#include "forms/register_screen.h"

namespace catalogue {

// The units registry: the units products are sold in (UNIDMED).
class TFCadUnidMed final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // units: a dataset of UNIDMED, owned by the screen.
    TFCadUnidMed(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> units,
                 QWidget* parent = nullptr);
};

} // namespace catalogue
