#pragma once

#include "forms/search_outputs.h"

class QComboBox;

namespace finance {
class AccountStateFilter;
}

namespace finance {

// The payables search (CAP): by one of seven columns, within "Situação da
// Conta:" (open, paid or both) except by account code and document number,
// which find every state; the two dates for the due and registration dates.
// It opens empty. By caller tag:
// - "CadCAP" (the registry): "Selecionar" hands the chosen payable back;
// - "RelatCAP" (the menu's report): "Imprimir" prints pprCAP over the rows shown;
// - "BxCAP" (the settlement): "Selecionar" closes with the rows found, which
//   the settlement screen reads by chosenRows() once exec() has returned.
class TFLocCap final : public forms::SearchScreen {
    Q_OBJECT
public:
    // payables: a dataset of CAP, owned by the screen.
    TFLocCap(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> payables,
             forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);

    // The statement of the rows listed when "Selecionar" closed the screen
    // (values bound); nothing when it was left without choosing.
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
