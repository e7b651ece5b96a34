#pragma once

#include "forms/search_outputs.h"

namespace finance {

// The bank-entry search (LANCCB): by any of ten columns or a date range;
// hands the chosen entry back to the entry registry, or prints the bank
// entries report for the tag "RelatLancCB"; exports the rows shown.
class TFLocLancCB final : public forms::SearchScreen {
    Q_OBJECT
public:
    // entries: a dataset of LANCCB, owned by the screen.
    TFLocLancCB(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> entries,
                forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);

protected:
    void printReport(int choice) override;

private:
    forms::SearchOutputs m_outputs;
};

} // namespace finance
