#pragma once

#include "forms/register_screen.h"

namespace finance {

// The shop's bank accounts (CB): bank, branch, number and description. The
// balance is kept by the bank entries; an opening balance is booked as an
// "Entrada" entry, as the save message tells.
class TFCadCB final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // accounts: a dataset of CB, owned by the screen.
    TFCadCB(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> accounts, QWidget* parent = nullptr);

protected:
    void rowStarted() override;
    std::optional<Refusal> validateRow() override;
};

} // namespace finance
