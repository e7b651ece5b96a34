/*
 * Copies the help texts compiled into the program's resources, under :/help, into the install
 * root's Ajuda folder. Files already present are skipped, and the copy stops at the first file
 * that fails.
 */
#include "platform/help_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Resources of a static library must be registered explicitly.
static void registerHelpTexts() { Q_INIT_RESOURCE(help_texts); }

namespace platform {

bool installHelpTexts(const InstallRoot& root, QString* errorMessage)
{
    registerHelpTexts();
    const QString folder = root.helpDir();
    if (!QDir().mkpath(folder)) {
        if (errorMessage)
            *errorMessage = QStringLiteral("Não foi possível criar a pasta %1.").arg(folder);
        return false;
    }
    const QDir shipped(QStringLiteral(":/help"));
    for (const QString& name : shipped.entryList(QDir::Files, QDir::Name)) {
        // The target lies in the same Ajuda folder that helpDir created above.
        const QString target = root.entry(QStringLiteral("Ajuda/") + name);
        if (QFileInfo::exists(target))
            continue;
        QFile source(shipped.filePath(name));
        QFile out(target);
        // NewOnly fails if the file appeared after the existence check, so an existing text is
        // never overwritten. Any failed open, write or flush stops with that file's name.
        if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            out.write(source.readAll()) < 0 || !out.flush()) {
            if (errorMessage)
                *errorMessage = QStringLiteral("Não foi possível gravar %1.").arg(target);
            return false;
        }
        // The copy gets mode 0644, whatever the resource's own permissions are.
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
    }
    return true;
}

} // namespace platform
