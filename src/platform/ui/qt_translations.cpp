/*
 * Loads Qt's "qtbase" translation for Brazilian Portuguese from Qt's translations directory and
 * installs it on the application.
 */
#include "platform/ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool installPortugueseQtTexts(QCoreApplication& application)
{
    // Parented to the application so it stays alive while installed; on a failed load it is
    // deleted at once.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace platform
