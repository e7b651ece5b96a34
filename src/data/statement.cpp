/*
 * Runs SQL through the Firebird client's DSQL calls and converts values between Qt types and the
 * engine's buffers. A Statement takes a prepared statement for its exact SQL text from the
 * database's cache, or prepares one with input and output descriptor areas; bind() fills the input
 * buffers and readColumn() reads the output ones. The calls run in this order: bind or bindAll,
 * then execute, then next and value for each row. A select opens a cursor, while a statement that
 * is not a select but has outputs delivers its single row at once. On destruction the prepared
 * statement returns to the cache only if the last engine call ended cleanly.
 */
#include "statement.h"

#include "core/money.h"
#include "core/quantity.h"
#include "database.h"
#include "db_error.h"
#include "fault_injection.h"
#include "fb_status.h"
#include "prepared_statement.h"
#include "statement_cache.h"
#include "transaction.h"
#include "values.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace data {

namespace {

constexpr qint64 MjdOffset = 2400001; // Julian day of 17 Nov 1858, the engine's day zero
constexpr int TimeUnitsPerSecond = ISC_TIME_SECONDS_PRECISION;

// Engine dates count days from its day zero: a QDate's Julian day minus MjdOffset, so day zero
// itself encodes to 0.
ISC_DATE encodeDate(const QDate& d) { return static_cast<ISC_DATE>(d.toJulianDay() - MjdOffset); }
QDate decodeDate(ISC_DATE d) { return QDate::fromJulianDay(static_cast<qint64>(d) + MjdOffset); }

ISC_TIME encodeTime(const QTime& t)
{
    // The engine counts time in units of 1/ISC_TIME_SECONDS_PRECISION second; milliseconds are
    // multiplied by the units per millisecond, and decoding divides, dropping any finer fraction.
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * (TimeUnitsPerSecond / 1000);
}

QTime decodeTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / (TimeUnitsPerSecond / 1000)));
}

bool isMoney(const QVariant& v) { return v.metaType() == QMetaType::fromType<core::Money>(); }
bool isQuantity(const QVariant& v) { return v.metaType() == QMetaType::fromType<core::Quantity>(); }

bool isIntegerType(short t) { return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64; }

} // namespace

PreparedStatement::Sqlda::Sqlda(int n)
{
    // At least one slot is allocated, so a descriptor area exists to describe into even when no
    // variable is expected; calloc zeroes every field.
    const int count = n > 0 ? n : 1;
    da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(count)));
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<ISC_SHORT>(count);
}

void PreparedStatement::Sqlda::allocate()
{
    // One buffer and one null indicator per described variable; a varying value needs two extra
    // bytes for its length prefix, and at least one byte keeps data() non-null.
    buffers.assign(da->sqld, {});
    nulls.assign(da->sqld, 0);
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR& v = da->sqlvar[i];
        const short t = v.sqltype & ~1;
        const int size = t == SQL_VARYING ? v.sqllen + 2 : v.sqllen;
        buffers[i].assign(size > 0 ? size : 1, 0);
        // The descriptor points into these vectors, so a buffer must not be reallocated without
        // repointing sqldata, as bind() does.
        v.sqldata = buffers[i].data();
        v.sqlind = &nulls[i];
    }
}

PreparedStatement::Handle::~Handle()
{
    if (value) {
        ISC_STATUS_ARRAY status;
        // DSQL_drop releases the statement on the server; its status goes unchecked, since a
        // destructor must not throw.
        isc_dsql_free_statement(status, &value, DSQL_drop);
    }
}

Statement::Statement(Transaction& transaction, const QString& sql)
    : m_tr(transaction), m_db(transaction.database()), m_sql(sql), m_p(m_db.statements().take(sql))
{
    if (m_p) {
        // A cached statement keeps its old buffers, so every parameter is marked unbound again and
        // execute() insists on fresh values.
        for (PreparedStatement::Parameter& p : m_p->parameters)
            p.bound = false;
        return;
    }
    m_p = std::make_unique<PreparedStatement>();
    prepare();
}

Statement::~Statement()
{
    if (!m_clean || !m_db.statements().keeping())
        return;
    try {
        close();
    } catch (const DbError&) {
        return;
    }
    m_db.statements().give(m_sql, std::move(m_p));
}

