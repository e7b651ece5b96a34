/*
 * Wraps a Firebird transaction handle that is started on construction and restarted lazily
 * whenever the handle is needed again. Commit and rollback are no-ops when no handle is open. The
 * destructor rolls back anything left open. execute and queryValue each run one short-lived
 * Statement inside this transaction.
 */
#include "transaction.h"

#include "database.h"
#include "db_error.h"
#include "fault_injection.h"
#include "fb_status.h"
#include "statement.h"

#include <QByteArray>

namespace data {

Transaction::Transaction(Database& db, TransactionOptions options) : m_db(db), m_options(options) { start(); }

Transaction::~Transaction()
{
    // Errors are ignored here: the status is never checked, so a destructor never throws.
    if (m_handle) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &m_handle);
    }
}

void Transaction::start()
{
    // Calling start with a handle already open does nothing, so handle() can call it every time.
    if (m_handle)
        return;
    if (!m_db.isAttached())
        throw DbError(QStringLiteral("A base de dados não está conectada."));
    // The parameter buffer starts with the version byte, then access mode, isolation and lock
    // resolution. Record-version applies only to read committed; concurrency takes no extra byte.
    QByteArray tpb;
    tpb.append(static_cast<char>(isc_tpb_version3));
    tpb.append(static_cast<char>(m_options.readOnly ? isc_tpb_read : isc_tpb_write));
    if (m_options.isolation == TransactionOptions::Isolation::ReadCommitted) {
        tpb.append(static_cast<char>(isc_tpb_read_committed));
        tpb.append(static_cast<char>(m_options.recordVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version));
    } else {
        tpb.append(static_cast<char>(isc_tpb_concurrency));
    }
    tpb.append(static_cast<char>(m_options.wait ? isc_tpb_wait : isc_tpb_nowait));

    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &m_handle, 1, m_db.handle(), static_cast<unsigned short>(tpb.size()),
                          tpb.constData());
    detail::check(status);
}

isc_tr_handle* Transaction::handle()
{
    // A successful commit leaves the handle at zero, so the next use starts a new transaction with
    // the same options.
    start();
    return &m_handle;
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    // Commit is wrapped by the fault-injection hooks. If check throws, after() is not reached.
    FaultInjection::before(m_db.role(), Step::Commit, {});
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_handle);
    detail::check(status);
    FaultInjection::after();
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    FaultInjection::before(m_db.role(), Step::Commit, {});
    ISC_STATUS_ARRAY status;
    // Commits but keeps the same handle and transaction context open.
    isc_commit_retaining(status, &m_handle);
    detail::check(status);
    FaultInjection::after();
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_handle);
    if (status[0] == 1 && status[1] != 0)
        m_handle = 0; // the handle is unusable either way
    detail::check(status);
}

qint64 Transaction::execute(const QString& sql, const QVariantList& params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    st.execute();
    return st.rowsAffected();
}

QVariant Transaction::queryValue(const QString& sql, const QVariantList& params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    st.execute();
    // Returns the first column of the first row, or an invalid QVariant when no row comes back.
    return st.next() ? st.value(0) : QVariant();
}

} // namespace data
