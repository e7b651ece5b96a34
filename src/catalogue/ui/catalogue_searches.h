#pragma once

#include "forms/screen_services.h"

namespace data {
class DataModule;
}
namespace forms {
class ScreenCatalog;
class SearchScreenRegistry;
} // namespace forms

namespace catalogue {

// Puts the catalogue's search screens (products, groups, manufacturers,
// suppliers, customers) into the screen catalog, where the menus open them by class name
// in report mode ("Imprimir" shown, "Selecionar" hidden) for a "Relat…" tag,
// and into the search screens the registries open by table.
void addCatalogueSearches(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches, data::DataModule& server,
                          const forms::ScreenServices& services);

} // namespace catalogue