void Statement::prepare()
{
    ISC_STATUS_ARRAY status;
    isc_dsql_allocate_statement(status, m_tr.database().handle(), &m_p->handle.value);
    detail::check(status);

    m_p->out = std::make_unique<PreparedStatement::Sqlda>(1);
    const QByteArray text = m_sql.toUtf8();
    // Prepared in dialect 3 with a one-slot output area; describeOutput() grows the area when
    // there are more columns.
    isc_dsql_prepare(status, m_tr.handle(), &m_p->handle.value, 0, text.constData(), 3, m_p->out->da);
    detail::check(status);

    // Statement type decides between a cursor and a singleton result.
    char item = isc_info_sql_stmt_type;
    char info[16] = {};
    isc_dsql_sql_info(status, &m_p->handle.value, 1, &item, sizeof info, info);
    detail::check(status);
    // The reply holds the item code, a two-byte length and then the value, each read little-endian
    // by isc_vax_integer.
    if (info[0] == isc_info_sql_stmt_type) {
        const short len = static_cast<short>(isc_vax_integer(info + 1, 2));
        m_p->statementType = static_cast<int>(isc_vax_integer(info + 3, len));
    }

    describeOutput();

    m_p->in = std::make_unique<PreparedStatement::Sqlda>(1);
    isc_dsql_describe_bind(status, &m_p->handle.value, 1, m_p->in->da);
    detail::check(status);
    // Only when more parameters were described than slots exist is the area reallocated and
    // described again.
    if (m_p->in->da->sqld > m_p->in->da->sqln) {
        m_p->in = std::make_unique<PreparedStatement::Sqlda>(m_p->in->da->sqld);
        isc_dsql_describe_bind(status, &m_p->handle.value, 1, m_p->in->da);
        detail::check(status);
    }
    m_p->in->allocate();
    for (int i = 0; i < m_p->in->da->sqld; ++i) {
        XSQLVAR& v = m_p->in->da->sqlvar[i];
        // The described type, subtype, scale and length are kept apart because bind() rewrites the
        // descriptor for each value and needs them to choose an encoding and to restore a null.
        m_p->parameters.push_back({static_cast<short>(v.sqltype & ~1), v.sqlsubtype, v.sqlscale, v.sqllen});
        // Every parameter is made nullable and starts as null, with its indicator at -1.
        v.sqltype |= 1;
        m_p->in->nulls[i] = -1;
    }
}

void Statement::describeOutput()
{
    ISC_STATUS_ARRAY status;
    // Same regrowth as for inputs: prepare sized the area for one column.
    if (m_p->out->da->sqld > m_p->out->da->sqln) {
        const int n = m_p->out->da->sqld;
        m_p->out = std::make_unique<PreparedStatement::Sqlda>(n);
        isc_dsql_describe(status, &m_p->handle.value, 1, m_p->out->da);
        detail::check(status);
    }
    m_p->out->allocate();
    m_p->columns.clear();
    for (int i = 0; i < m_p->out->da->sqld; ++i) {
        XSQLVAR& v = m_p->out->da->sqlvar[i];
        ColumnInfo c;
        c.name = QString::fromUtf8(v.aliasname, v.aliasname_length);
        c.type = v.sqltype & ~1;
        c.subType = v.sqlsubtype;
        c.scale = v.sqlscale;
        c.length = v.sqllen;
        // nullable is read before the flag is forced on below, so it reflects the column as
        // described.
        c.nullable = (v.sqltype & 1) != 0;
        v.sqltype |= 1; // always receive the null indicator
        m_p->columns.push_back(c);
    }
}

int Statement::parameterCount() const { return m_p->in->da->sqld; }

