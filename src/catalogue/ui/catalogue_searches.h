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
// and into the search screens the registries open by table. The product
// search opened with the tag "Etiquetas" keeps the label list of this
// terminal's local database.
void addCatalogueSearches(forms::ScreenCatalog& catalog, forms::SearchScreenRegistry& searches,
                          data::DataModule& server, data::DataModule& local, const forms::ScreenServices& services);

} // namespace catalogue
