#pragma once

#include "forms/search_outputs.h"

namespace finance {

// The received-cheque search (CHQCLI): by any of eleven columns (the first
// option matching the beginning of a value, the second any part of it, the
// third all of it) or by a range of deposit or registration dates; hands
// the chosen cheque back to the registry ("CadCHQCLI") or the settlement
// ("BxCHQCLI"), or prints ppRCHQCLI for the tag "RelatCHQCLI"; exports the
// rows shown. A search lists its rows in the order of the column searched.
class TFLocCHQCLI final : public forms::SearchScreen {
    Q_OBJECT
public:
    // cheques: a dataset of CHQCLI, owned by the screen.
    TFLocCHQCLI(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> cheques,
                forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);

protected:
    bool prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement) override;
    void printReport(int choice) override;

private:
    forms::SearchOutputs m_outputs;
};

} // namespace finance
