/*
 * Records a manual stock entry or exit: one AJESTQ row and the matching change to the product's
 * QTDESTATU, committed together. record() checks the insert right of module "FAjusEstq" and the
 * required fields before it draws a key. It keeps that key on the entry, so every retry and every
 * repeated call with the same entry targets the same row. product() reads the code, barcode and
 * name of one product.
 */
#include "stock/stock_adjustment.h"

#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"

namespace stock {

namespace {

using platform::MessageIcon;
using platform::OperationError;

const QString Module = QStringLiteral("FAjusEstq");

// Blank or whitespace-only text is stored as NULL; any other text is stored trimmed.
QVariant textOrNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

const QString& movementIn()
{
    static const QString text = QStringLiteral("Entrada");
    return text;
}

const QString& movementOut()
{
    static const QString text = QStringLiteral("Saída");
    return text;
}

QString requiredFieldsText() { return QStringLiteral("Os campos em destaque são obrigatórios!"); }

// Returns the column of the first missing field, in the order movement, date, product, quantity;
// the product needs both a code and a non-blank name.
std::optional<QString> missingField(const StockAdjustmentEntry& entry)
{
    if (entry.movement != movementIn() && entry.movement != movementOut())
        return QStringLiteral("TPMOV");
    if (!entry.date || !entry.date->isValid())
        return QStringLiteral("DATA");
    if (!entry.product || entry.productName.trimmed().isEmpty())
        return QStringLiteral("NMPROD");
    if (entry.quantity.isZero())
        return QStringLiteral("QTD");
    return std::nullopt;
}

// With no clock given, the current local date and time is used.
StockAdjustment::StockAdjustment(data::Connection& server, platform::Rights& rights, Clock clock)
    : m_server(server), m_rights(rights),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

qint64 StockAdjustment::record(StockAdjustmentEntry& entry)
{
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    if (missingField(entry))
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"), requiredFieldsText());
    // The key is drawn only once, so a repeated call with the same entry reuses it and the
    // existence check below keeps a second row from being written.
    if (!entry.key)
        entry.key = m_server.nextKey(QStringLiteral("AJESTQ"));
    const QTime now = m_clock().time();
    const QTime time(now.hour(), now.minute(), now.second());
    // An exit subtracts: a quantity of 5 with "Saída" changes the stock by −5.
    const core::Quantity change = entry.movement == movementIn() ? entry.quantity : -entry.quantity;

    // Each attempt runs in its own unit of work, so a retried attempt starts over from the
    // existence check.
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        if (m_server.queryValue(QStringLiteral("select 1 from AJESTQ where NRCAD = ?"), {*entry.key}).isValid())
            return; // an earlier attempt recorded it
        m_server.execute(
            QStringLiteral("insert into AJESTQ (NRCAD, DATA, HORA, TPMOV, CODPROD, CODBARRAS, QTD, NMPROD, "
                           "NRDOC, MOTIVO, OBS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {*entry.key, *entry.date, time, entry.movement, *entry.product, textOrNull(entry.barcode),
             QVariant::fromValue(entry.quantity), entry.productName.trimmed(), textOrNull(entry.document),
             textOrNull(entry.reason), textOrNull(entry.remarks)});
        // An update that touches other than one row throws before commit, so the AJESTQ row
        // inserted above is not committed.
        if (m_server.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU + ? where CODPROD = ?"),
                             {QVariant::fromValue(change), *entry.product}) != 1)
            throw OperationError(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Produto não localizado!"));
        work.commit();
    });
    return *entry.key;
}

std::optional<StockAdjustment::Product> StockAdjustment::product(int code)
{
    data::Statement st(m_server.readTransaction(), QStringLiteral("select CODPROD, CODBARRAS, NMPROD from PRODUTO "
                                                                  "where CODPROD = ?"));
    st.bind(0, code);
    st.execute();
    if (!st.next())
        return std::nullopt;
    return Product{st.value(0).toInt(), st.value(1).toString(), st.value(2).toString()};
}

} // namespace stock
