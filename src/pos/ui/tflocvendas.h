#pragma once

#include "forms/search_outputs.h"

namespace pos {

// The sales search (VENDAS), never listing cancelled rows: by one of eleven
// columns, optionally within a period of sale dates, with "Somar" over the
// charged totals found; prints the sales report for the tag "RelatVendas"
// and exports the rows shown. Opened by the exchange screen it hands the
// chosen sale back, the rows found and the current row staying in the
// screen's dataset for the opener to read.
class TFLocVendas final : public forms::SearchScreen {
    Q_OBJECT
public:
    // sales: a dataset of VENDAS, owned by the screen.
    TFLocVendas(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> sales,
                forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);

    // As the exchange screen opens it: "LOCALIZAR VENDAS", "Selecionar"
    // shown, matching "2 - Igual a".
    void openForExchange(const QString& callerTag);

protected:
    void printReport(int choice) override;

private:
    forms::SearchOutputs m_outputs;
};

} // namespace pos
