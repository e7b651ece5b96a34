/*
 * Keeps one factory per table, keyed by the upper-cased name so lookups ignore case, and opens
 * each request with a fresh screen shown modally.
 */
#include "forms/search_screen_registry.h"

#include "forms/search_screen.h"

namespace forms {

void SearchScreenRegistry::add(const QString& table, Factory factory)
{
    // A second add for the same table replaces the first factory.
    m_factories.insert(table.toUpper(), std::move(factory));
}

std::optional<QVariant> SearchScreenRegistry::open(const SearchRequest& request, QWidget* parent)
{
    const auto factory = m_factories.constFind(request.table.toUpper());
    if (factory == m_factories.constEnd())
        return std::nullopt;
    const std::unique_ptr<SearchScreen> screen = (*factory)(parent);
    screen->setCaller(request.callerTag, request.title, true, false);
    screen->exec();
    return screen->chosenKey();
}

} // namespace forms
