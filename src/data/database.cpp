#include "database.h"

#include "db_error.h"
#include "fb_status.h"
#include "statement_cache.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace data {

namespace {

void (*attachObserver)() = nullptr;

void notifyAttached()
{
    if (attachObserver)
        attachObserver();
}

// A string item carries its length in one byte; a longer value would be cut
// and its excess read as further items.
constexpr qsizetype DpbStringMaxBytes = 255;
constexpr int ConnectTimeoutSeconds = 10;
// The client library takes the path's length as a signed 16-bit count.
constexpr qsizetype PathMaxBytes = 32767;

void appendDpbString(QByteArray& dpb, char item, const QByteArray& value, const QString& name)
{
    if (value.size() > DpbStringMaxBytes)
        throw DbError(QStringLiteral("%1 tem mais de %2 bytes; não é possível conectar ao banco de dados.")
                          .arg(name)
                          .arg(DpbStringMaxBytes));
    dpb.append(item);
    dpb.append(static_cast<char>(value.size()));
    dpb.append(value);
}

void appendDpbInt(QByteArray& dpb, char item, int value)
{
    dpb.append(item);
    dpb.append(static_cast<char>(4));
    for (int i = 0; i < 4; ++i)
        dpb.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Login, connection character set and dialect, shared by attach and create.
// A server is only offered the password-proof login plugins, and the
// connection is encrypted or not made at all.
QByteArray connectionParameters(const ConnectionParams& params)
{
    QByteArray dpb;
    dpb.append(static_cast<char>(isc_dpb_version1));
    if (!params.user.isEmpty()) {
        appendDpbString(dpb, isc_dpb_user_name, params.user.toUtf8(), QStringLiteral("O usuário do banco de dados"));
        appendDpbString(dpb, isc_dpb_password, params.password.toUtf8(), QStringLiteral("A senha do banco de dados"));
    }
    appendDpbString(dpb, isc_dpb_auth_plugin_list, "Srp256,Srp", QStringLiteral("A lista de métodos de login"));
    appendDpbString(dpb, isc_dpb_config, "WireCrypt = Required", QStringLiteral("A configuração da conexão"));
    appendDpbString(dpb, isc_dpb_lc_ctype, "UTF8", QStringLiteral("O conjunto de caracteres da conexão"));
    appendDpbInt(dpb, isc_dpb_sql_dialect, 3);
    // A server that takes the connection and never answers ends the attempt
    // instead of holding the program (a local attach ignores it).
    appendDpbInt(dpb, isc_dpb_connect_timeout, ConnectTimeoutSeconds);
    return dpb;
}

QByteArray databasePath(const ConnectionParams& params)
{
    QByteArray path = params.database.toUtf8();
    if (path.size() > PathMaxBytes)
        throw DbError(QStringLiteral("O caminho do banco de dados tem mais de %1 bytes; não é possível abri-lo.")
                          .arg(PathMaxBytes));
    return path;
}

// An attach or create failed: a server that cannot encrypt the connection
// is told apart from the other failures.
void checkAttach(const ISC_STATUS* status)
{
    try {
        detail::check(status);
    } catch (const DbError& error) {
        if (!error.hasEngineCode(isc_wirecrypt_incompatible) && !error.hasEngineCode(isc_miss_wirecrypt))
            throw;
        throw DbError(error.sqlCode(), error.engineCodes(),
                      QStringLiteral("O servidor do banco de dados não oferece conexão criptografada. "
                                     "Ative a criptografia da conexão (WireCrypt) no servidor e tente novamente."));
    }
}

} // namespace

void setAttachObserver(void (*observer)()) { attachObserver = observer; }

Database::Database(std::optional<Role> role) : m_role(role), m_statements(std::make_unique<StatementCache>()) {}

Database::~Database()
{
    m_statements->clear();
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &m_handle);
    }
}

void Database::create(const ConnectionParams& params)
{
    if (m_handle)
        throw DbError(QStringLiteral("A base de dados já está conectada."));
    QByteArray dpb = connectionParameters(params);
    appendDpbInt(dpb, isc_dpb_page_size, 8192);
    appendDpbString(dpb, isc_dpb_set_db_charset, "UTF8", QStringLiteral("O conjunto de caracteres do banco de dados"));
    appendDpbInt(dpb, isc_dpb_set_db_sql_dialect, 3);

    const QByteArray path = databasePath(params);
    ISC_STATUS_ARRAY status;
    isc_create_database(status, static_cast<short>(path.size()), path.constData(), &m_handle,
                        static_cast<short>(dpb.size()), dpb.constData(), 0);
    published();
    notifyAttached();
    checkAttach(status);
    m_name = params.database;
    // The engine creates the file readable by the owner's group; the embedded
    // engine checks no password, so only the owner may open it. (A file a
    // server created is the server's to keep.)
    if (QFileInfo::exists(params.database))
        QFile::setPermissions(params.database, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void Database::attach(const ConnectionParams& params)
{
    if (m_handle)
        throw DbError(QStringLiteral("A base de dados já está conectada."));
    const QByteArray dpb = connectionParameters(params);
    const QByteArray path = databasePath(params);
    ISC_STATUS_ARRAY status;
    isc_attach_database(status, static_cast<short>(path.size()), path.constData(), &m_handle,
                        static_cast<short>(dpb.size()), dpb.constData());
    published();
    notifyAttached();
    checkAttach(status);
    m_name = params.database;
}

void Database::drop()
{
    if (!m_handle)
        return;
    m_statements->clear();
    ISC_STATUS_ARRAY status;
    isc_drop_database(status, &m_handle);
    detail::check(status);
    m_handle = 0;
    published();
}

void Database::detach()
{
    if (!m_handle)
        return;
    m_statements->clear();
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &m_handle);
    m_handle = 0;
    published();
    detail::check(status);
}

void Database::published()
{
    if (m_handle)
        ++m_attachments;
    m_linkHandle = m_handle;
}

void Database::abortLink(quint64 attachment) noexcept
{
    isc_db_handle handle = m_linkHandle;
    if (!handle || attachment != m_attachments)
        return;
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &handle, fb_cancel_abort);
}

} // namespace data
