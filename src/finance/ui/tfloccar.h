#pragma once

#include "forms/search_outputs.h"

class QComboBox;

namespace finance {
class AccountStateFilter;
}

namespace finance {

// The receivables search (CAR), never listing cancelled accounts ("CANCELADA"):
// by one of twelve columns, within "Situação da Conta:" (open, paid or both)
// except by account code and document number, which find every state; it
// opens empty. By caller tag:
// - "CadCAR" (the registry): "Selecionar" hands the chosen account back;
// - "RelatCAR" (the menu's report): "Imprimir" prints pprCAR over the rows shown;
// - "BxCAR" (the settlement): "Selecionar" closes with the rows found; the
//   settlement screen loads the same rows by reading chosenRows() (or
//   shownRows()) once exec() has returned.
// Accounts marked cancelled (CANCELADO = 1) are drawn grey and struck through.
class TFLocCar final : public forms::SearchScreen {
    Q_OBJECT
public:
    // receivables: a dataset of CAR, owned by the screen.
    TFLocCar(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> receivables,
             forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);

    // The statement of the rows listed when "Selecionar" closed the screen
    // (values bound, cancelled accounts left out); nothing when it was left
    // without choosing.
    std::optional<data::SearchStatement> chosenRows() const;

    QComboBox* stateChoice() const;

protected:
    bool prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement) override;
    void printReport(int choice) override;

private:
    forms::SearchOutputs m_outputs;
    AccountStateFilter* m_state;
};

} // namespace finance
