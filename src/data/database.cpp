#include "database.h"

#include "db_error.h"
#include "fb_status.h"

#include <QByteArray>

namespace data {

namespace {

void appendDpbString(QByteArray& dpb, char item, const QByteArray& value)
{
    dpb.append(item);
    dpb.append(static_cast<char>(value.size()));
    dpb.append(value);
}

QByteArray quoted(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return "'" + t.toUtf8() + "'";
}

} // namespace

Database::~Database()
{
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &m_handle);
    }
}

void Database::setLockDirectory(const QString& directory)
{
    if (!directory.isEmpty())
        qputenv("FIREBIRD_LOCK", directory.toLocal8Bit());
}

void Database::create(const ConnectionParams& params)
{
    if (m_handle)
        throw DbError(QStringLiteral("A base de dados já está conectada."));
    QByteArray sql = "CREATE DATABASE " + quoted(params.database);
    if (!params.user.isEmpty())
        sql += " USER " + quoted(params.user) + " PASSWORD " + quoted(params.password);
    sql += " PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";

    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    isc_dsql_execute_immediate(status, &m_handle, &tr, 0, sql.constData(), 3, nullptr);
    detail::check(status);
    m_name = params.database;
}

void Database::attach(const ConnectionParams& params)
{
    if (m_handle)
        throw DbError(QStringLiteral("A base de dados já está conectada."));
    QByteArray dpb;
    dpb.append(static_cast<char>(isc_dpb_version1));
    if (!params.user.isEmpty()) {
        appendDpbString(dpb, isc_dpb_user_name, params.user.toUtf8());
        appendDpbString(dpb, isc_dpb_password, params.password.toUtf8());
    }
    appendDpbString(dpb, isc_dpb_lc_ctype, "UTF8");
    dpb.append(static_cast<char>(isc_dpb_sql_dialect));
    dpb.append(static_cast<char>(1));
    dpb.append(static_cast<char>(3));

    const QByteArray path = params.database.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_attach_database(status, static_cast<short>(path.size()), path.constData(), &m_handle,
                        static_cast<short>(dpb.size()), dpb.constData());
    detail::check(status);
    m_name = params.database;
}

void Database::detach()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &m_handle);
    m_handle = 0;
    detail::check(status);
}

} // namespace data
