#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

namespace forms {

// What a register screen's "Localizar" (or a lookup field's button) asks for.
struct SearchRequest {
    QString table;     // whose search screen
    QString callerTag; // put into the search screen's edQuemChamou ("CadGrupo")
    QString title;     // the search screen's title
};

// Opens a table's search screen modally, with "Selecionar" shown and
// "Imprimir" hidden, and gives the key of the row chosen there (nothing when
// the user left without choosing). The caller finds that row itself.
class SearchScreens {
public:
    virtual ~SearchScreens() = default;
    virtual std::optional<QVariant> open(const SearchRequest& request, QWidget* parent) = 0;
};

} // namespace forms
