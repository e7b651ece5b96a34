#pragma once

#include "forms/search_outputs.h"
#include "forms/search_screen.h"

#include <functional>

class QComboBox;

namespace purchasing {

// The consignment search (CONSIG): by one of 21 columns, within
// "Situação:" (pending, settled or both); the dates for the registration
// and due dates. By caller tag:
// - "Consig" (the registry) and "BxConsigInterna" (the settlement):
//   "Selecionar" hands the chosen consignment back;
// - "RelatConsig" (the menu's report): "Imprimir" prints the current
//   consignment with its items.
class TFLocConsig final : public forms::SearchScreen {
    Q_OBJECT
public:
    using Print = std::function<void(qint64 consignment, QWidget* parent)>;

    // consignments: a dataset of CONSIG, owned by the screen.
    TFLocConsig(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> consignments, Print print,
                forms::SavePathQuestion askExportPath = {}, QWidget* parent = nullptr);

    QComboBox* situationChoice() const { return m_situation; }

protected:
    bool prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement) override;
    void printReport(int choice) override;

private:
    Print m_print;
    QComboBox* m_situation;
};

} // namespace purchasing
