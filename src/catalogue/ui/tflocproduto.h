#pragma once

#include "forms/search_outputs.h"

namespace catalogue {

// The product search (PRODUTO): by any of 24 columns, ordered by any of them;
// hands the chosen product to its opener, or prints the product report
// ("Completo" or "Simplificado") for the tag "RelatProduto"; exports the rows
// shown to a spreadsheet.
class TFLocProduto final : public forms::SearchScreen {
    Q_OBJECT
public:
    // products: a dataset of PRODUTO, owned by the screen.
    TFLocProduto(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> products,
                 forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);

protected:
    void printReport(int choice) override;

private:
    forms::SearchOutputs m_outputs;
};

} // namespace catalogue
