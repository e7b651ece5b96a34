#pragma once

#include <QString>

class QWidget;

namespace forms {

// What a register screen's "Localizar" asks for.
struct SearchRequest {
    QString table;     // whose search screen, over that table's shared dataset
    QString callerTag; // put into the search screen's edQuemChamou ("CadGrupo")
    QString title;     // the search screen's title
};

// Opens a table's search screen modally for a register screen, with
// "Selecionar" shown and "Imprimir" hidden. Choosing a row there leaves the
// table's shared dataset on that row.
class SearchScreens {
public:
    virtual ~SearchScreens() = default;
    virtual void open(const SearchRequest& request, QWidget* parent) = 0;
};

} // namespace forms