void Statement::bind(int index, const QVariant& value)
{
    // Indexes are zero-based here; the message shows them one-based.
    if (index < 0 || index >= parameterCount())
        throw DbError(QStringLiteral("Parâmetro %1 inexistente em: %2").arg(index + 1).arg(m_sql));

    XSQLVAR& v = m_p->in->da->sqlvar[index];
    std::vector<char>& buf = m_p->in->buffers[index];
    short& nullFlag = m_p->in->nulls[index];
    PreparedStatement::Parameter& param = m_p->parameters[index];
    const short described = param.type;
    // Restored on every call because binding bytes to a blob parameter overwrites the subtype.
    v.sqlsubtype = param.subType;

    auto setData = [&](short type, short scale, const void* data, int size) {
        buf.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
        if (buf.empty())
            buf.push_back(0);
        v.sqltype = static_cast<short>(type | 1);
        v.sqlscale = scale;
        // For varying data, sqllen excludes the two-byte length prefix that size includes.
        v.sqllen = static_cast<short>(type == SQL_VARYING ? size - 2 : size);
        v.sqldata = buf.data();
        nullFlag = 0;
    };
    auto setInt64 = [&](std::int64_t n, short scale) {
        ISC_INT64 x = n;
        setData(SQL_INT64, scale, &x, sizeof x);
    };
    auto setBytes = [&](const QByteArray& bytes) {
        // A blob parameter gets the bytes written as a new blob in this transaction and is bound
        // by that blob's id.
        if (described == SQL_BLOB) {
            const ISC_QUAD id = writeBlob(bytes);
            setData(SQL_BLOB, 0, &id, sizeof id);
            v.sqlsubtype = 0;
            return;
        }
        // Other bytes go as a varying value with a two-byte length prefix in native byte order;
        // more than 32765 bytes are refused.
        if (bytes.size() > 32765)
            throw DbError(QStringLiteral("Texto longo demais para o parâmetro %1.").arg(index + 1));
        QByteArray varying(2, 0);
        const unsigned short n = static_cast<unsigned short>(bytes.size());
        std::memcpy(varying.data(), &n, 2);
        varying.append(bytes);
        setData(SQL_VARYING, 0, varying.constData(), static_cast<int>(varying.size()));
    };

    const bool nullText = (value.typeId() == QMetaType::QString && value.toString().isNull()) ||
                          (value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull());
    const bool invalidMoment = (value.typeId() == QMetaType::QDate && !value.toDate().isValid()) ||
                               (value.typeId() == QMetaType::QTime && !value.toTime().isValid()) ||
                               (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid());
    // A null or invalid QVariant, a null QString or QByteArray, and an invalid date, time or
    // timestamp all bind as SQL NULL. The buffer is reset to the described type and size, so the
    // engine sees a value of the right shape next to the -1 indicator.
    if (!value.isValid() || value.isNull() || nullText || invalidMoment) {
        buf.assign(param.type == SQL_VARYING ? param.length + 2 : std::max<int>(param.length, 1), 0);
        v.sqltype = static_cast<short>(param.type | 1);
        v.sqlscale = param.scale;
        v.sqllen = param.length;
        v.sqldata = buf.data();
        nullFlag = -1;
        param.bound = true;
        return;
    }
    param.bound = true;

    if (isMoney(value) || isQuantity(value)) {
        const std::int64_t units =
            isMoney(value) ? value.value<core::Money>().units() : value.value<core::Quantity>().units();
        // An integer column of scale at most 0 gets the units converted by columnFromUnits using
        // the column's decimal count. Any other column receives the units as an INT64 of scale -4,
        // that is in ten-thousandths, so 12.5 travels as 125000.
        if (isIntegerType(described) && param.scale <= 0)
            setInt64(columnFromUnits(units, -param.scale), param.scale);
        else
            setInt64(units, -4);
        return;
    }

    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // A boolean column takes a one-byte value; any other column gets 0 or 1 as an integer.
        if (described == SQL_BOOLEAN) {
            const char b = value.toBool() ? 1 : 0;
            setData(SQL_BOOLEAN, 0, &b, 1);
        } else {
            setInt64(value.toBool() ? 1 : 0, 0);
        }
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong: {
        const std::int64_t n = integerOf(value);
        // Only a scaled integer column gets n converted through columnFromInteger; otherwise the
        // integer goes at scale 0 and the engine converts it.
        if (isIntegerType(described) && param.scale < 0)
            setInt64(columnFromInteger(n, -param.scale), param.scale);
        else
            setInt64(n, 0);
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        setData(SQL_DOUBLE, 0, &d, sizeof d);
        return;
    }
    case QMetaType::QDate: {
        const ISC_DATE d = encodeDate(value.toDate());
        setData(SQL_TYPE_DATE, 0, &d, sizeof d);
        return;
    }
    case QMetaType::QTime: {
        const ISC_TIME t = encodeTime(value.toTime());
        setData(SQL_TYPE_TIME, 0, &t, sizeof t);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
        setData(SQL_TIMESTAMP, 0, &ts, sizeof ts);
        return;
    }
    case QMetaType::QByteArray:
        setBytes(value.toByteArray());
        return;
    case QMetaType::QString:
        setBytes(value.toString().toUtf8());
        return;
    default:
        // Any other type that converts to text is bound as its UTF-8 text.
        if (value.canConvert<QString>()) {
            setBytes(value.toString().toUtf8());
            return;
        }
        throw DbError(QStringLiteral("Tipo de valor não suportado no parâmetro %1.").arg(index + 1));
    }
}

void Statement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i, values[i]);
}

