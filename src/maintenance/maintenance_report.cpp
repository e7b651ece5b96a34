/*
 * Builds the shared lines of maintenance reports and writes a finished report to disk. The shared
 * lines are the opening block, the closing line and the user line looked up in USUARIOS. Times are
 * formatted by the ptbr helpers as the date, two spaces, then the time.
 */
#include "maintenance/maintenance_report.h"

#include "core/ptbr.h"
#include "data/connection.h"
#include "platform/operation_error.h"

#include <QSaveFile>

namespace maintenance {

namespace {

QString stamp(const QDateTime& at)
{
    return core::ptbr::date(at.date()) + QStringLiteral("  ") + core::ptbr::time(at.time());
}

} // namespace

QString userLine(data::Connection& server, const QString& login)
{
    const QString who = server
                            .queryValue(QStringLiteral("select NMCOMPLETO || ' (' || LOGIN || ') [' || TPUSER || ']' "
                                                       "from USUARIOS where LOGIN = ?"),
                                        {login})
                            .toString();
    return QStringLiteral("Usuário:  ") + who;
}

QStringList reportOpening(const QString& title, const QString& startedLabel, const QString& user, const QDateTime& at,
                          const QString& banner)
{
    // Eight lines in order: program, title, blank, banner, blank, start stamp, user, blank.
    return {QStringLiteral("Balcora v1.5"), title, QString(), banner, QString(),
            startedLabel + stamp(at),       user,  QString()};
}

QStringList reportClosing(const QDateTime& at, const QString& banner)
{
    return {QStringLiteral("Cópia da base concluída em: ") + stamp(at), QString(), banner};
}

void saveReport(const QString& path, const QStringList& lines)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file at path untouched.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    for (const QString& line : lines)
        written = written && file.write((line + QLatin1Char('\n')).toUtf8()) >= 0;
    if (!written || !file.commit())
        throw platform::OperationError(
            platform::MessageIcon::Error, QStringLiteral("Erro"),
            QStringLiteral("Não foi possível gravar o relatório em %1:\r\n%2").arg(path, file.errorString()));
}

} // namespace maintenance
