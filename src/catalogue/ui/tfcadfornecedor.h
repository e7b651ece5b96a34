#pragma once

#include "forms/register_screen.h"

namespace catalogue {

// The suppliers registry (FORNECEDOR): company data, address and contacts,
// browsed with first/prior/next/last. The CNPJ is checked when it is left.
class TFCadFornecedor final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // suppliers: a dataset of FORNECEDOR, owned by the screen.
    TFCadFornecedor(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> suppliers,
                    QWidget* parent = nullptr);
};

} // namespace catalogue
