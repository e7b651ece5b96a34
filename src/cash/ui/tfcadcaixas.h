#pragma once

#include "forms/register_screen.h"

namespace cash {

class CashRegisterRegistry;
class CashRegisterStatus;
class TerminalSettings;

// The cash-register registry ("CADASTRO DE CAIXA"): the shop's cash
// registers by name. A register just saved may be made this terminal's.
class TFCadCaixas final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // registers: a dataset of CADCAIXAS, owned by the screen.
    TFCadCaixas(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> registers,
                CashRegisterRegistry& registry, TerminalSettings& terminal, CashRegisterStatus& status,
                QWidget* parent = nullptr);

protected:
    void writeRow() override;
    void afterPost() override;
    void rowSaved() override;

private:
    CashRegisterRegistry& m_registry;
    TerminalSettings& m_terminal;
    CashRegisterStatus& m_status;
};

} // namespace cash
