#include "startup/database_location.h"

#include "data/database_setup.h"

namespace startup {

QString serverHost(const QString& server)
{
    return server.section(QLatin1Char('/'), 0, 0).trimmed();
}

DatabaseLocation locateDatabase(const QString& connectionString)
{
    if (data::isLocalPath(connectionString))
        return {DatabaseLocation::Form::Local, {}};
    const QString server = serverHost(connectionString.section(QLatin1Char(':'), 0, 0));
    const QChar first = connectionString.isEmpty() ? QChar() : connectionString.front();
    const bool address = first >= QLatin1Char('0') && first <= QLatin1Char('9');
    return {address ? DatabaseLocation::Form::Address : DatabaseLocation::Form::Name, server};
}

} // namespace startup
