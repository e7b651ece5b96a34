#pragma once

#include "forms/search_screens.h"

#include <QHash>

#include <functional>
#include <memory>

namespace forms {

class SearchScreen;

// The search screens of the program by the table they search: each is
// created for one opening, shown modally with "Selecionar" shown and
// "Imprimir" hidden, and gives the key chosen there.
class SearchScreenRegistry final : public SearchScreens {
public:
    using Factory = std::function<std::unique_ptr<SearchScreen>(QWidget* parent)>;

    void add(const QString& table, Factory factory);
    bool contains(const QString& table) const { return m_factories.contains(table.toUpper()); }
    std::optional<QVariant> open(const SearchRequest& request, QWidget* parent) override;

private:
    QHash<QString, Factory> m_factories;
};

} // namespace forms
