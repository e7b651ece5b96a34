/*
 * Keeps a table from screen class names to opener functions. open looks the requested name up and
 * calls its opener; an unknown name gets an information box instead.
 */
#include "forms/screen_catalog.h"

#include "platform/message_service.h"

namespace forms {

QString unavailableModuleText() { return QStringLiteral("Módulo ainda não disponível nesta versão."); }

ScreenCatalog::ScreenCatalog(platform::MessageService& messages) : m_messages(messages) {}

// QHash::insert replaces any opener already registered under the same name, so the last one added
// wins.
void ScreenCatalog::add(const QString& screen, Opener opener) { m_openers.insert(screen, std::move(opener)); }

QStringList ScreenCatalog::names() const
{
    // QHash returns its keys in no defined order, so they are sorted before being returned.
    QStringList names = m_openers.keys();
    names.sort();
    return names;
}

void ScreenCatalog::open(const ScreenRequest& request) const
{
    const auto opener = m_openers.constFind(request.screen);
    if (opener == m_openers.cend()) {
        // The request is dropped here: no opener runs, and the caller is not told.
        m_messages.show(platform::MessageIcon::Information, QStringLiteral("Balcora"), unavailableModuleText());
        return;
    }
    (*opener)(request);
}

} // namespace forms