void Statement::execute()
{
    // Each parameter must be bound since the statement was created or taken from the cache; a null
    // counts as bound.
    for (size_t i = 0; i < m_p->parameters.size(); ++i) {
        if (!m_p->parameters[i].bound)
            throw DbError(QStringLiteral("Parâmetro %1 sem valor em: %2").arg(i + 1).arg(m_sql));
    }
    // Closing first lets the statement run again while an earlier cursor is still open.
    close();
    // m_clean stays false until the engine call returns, so if the call throws, the destructor
    // does not put the statement back in the cache.
    m_clean = false;
    FaultInjection::before(m_tr.database().role(), Step::Execute, m_sql);
    ISC_STATUS_ARRAY status;
    const bool isSelect =
        m_p->statementType == isc_info_sql_stmt_select || m_p->statementType == isc_info_sql_stmt_select_for_upd;
    // A statement that is not a select but has output columns fills the output area in the same
    // call, and next() then reports that one row.
    if (!isSelect && m_p->out->da->sqld > 0) {
        isc_dsql_execute2(status, m_tr.handle(), &m_p->handle.value, 1, m_p->in->da, m_p->out->da);
        detail::check(status);
        m_singletonPending = true;
        m_clean = true;
        FaultInjection::after();
        return;
    }
    isc_dsql_execute(status, m_tr.handle(), &m_p->handle.value, 1, m_p->in->da);
    detail::check(status);
    // Statements without outputs open no cursor, so next() returns false at once.
    m_cursorOpen = isSelect;
    m_clean = true;
    FaultInjection::after();
}

bool Statement::next()
{
    // The singleton row is reported once; its data is already in the output buffers.
    if (m_singletonPending) {
        m_singletonPending = false;
        m_hasRow = true;
        return true;
    }
    if (!m_cursorOpen) {
        m_hasRow = false;
        return false;
    }
    m_clean = false;
    FaultInjection::before(m_tr.database().role(), Step::Fetch, m_sql);
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = isc_dsql_fetch(status, &m_p->handle.value, 1, m_p->out->da);
    // 100 is the engine's end-of-cursor code; the cursor is closed so the statement is ready to
    // run again.
    if (rc == 100) {
        close();
        m_hasRow = false;
        m_clean = true;
        FaultInjection::after();
        return false;
    }
    detail::check(status);
    m_hasRow = true;
    m_clean = true;
    FaultInjection::after();
    return true;
}

void Statement::close()
{
    m_hasRow = false;
    m_singletonPending = false;
    // Without an open cursor there is nothing to free, so repeated calls cost nothing.
    if (!m_cursorOpen)
        return;
    m_cursorOpen = false;
    m_clean = false;
    ISC_STATUS_ARRAY status;
    // DSQL_close closes only the cursor; the prepared statement stays for the next execute.
    isc_dsql_free_statement(status, &m_p->handle.value, DSQL_close);
    detail::check(status);
    m_clean = true;
}

int Statement::columnCount() const { return static_cast<int>(m_p->columns.size()); }

const ColumnInfo& Statement::column(int index) const { return m_p->columns.at(static_cast<size_t>(index)); }

