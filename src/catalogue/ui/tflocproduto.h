#pragma once

#include "forms/search_outputs.h"

#include <functional>

namespace catalogue {

class PriceLabelList;
class PriceLabelPanel;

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

    // Label mode (caller tag "Etiquetas"): "Adicionar" and a double click add
    // the product to the list shown under the grid; "Imprimir" opens the
    // label screen when the list has rows.
    void showLabelList(PriceLabelList& list, std::function<void(QWidget* parent)> openLabelScreen);
    PriceLabelPanel* labelPanel() const { return m_labels; }

protected:
    void printReport(int choice) override;
    void print() override;
    void rowDoubleClicked() override;

private:
    void addToLabels();

    forms::SearchOutputs m_outputs;
    PriceLabelList* m_labelList = nullptr;
    PriceLabelPanel* m_labels = nullptr;
    std::function<void(QWidget*)> m_openLabelScreen;
};

} // namespace catalogue
