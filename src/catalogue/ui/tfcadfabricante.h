#pragma once

#include "forms/register_screen.h"

namespace catalogue {

// The manufacturers and brands registry (FABRICANTE).
class TFCadFabricante final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // rows: a dataset of FABRICANTE, owned by the screen.
    TFCadFabricante(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> rows,
                    QWidget* parent = nullptr);
};

} // namespace catalogue
