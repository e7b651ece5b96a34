#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace data {
class Connection;
}

namespace maintenance {

// Where the lines of a running backup, restore or maintenance go as they are written.
using ReportSink = std::function<void(const QString& line)>;

// Who runs a copy and when: the user line of the reports and the clock.
struct ReportStamp {
    QString user;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// "Usuário:  " + full name + " (" + login + ") [" + kind + "]" of the login's row in USUARIOS.
QString userLine(data::Connection& server, const QString& login);

// The report's first lines: program, title, the opening banner, when it
// started (startedLabel + date + "  " + time) and who started it.
QStringList reportOpening(const QString& title, const QString& startedLabel, const QString& user, const QDateTime& at,
                          const QString& banner = QStringLiteral("********** INÍCIO DO RELATÓRIO **********"));
// "Cópia da base concluída em: " + date + "  " + time, and the closing banner.
QStringList reportClosing(const QDateTime& at,
                          const QString& banner = QStringLiteral("********** FIM DO RELATÓRIO **********"));

// Writes the report whole (one line per entry) or not at all. Throws
// platform::OperationError when it cannot.
void saveReport(const QString& path, const QStringList& lines);

} // namespace maintenance
