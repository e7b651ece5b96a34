#pragma once

#include "forms/search_outputs.h"

namespace catalogue {

// The manufacturer search (FABRICANTE): by code or name; hands the chosen
// manufacturer to its opener, or prints the manufacturer list for the tag
// "RelatFabricante".
class TFLocFabricante final : public forms::SearchScreen {
    Q_OBJECT
public:
    // manufacturers: a dataset of FABRICANTE, owned by the screen.
    TFLocFabricante(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> manufacturers,
                    forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);

protected:
    void printReport(int choice) override;

private:
    forms::SearchOutputs m_outputs;
};

} // namespace catalogue
