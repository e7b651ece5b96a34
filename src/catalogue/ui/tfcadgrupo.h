#pragma once

#include "forms/register_screen.h"

namespace catalogue {

// The product groups registry (GRUPO).
class TFCadGrupo final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // rows: a dataset of GRUPO, owned by the screen.
    TFCadGrupo(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> rows, QWidget* parent = nullptr);
};

} // namespace catalogue
