#include "firebird_service.h"

#include "db_error.h"
#include "fb_status.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>

#include <initializer_list>
#include <utility>

namespace data {

namespace {

// Length limits: items of an action request carry two-byte lengths, and attach items one-byte
// lengths.
constexpr qsizetype ClumpMaxBytes = 0xFFFF;
constexpr qsizetype LoginItemMaxBytes = 255;

void appendShortItem(QByteArray& spb, char item, const QByteArray& value)
{
    if (value.size() > LoginItemMaxBytes)
        throw DbError(
            QStringLiteral("Um parâmetro do serviço do banco de dados tem mais de %1 bytes.").arg(LoginItemMaxBytes));
    spb.append(item);
    // The check above lets the length fit in one byte, so a 10-byte password is written as the
    // item, 0x0A, then its bytes.
    spb.append(static_cast<char>(value.size()));
    spb.append(value);
}

// Items of a service request carry a two-byte length.
void appendString(QByteArray& spb, char item, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    if (bytes.size() > ClumpMaxBytes)
        throw DbError(QStringLiteral("Um caminho do serviço do banco de dados é longo demais."));
    spb.append(item);
    // The length is written low byte first: a 300-byte path gives 0x2C then 0x01.
    spb.append(static_cast<char>(bytes.size() & 0xFF));
    spb.append(static_cast<char>((bytes.size() >> 8) & 0xFF));
    spb.append(bytes);
}

void appendInt(QByteArray& spb, char item, quint32 value)
{
    spb.append(item);
    // The value is written low byte first, as four bytes.
    for (int i = 0; i < 4; ++i)
        spb.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A backup or restore: its two files in order, verbose, with its options.
QByteArray copyRequest(char action, std::initializer_list<std::pair<char, QString>> files, quint32 options)
{
    QByteArray request;
    request.append(action);
    for (const auto& [item, path] : files)
        appendString(request, item, path);
    // Verbose mode makes the service produce the lines that readOutput passes to the callback.
    request.append(static_cast<char>(isc_spb_verbose));
    appendInt(request, isc_spb_options, options);
    return request;
}

} // namespace

QString ServiceTarget::databaseName(const QString& path) const
{
    const qsizetype colon = serviceManager.lastIndexOf(QLatin1Char(':'));
    // Keeps the prefix through the last colon: service manager "srv:service_mgr" with path
    // "/db/x.fdb" gives "srv:/db/x.fdb". The local "service_mgr" has no colon, so the path is used
    // alone.
    return colon < 0 ? path : serviceManager.left(colon + 1) + path;
}

ServiceTarget serviceTargetOf(const QString& databaseName)
{
    // A drive-letter path ("C:\...") is local too.
    const qsizetype colon = databaseName.indexOf(QLatin1Char(':'));
    // colon <= 1 covers no colon (-1), a leading colon and a drive letter at index 1, so
    // "C:\db.fdb" stays local. "srv:/db/x.fdb" splits into "srv:service_mgr" and "/db/x.fdb", and
    // a "host/port" prefix is kept whole.
    if (databaseName.startsWith(QLatin1Char('/')) || colon <= 1)
        return {QStringLiteral("service_mgr"), databaseName};
    return {databaseName.left(colon) + QStringLiteral(":service_mgr"), databaseName.mid(colon + 1)};
}

FirebirdService::FirebirdService(const QString& serviceManager, const QString& user, const QString& password)
{
    QByteArray spb;
    spb.append(static_cast<char>(isc_spb_version));
    spb.append(static_cast<char>(isc_spb_current_version));
    appendShortItem(spb, isc_spb_user_name, user.toUtf8());
    appendShortItem(spb, isc_spb_password, password.toUtf8());
    appendShortItem(spb, isc_spb_auth_plugin_list, "Srp256,Srp");
    appendShortItem(spb, isc_spb_config, "WireCrypt = Required");

    const QByteArray name = serviceManager.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_service_attach(status, static_cast<unsigned short>(name.size()), name.constData(), &m_handle,
                       static_cast<unsigned short>(spb.size()), spb.constData());
    // When the attach fails, the constructor throws, so no object exists and no detach is
    // attempted.
    detail::check(status);
}

FirebirdService::~FirebirdService()
{
    // The detach status is not checked, so a failing detach never throws from the destructor.
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        isc_service_detach(status, &m_handle);
    }
}

void FirebirdService::backup(const QString& databasePath, const QString& backupFile, const OutputLine& output)
{
    // The database comes before the backup file here, while restore lists them the other way
    // round, matching its action.
    run(copyRequest(isc_action_svc_backup, {{isc_spb_dbname, databasePath}, {isc_spb_bkp_file, backupFile}},
                    isc_spb_bkp_ignore_limbo | isc_spb_bkp_non_transportable),
        output);
}

void FirebirdService::restore(const QString& backupFile, const QString& databasePath, const OutputLine& output)
{
    run(copyRequest(isc_action_svc_restore, {{isc_spb_bkp_file, backupFile}, {isc_spb_dbname, databasePath}},
                    isc_spb_res_replace | isc_spb_res_create),
        output);
}

void FirebirdService::run(const QByteArray& request, const OutputLine& output)
{
    ISC_STATUS_ARRAY status;
    // A refused start throws here. Output is read before waiting because the service's own failure
    // arrives in the status of an output query.
    isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(request.size()), request.constData());
    detail::check(status);
    readOutput(output);
    waitUntilFinished();
}

// The output can end before the service has finished: a restore still brings
// its database online, and an attachment made meanwhile finds it shut down.
void FirebirdService::waitUntilFinished()
{
    const char request[] = {isc_info_svc_running};
    // Polls every 50 ms and gives up after 60 seconds.
    QDeadlineTimer deadline(60000);
    for (;;) {
        char buffer[16];
        ISC_STATUS_ARRAY status;
        isc_service_query(status, &m_handle, nullptr, 0, nullptr, sizeof request, request, sizeof buffer, buffer);
        detail::check(status);
        // The reply is the item byte followed by a four-byte integer, and zero means the service
        // is no longer running.
        if (buffer[0] != isc_info_svc_running)
            throw DbError(QStringLiteral("O serviço do banco de dados respondeu de forma inesperada."));
        if (isc_vax_integer(buffer + 1, 4) == 0)
            return;
        if (deadline.hasExpired())
            throw DbError(QStringLiteral("O serviço do banco de dados não terminou a tempo."));
        QThread::msleep(50);
    }
}

// One line per query until the service says it has no more; the service's
// own failure arrives in the status of the query that ends its output.
void FirebirdService::readOutput(const OutputLine& output)
{
    const char request[] = {isc_info_svc_line};
    char buffer[8192];
    for (;;) {
        ISC_STATUS_ARRAY status;
        isc_service_query(status, &m_handle, nullptr, 0, nullptr, sizeof request, request, sizeof buffer, buffer);
        detail::check(status);
        const char* p = buffer;
        // The reply layout is the item byte, a two-byte length, then the line's text.
        if (*p++ != isc_info_svc_line)
            throw DbError(QStringLiteral("O serviço do banco de dados respondeu de forma inesperada."));
        const auto length = static_cast<unsigned short>(isc_vax_integer(p, 2));
        p += 2;
        // A zero length ends the output; a service failure would already have thrown through check
        // above.
        if (length == 0)
            return;
        // Rejects a length that would run past the 8192-byte buffer after its 3-byte header.
        if (length > sizeof buffer - 3)
            throw DbError(QStringLiteral("O serviço do banco de dados respondeu de forma inesperada."));
        if (output)
            output(QString::fromUtf8(p, length));
    }
}

} // namespace data
