#pragma once

#include "forms/search_outputs.h"

namespace catalogue {

// The group search (GRUPO): by code or name; hands the chosen group to its
// opener, or prints the group list for the tag "RelatGrupo".
class TFLocGrupo final : public forms::SearchScreen {
    Q_OBJECT
public:
    // groups: a dataset of GRUPO, owned by the screen.
    TFLocGrupo(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> groups,
               forms::SearchOutputs outputs = {}, QWidget* parent = nullptr);

protected:
    void printReport(int choice) override;

private:
    forms::SearchOutputs m_outputs;
};

} // namespace catalogue