int Statement::columnIndex(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        // Names compare case-insensitively and the first match wins; -1 means there is no such
        // column.
        if (m_p->columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList Statement::columnNames() const
{
    QStringList names;
    for (const ColumnInfo& c : m_p->columns)
        names << c.name;
    return names;
}

bool Statement::isNull(int index) const { return m_p->out->nulls.at(static_cast<size_t>(index)) < 0; }

QVariant Statement::value(int index) const
{
    // A row must be current: next() has to have returned true after execute.
    if (!m_hasRow)
        throw DbError(QStringLiteral("Nenhuma linha posicionada em: %1").arg(m_sql));
    if (index < 0 || index >= columnCount())
        throw DbError(QStringLiteral("Coluna %1 inexistente em: %2").arg(index).arg(m_sql));
    return readColumn(index);
}

QVariant Statement::value(const QString& name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("Coluna %1 inexistente em: %2").arg(name, m_sql));
    return value(index);
}

QVariant Statement::readColumn(int index) const
{
    if (isNull(index))
        return QVariant();
    const XSQLVAR& v = m_p->out->da->sqlvar[index];
    const char* data = v.sqldata;
    const ColumnInfo& c = m_p->columns[index];

    auto scaled = [&](std::int64_t raw) -> QVariant {
        // Scale 0 gives int for short and long columns and qlonglong for int64 ones. A scale of -3
        // becomes a Quantity, and any other scale becomes Money; both go through unitsFromColumn
        // with the column's decimal count.
        if (c.scale == 0)
            return c.type == SQL_INT64 ? QVariant(static_cast<qlonglong>(raw)) : QVariant(static_cast<int>(raw));
        // Quantity columns have three decimals; everything else with decimals
        // (money columns and the products and quotients computed from them)
        // is money.
        if (c.scale == -3)
            return QVariant::fromValue(core::Quantity::fromUnits(unitsFromColumn(raw, 3)));
        return QVariant::fromValue(core::Money::fromUnits(unitsFromColumn(raw, -c.scale)));
    };

    switch (c.type) {
    case SQL_VARYING: {
        unsigned short len = 0;
        // The first two bytes hold the length, in native order.
        std::memcpy(&len, data, 2);
        // Subtype 1 marks octets, which come back as raw bytes.
        if (c.subType == 1) // OCTETS
            return QByteArray(data + 2, len);
        return QString::fromUtf8(data + 2, len);
    }
    case SQL_TEXT: {
        if (c.subType == 1)
            return QByteArray(data, v.sqllen);
        QString s = QString::fromUtf8(data, v.sqllen);
        // CHAR values arrive padded with spaces to their length; removing the padding also removes
        // any trailing spaces of the value itself.
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    }
    case SQL_SHORT: {
        ISC_SHORT x;
        std::memcpy(&x, data, sizeof x);
        return scaled(x);
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, data, sizeof x);
        return scaled(x);
    }
    case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, data, sizeof x);
        return scaled(x);
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, data, sizeof x);
        return static_cast<double>(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, data, sizeof x);
        return x;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, data, sizeof d);
        return decodeDate(d);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, data, sizeof t);
        return decodeTime(t);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, data, sizeof ts);
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    case SQL_BOOLEAN:
        // Any nonzero byte reads as true.
        return *data != 0;
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        QVariant out;
        // A blob of subtype 1 is text and is read as UTF-8; any other subtype comes back as raw
        // bytes.
        readBlob(id, c.subType == 1, out);
        return out;
    }
    default:
        return QVariant();
    }
}

void Statement::readBlob(const ISC_QUAD& id, bool text, QVariant& out) const
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD blobId = id;
    isc_open_blob2(status, m_tr.database().handle(), m_tr.handle(), &blob, &blobId, 0, nullptr);
    detail::check(status);
    QByteArray bytes;
    char segment[16384];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof segment, segment);
        // isc_segment means only part of a segment fit the buffer and the rest comes in the next
        // call; both cases are appended until the end-of-blob code.
        if (rc == 0 || rc == isc_segment) {
            bytes.append(segment, got);
            continue;
        }
        if (rc == isc_segstr_eof)
            break;
        ISC_STATUS_ARRAY ignored;
        // On any other error the blob is closed, with that status ignored, and the original status
        // is raised through check().
        isc_close_blob(ignored, &blob);
        detail::check(status);
    }
    isc_close_blob(status, &blob);
    detail::check(status);
    out = text ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
}

ISC_QUAD Statement::writeBlob(const QByteArray& bytes)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, m_tr.database().handle(), m_tr.handle(), &blob, &id, 0, nullptr);
    detail::check(status);
    // Each chunk fits the unsigned short segment length; an empty array writes no segment and
    // creates an empty blob.
    constexpr qsizetype Chunk = 32768;
    for (qsizetype pos = 0; pos < bytes.size(); pos += Chunk) {
        const qsizetype n = std::min(Chunk, bytes.size() - pos);
        isc_put_segment(status, &blob, static_cast<unsigned short>(n), bytes.constData() + pos);
        // When a segment fails, the blob is cancelled before the error is thrown.
        if (status[0] == 1 && status[1] != 0) {
            ISC_STATUS_ARRAY ignored;
            isc_cancel_blob(ignored, &blob);
            detail::throwStatus(status);
        }
    }
    isc_close_blob(status, &blob);
    detail::check(status);
    return id;
}

qint64 Statement::rowsAffected() const
{
    ISC_STATUS_ARRAY status;
    char item = isc_info_sql_records;
    char info[64] = {};
    isc_dsql_sql_info(status, const_cast<isc_stmt_handle*>(&m_p->handle.value), 1, &item, sizeof info, info);
    detail::check(status);
    if (info[0] != isc_info_sql_records)
        return 0;
    qint64 total = 0;
    // info + 3 skips the item code and its two-byte length; what follows is entries of a kind
    // byte, a two-byte length and a count.
    const char* p = info + 3;
    while (*p != isc_info_end && p < info + sizeof info) {
        const char kind = *p++;
        const short len = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const qint64 count = isc_vax_integer(p, len);
        p += len;
        // Only the insert, update and delete counts are summed; other kinds, such as selected
        // rows, are skipped.
        if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count || kind == isc_info_req_delete_count)
            total += count;
    }
    return total;
}

} // namespace data
