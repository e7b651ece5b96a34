/*
 * Runs the backup, restore and local-maintenance jobs together with their reports. Each run first
 * checks its precondition, either an access right or no pending offline work. It then gathers
 * lines in a Report, which forwards each one to the caller's sink as it arrives. Lines from the
 * service fall between the opening and closing blocks. The server runs save the file only after
 * the copy returns, so an exception from the copy leaves no report file.
 */
#include "maintenance/reported_copies.h"

#include "data/connection.h"
#include "maintenance/database_copies.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "sync/offline_handback.h"

namespace maintenance {

namespace {

// Passes each line on and keeps it for the report file.
class Report {
public:
    // Only a reference to the sink is kept, so a Report must not outlive it; an empty sink means
    // the lines are only collected.
    explicit Report(const ReportSink& sink) : m_sink(sink) {}

    void add(const QStringList& lines)
    {
        for (const QString& line : lines)
            add(line);
    }
    void add(const QString& line)
    {
        m_lines << line;
        if (m_sink)
            m_sink(line);
    }
    ReportSink into()
    {
        // The returned sink captures this, so it is valid only while the Report lives; each run
        // uses it within its own scope.
        return [this](const QString& line) { add(line); };
    }
    const QStringList& lines() const { return m_lines; }

private:
    const ReportSink& m_sink;
    QStringList m_lines;
};

const QString RestoreTitle = QStringLiteral("Relatório de Restauração da Base de Dados");
const QString RestoreStarted = QStringLiteral("Restauração da base iniciada em: ");

} // namespace

void runServerBackup(platform::Rights& rights, const data::ConnectionParams& server, const QString& destination,
                     const QString& reportPath, const ReportStamp& stamp, const ReportSink& sink)
{
    platform::requireRight(rights, platform::RightKind::Access, QStringLiteral("FBackup"));
    Report report(sink);
    report.add(reportOpening(QStringLiteral("Relatório de Cópia de Segurança da Base de Dados"),
                             QStringLiteral("Cópia da base iniciada em: "), stamp.user, stamp.now()));
    backUpDatabase(server, destination, report.into());
    report.add(reportClosing(stamp.now()));
    saveReport(reportPath, report.lines());
}

void runServerRestore(platform::Rights& rights, data::Connection& open, const data::ConnectionParams& server,
                      const QString& backupFile, const QString& reportPath, const ReportStamp& stamp,
                      const ReportSink& sink)
{
    platform::requireRight(rights, platform::RightKind::Access, QStringLiteral("FRestore"));
    Report report(sink);
    report.add(reportOpening(RestoreTitle, RestoreStarted, stamp.user, stamp.now()));
    // The program's connection is closed before the restore because the restore replaces the
    // database file under it.
    open.close();
    restoreDatabase(server, backupFile, report.into());
    report.add(reportClosing(stamp.now()));
    saveReport(reportPath, report.lines());
}

QString pendingWorkText()
{
    return QStringLiteral("A base local guarda vendas, lançamentos ou contas feitos sem o servidor que ainda não "
                          "foram enviados a ele.\r\nA manutenção os apagaria: sincronize com o servidor antes de "
                          "realizar a manutenção da base local.");
}

void runLocalMaintenance(data::Connection& local, const data::ConnectionParams& localParams,
                         const QString& maintenanceBackup, const ReportStamp& stamp, const ReportSink& sink)
{
    // This check comes before any report line, so a refusal sends nothing to the sink.
    if (synchronization::OfflineHandback::pending(local))
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"), pendingWorkText());

    Report report(sink);
    report.add(reportOpening(QStringLiteral("Relatório de Manutenção da da Base de Dados Local"),
                             QStringLiteral("Manutenção da base iniciada em: "), stamp.user, stamp.now(),
                             QStringLiteral("********** INÍCIO DO RELATÓRIO (1ª FASE) **********")));
    // Phase one backs up the local database into maintenanceBackup. Phase two restores that same
    // file in place, adding a second opening and closing block to the same report.
    backUpDatabase(localParams, maintenanceBackup, report.into());
    report.add(reportClosing(stamp.now(), QStringLiteral("********** FIM DO RELATÓRIO (1ª FASE) **********")));

    report.add(reportOpening(RestoreTitle, RestoreStarted, stamp.user, stamp.now()));
    local.close();
    restoreDatabase(localParams, maintenanceBackup, report.into());
    report.add(reportClosing(stamp.now()));
}

} // namespace maintenance
