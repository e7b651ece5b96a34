#pragma once

#include "forms/search_outputs.h"

namespace catalogue {

// The supplier search (FORNECEDOR): by any of its 17 columns; hands the
// chosen supplier to its opener, or prints the supplier list for the tag
// "RelatFornecedor"; exports the rows shown to a spreadsheet.
class TFLocFornecedor final : public forms::SearchScreen {
    Q_OBJECT
public:
    // suppliers: a dataset of FORNECEDOR, owned by the screen.
    TFLocFornecedor(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> suppliers,
                    forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);

protected:
    void printReport(int choice) override;

private:
    forms::SearchOutputs m_outputs;
};

} // namespace catalogue
