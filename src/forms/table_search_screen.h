#pragma once

#include "forms/search_outputs.h"
#include "forms/search_screen.h"

namespace data {
class DataModule;
}
namespace reports {
struct Report;
}

namespace forms {

class ScreenCatalog;
class SearchScreenRegistry;

// A search screen that is nothing but a table's search and grid columns, its
// names and captions, and the report "Imprimir" prints over the rows shown:
// one row of an area's list of them.
struct TableSearch {
    QString screenClass; // its name in the screen catalog ("TFLocGrupo")
    QString objectName;  // "FLocGrupo"
    QString table;       // the table searched, by which registries open it ("GRUPO")
    QString title;       // "LOCALIZAR GRUPO DE PRODUTOS"
    SearchScreenLayout layout;
    reports::Report (*report)() = nullptr; // for the layout's report tag
};

class TableSearchScreen final : public SearchScreen {
    Q_OBJECT
public:
    // rows: a dataset of the search's table, owned by the screen.
    TableSearchScreen(const ScreenServices& services, std::unique_ptr<data::Dataset> rows, const TableSearch& search,
                      SearchOutputs outputs = {}, QWidget* parent = nullptr);

protected:
    void printReport(int choice) override;

private:
    reports::Report (*m_report)();
    SearchOutputs m_outputs;
};

// Puts a table search into the screen catalog, where the menus open it by
// class name (in report mode, "Imprimir" shown and "Selecionar" hidden, for
// a "Relat…" caller tag), and into the search screens registries open by table.
void addTableSearch(ScreenCatalog& catalog, SearchScreenRegistry& searches, data::DataModule& server,
                    const ScreenServices& services, const TableSearch& search);

} // namespace forms
