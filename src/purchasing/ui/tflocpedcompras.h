#pragma once

#include "forms/search_outputs.h"
#include "forms/search_screen.h"
#include "purchasing/purchase_order_search.h"

class QComboBox;

namespace data {
class DataModule;
}

namespace purchasing {

// "LOCALIZAR PEDIDO DE COMPRA": finds purchase orders by their columns, by
// the products of their items or by a date range, within "Situação do
// Pedido:"; hands the chosen order back to the registry ("CadPedCompras") or
// the receipt ("BxPedCompras"), or prints it with what was delivered
// (pprBxPedCompras) for the menu's report.
class TFLocPedCompras final : public forms::SearchScreen {
    Q_OBJECT
public:
    TFLocPedCompras(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> orders,
                    data::DataModule& server, forms::SearchOutputs outputs, QWidget* parent = nullptr);

    QComboBox* situationChoice() const { return m_situation; }

protected:
    bool prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement) override;
    void printReport(int choice) override;

private:
    data::DataModule& m_server;
    PurchaseOrderSearch m_search;
    forms::SearchOutputs m_outputs;
    QComboBox* m_situation;
};

} // namespace purchasing
