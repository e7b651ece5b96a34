#pragma once

#include "forms/register_screen.h"

namespace cash {

class TerminalRegistry;

// The terminal registry ("CADASTRO DE TERMINAIS"): the shop's terminal
// numbers. Anyone may keep it; no right is asked.
class TFCadNrMAQ final : public forms::RegisterScreen {
    Q_OBJECT
public:
    // terminals: a dataset of NRMAQ, owned by the screen.
    TFCadNrMAQ(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> terminals,
               TerminalRegistry& registry, QWidget* parent = nullptr);

protected:
    std::optional<Refusal> validateRow() override;
    void writeRow() override;

private:
    qint64 typedNumber() const;

    TerminalRegistry& m_registry;
};

} // namespace cash
