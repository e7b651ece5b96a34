/*
 * Classifies a DB.ini connection string as a local path, a server given by address or a server
 * given by name. It also derives the host and the target to probe. The server part is the text
 * before the first ':', and an optional "/port" in it is resolved to a number, through the
 * system's services database when it is a name.
 */
#include "startup/database_location.h"

#include "data/database_setup.h"

#include <netdb.h>

#include <optional>

namespace startup {

namespace {

// The TCP port a connection string names after the server's "/": a number or a service name.
std::optional<quint16> portOf(const QString& port)
{
    // No port text means no port, and the probe target is then just the host.
    if (port.isEmpty())
        return std::nullopt;
    bool number = false;
    const uint value = port.toUInt(&number);
    // A numeric port outside 1..65535 gives no port rather than a service lookup, so both "0" and
    // "70000" are dropped.
    if (number)
        return value > 0 && value <= 65535 ? std::optional<quint16>(quint16(value)) : std::nullopt;
    const servent* service = ::getservbyname(port.toLatin1().constData(), "tcp");
    // s_port is held in network byte order, hence ntohs.
    return service ? std::optional<quint16>(ntohs(quint16(service->s_port))) : std::nullopt;
}

} // namespace

QString serverHost(const QString& server) { return server.section(QLatin1Char('/'), 0, 0).trimmed(); }

DatabaseLocation locateDatabase(const QString& connectionString)
{
    if (data::isLocalPath(connectionString))
        return {DatabaseLocation::Form::Local, {}, {}};
    const QString serverPart = connectionString.section(QLatin1Char(':'), 0, 0);
    const QString server = serverHost(serverPart);
    // The form is judged on the first character of the whole string, so any server part starting
    // with a digit counts as an address.
    const QChar first = connectionString.isEmpty() ? QChar() : connectionString.front();
    const bool address = first >= QLatin1Char('0') && first <= QLatin1Char('9');
    const std::optional<quint16> port = portOf(serverPart.section(QLatin1Char('/'), 1, 1).trimmed());
    // For "SERVIDOR/3051:C:\db": the server is "SERVIDOR", the form is Name and the probe target
    // is "SERVIDOR:3051".
    return {address ? DatabaseLocation::Form::Address : DatabaseLocation::Form::Name, server,
            port ? server + QLatin1Char(':') + QString::number(*port) : server};
}

} // namespace startup
