#include "maintenance/backup_names.h"

#include "platform/install_root.h"

namespace maintenance {

QString safeBaseName(const QString& typed)
{
    QString name = typed;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1).trimmed();
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == QLatin1Char(':'); });
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

QString defaultBackupName(const QDate& today)
{
    return today.toString(QStringLiteral("yyyyMMdd"));
}

QString backupDestination(const QString& folder, const QString& name)
{
    const QString separator = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return folder + separator + name + QStringLiteral(".fbk");
}

QString backupReportPath(const platform::InstallRoot& root, const QString& name)
{
    return root.backupsDir() + QStringLiteral("/RelBkp_") + safeBaseName(name) + QStringLiteral(".txt");
}

QString restoreReportPath(const platform::InstallRoot& root, const QDate& day)
{
    return root.backupsDir() + QStringLiteral("/RelRes_") + day.toString(QStringLiteral("dd.MM.yyyy")) +
        QStringLiteral(".txt");
}

} // namespace maintenance
