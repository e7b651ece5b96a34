/*
 * Keeps the sale being rung up in the terminal's VENDASTMP table, along with the stock it holds.
 * start and resume set the number and shift; addItem and removeRow move stock in the products
 * database and write or delete local rows. On the server, stock is recorded per RESERVAS_ESTQ
 * entry under an id that is also the row's key, so settle can compare both sides after a lost
 * commit answer and give back what no row keeps. m_unsettled marks a reconciliation still owed,
 * which addItem and loadPreSale run first. The NRVENDA ini file holds the number, start time and
 * customer printed on the receipt.
 */
#include "pos/sale_in_progress.h"

#include "pos/item_pricing.h"

#include "cash/cash_register_status.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "pos/entry_pair.h"
#include "pos/item_pricing.h"
#include "pos/sale_databases.h"
#include "pos/sale_number.h"
#include "pos/sale_recording.h"
#include "pos/scale_label.h"

#include <QFile>
#include <QHash>
#include <QPair>
#include <QSet>

namespace pos {

namespace {

using core::Money;
using core::Quantity;
using data::Role;

const QString SaleSection = QStringLiteral("VENDA");

// Money is rounded to cents as it is bound.
QVariant money(Money m) { return QVariant::fromValue(m.roundedTo2()); }
QVariant quantity(Quantity q) { return QVariant::fromValue(q); }
// Item quantities are kept with three decimals (QTD).
constexpr int QuantityPlaces = 3;

// Written to RESERVA_ESTQ; itemAt maps it back to a Role.
QString placeCode(Role role) { return role == Role::Server ? QStringLiteral("S") : QStringLiteral("L"); }

platform::OperationError error(const QString& text)
{
    return {platform::MessageIcon::Error, QStringLiteral("Erro"), text};
}

// Reading a NUMERIC column that may hold NULL.
Money moneyOf(const data::Statement& st, int i) { return st.isNull(i) ? Money() : st.value(i).value<Money>(); }

// The statements of a scan, prepared ahead by prepareScan().
const QString ReserveStock =
    QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - ? where CODPROD = ? and QTDESTATU >= ?");
// Records one server reservation entry: machine, sale, id, product, quantity and when it was
// taken.
const QString InsertReservation = QStringLiteral(
    "insert into RESERVAS_ESTQ (NRMAQ, NRVENDA, ID_RESERVA, CODPROD, QTD, DTCAD) values (?, ?, ?, ?, ?, ?)");
// The product's entry if the sale holds it already, else a new key (drawn
// only then), in one statement.
const QString EntryOrNewKey = QStringLiteral(
    "select case when r.ID_RESERVA is null then gen_id(VENDASTMP, 1) else r.ID_RESERVA end, "
    "iif(r.ID_RESERVA is null, 0, 1) from RDB$DATABASE left join (select first 1 ID_RESERVA from VENDASTMP "
    "where NRVENDA = ? and CODPROD = ? and RESERVA_ESTQ = 'S' and ID_RESERVA is not null) r on 1 = 1");
// New rows carry no surcharge: its three columns are the literal zeros. The 24 placeholders match
// the bindings in postItem.
const QString InsertItem = QStringLiteral(
    "insert into VENDASTMP (NRCAD, NRVENDA, CODBARRAS, CODPROD, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, "
    "CODFABR, NMFABR, QTD, VLPROD, VLSUBTOTAL, VL_UNIT_ACRES, VL_TOT_ACRES, PCT_ACRES, VL_UNIT_DESC, "
    "VL_TOT_DESC, PCTDESC, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, CODHIST, RESERVA_ESTQ, NRAFCAIXA, "
    "ID_RESERVA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

} // namespace

SaleInProgress::SaleInProgress(SaleDatabases& databases, const platform::Session& session,
                               const cash::CashRegisterStatus& cash, platform::InstallRoot root, Clock clock)
    : m_db(databases), m_keptOnServer(databases.connection(data::Role::Server).database()),
      m_keptHere(databases.local().database()), m_session(session), m_cash(cash), m_root(std::move(root)),
      m_clock(std::move(clock))
{
}

// Checks the quantity against the product's unit, then against the stock read with the product;
// the reservation checks stock again in the database.
void SaleInProgress::checkQuantity(const SaleProduct& product, Quantity quantity)
{
    checkQuantityForUnit(product, quantity);
    if (product.stock < quantity)
        throw stockShortage(product.name, product.stock);
}

platform::OperationError SaleInProgress::stockShortage(const QString& productName, Quantity stock)
{
    return error(QStringLiteral("Quantidade não disponível no estoque\r\rProduto: ") + productName +
                 QStringLiteral("\r") + QStringLiteral("Estoque atual: ") + shortQuantityText(stock));
}

// Draws a number and rewrites the ini section with it, the start time and an empty customer. If
// saving fails it throws before m_number changes, so no sale opens.
void SaleInProgress::start()
{
    const qint32 number = drawSaleNumber(m_db, m_session);

    platform::IniFile ini(m_root.nrVendaIni());
    ini.eraseSection(SaleSection);
    ini.writeString(SaleSection, QStringLiteral("NRVENDA"), QString::number(number));
    ini.writeString(SaleSection, QStringLiteral("DATA"), core::ptbr::dateTime(m_clock()));
    ini.writeString(SaleSection, QStringLiteral("CLIENTE"), QString());
    QString why;
    if (!ini.save(&why))
        throw error(QStringLiteral("Não foi possível gravar %1:\r\n%2").arg(m_root.nrVendaIni(), why));
    m_number = number;
    m_shift = m_cash.currentShift();
    m_finished = false;
    prepareScan();
}

// Prepares the statements a scan uses in the products database and locally. Only the server path
// adds the entry-or-key select and the reservation insert. A failure is ignored, because the scan
// prepares whatever is missing.
void SaleInProgress::prepareScan()
{
    const Role where = m_db.productsRole();
    QList<QPair<data::Connection*, QString>> statements{{&m_db.connection(where), saleProductQuery(LookupKey::Barcode)},
                                                        {&m_db.connection(where), ReserveStock},
                                                        {&m_db.local(), InsertItem}};
    if (where == Role::Server)
        statements += {{&m_db.local(), EntryOrNewKey}, {&m_db.connection(Role::Server), InsertReservation}};
    try {
        // Each Statement is a temporary, built and dropped at once.
        for (const auto& [connection, sql] : std::as_const(statements))
            data::Statement(connection->readTransaction(), sql);
    } catch (const data::DbError&) {
        // Nothing is lost: the scan prepares what is missing, and reports
        // a database it cannot reach.
    }
}

// Clears rows of sales already recorded, settles, then reopens the sale of the lowest-NRCAD
// VENDASTMP row. The row's NRAFCAIXA is the shift, or the current shift when it is NULL. Returns
// false when no row is left.
bool SaleInProgress::resume()
{
    // Items of a sale already recorded are not sold again.
    try {
        clearRecordedLeftovers(m_db);
    } catch (const data::DbError&) {
        // Recording the sale again finds out.
    }
    // Set before settle(), so a failure leaves the reconciliation owed for the next entry or
    // removal.
    m_unsettled = true;
    try {
        settle();
    } catch (const data::DbError&) {
        // Settled by the next entry or removal.
    }
    data::Statement st(m_db.local().readTransaction(),
                       QStringLiteral("select first 1 NRVENDA, NRAFCAIXA from VENDASTMP order by NRCAD"));
    st.execute();
    if (!st.next())
        return false;
    m_number = st.value(0).toInt();
    m_shift = st.isNull(1) ? m_cash.currentShift() : st.value(1).toLongLong();
    m_finished = false;
    prepareScan();
    return true;
}

bool SaleInProgress::reserve(Role where, int productCode, Quantity q)
{
    data::Connection& c = m_db.connection(where);
    return data::retryOnLockConflict([&] {
        // True only when the conditional decrement changed the product row, meaning stock covered
        // the quantity.
        return c.execute(ReserveStock, {quantity(q), productCode, quantity(q)}) == 1;
    });
}

void SaleInProgress::giveBack(Role where, int productCode, Quantity q)
{
    data::Connection& c = m_db.connection(where);
    data::retryOnLockConflict([&] {
        // Adds the quantity back with no condition; lock conflicts are retried.
        return c.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU + ? where CODPROD = ?"),
                         {quantity(q), productCode});
    });
}

int SaleInProgress::machine() const { return m_session.machineNumber().toInt(); }

// In one server transaction it takes the stock and then either adds it to the held entry or
// inserts a new one. Returns false without committing when stock is short.
bool SaleInProgress::reserveOnServer(qint64 id, bool held, int productCode, Quantity q)
{
    data::Connection& c = m_db.connection(Role::Server);
    return data::retryOnLockConflict([&] {
        data::UnitOfWork work(c);
        if (c.execute(ReserveStock, {quantity(q), productCode, quantity(q)}) != 1)
            return false;
        // A held entry that the update no longer finds, because it was settled away meanwhile,
        // gets a fresh insert.
        if (!held || c.execute(QStringLiteral("update RESERVAS_ESTQ set QTD = QTD + ? where NRMAQ = ? and "
                                              "NRVENDA = ? and ID_RESERVA = ?"),
                               {quantity(q), machine(), m_number, id}) == 0)
            c.execute(InsertReservation, {machine(), m_number, id, productCode, quantity(q), m_clock()});
        work.commit();
        return true;
    });
}

// Gives back what the entry holds beyond keep (all of it, deleting the entry,
// when keep is zero). The entry changes only from the quantity read, so a
// repeat after a lost answer finds nothing more to give back.
void SaleInProgress::settleEntry(qint32 sale, qint64 id, Quantity keep)
{
    data::Connection& c = m_db.connection(Role::Server);
    data::retryOnLockConflict([&] {
        data::UnitOfWork work(c);
        // Runs inside the same unit of work as the changes below.
        data::Statement st(c.readTransaction(), QStringLiteral("select CODPROD, QTD from RESERVAS_ESTQ "
                                                               "where NRMAQ = ? and NRVENDA = ? and ID_RESERVA = ?"));
        st.bindAll({machine(), sale, id});
        st.execute();
        // No entry: nothing is held, so there is nothing to give back.
        if (!st.next())
            return;
        const int productCode = st.value(0).toInt();
        const Quantity held = st.value(1).value<Quantity>();
        st.close();
        // An entry never holds less than its row: the row is written only
        // after its entry was committed.
        if (held <= keep)
            return;
        // The change applies only while QTD still equals the quantity read, so a concurrent change
        // makes it match nothing. Example: held 5, keep 2: QTD goes from 5 to 2 and 3 goes back to
        // stock.
        const qint64 changed =
            keep.isZero()
                ? c.execute(
                      QStringLiteral(
                          "delete from RESERVAS_ESTQ where NRMAQ = ? and NRVENDA = ? and ID_RESERVA = ? and QTD = ?"),
                      {machine(), sale, id, quantity(held)})
                : c.execute(QStringLiteral("update RESERVAS_ESTQ set QTD = ? "
                                           "where NRMAQ = ? and NRVENDA = ? and ID_RESERVA = ? and QTD = ?"),
                            {quantity(keep), machine(), sale, id, quantity(held)});
        // Without exactly one changed entry, nothing is given back and nothing is committed.
        if (changed != 1)
            return;
        c.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU + ? where CODPROD = ?"),
                  {quantity(held - keep), productCode});
        work.commit();
    });
}

// Brings server entries in line with local rows, both keyed by sale and id, then frees pre-sales
// and clears m_unsettled. Entries of sales recorded here and awaiting hand-back are left alone. It
// does nothing while offline or without a machine number.
void SaleInProgress::settle()
{
    // Without its number the terminal cannot tell its entries (nor start a
    // sale that would make any).
    if (m_db.clientOffline() || machine() <= 0)
        return;
    struct Row {
        qint64 row = 0;
        Quantity quantity;
    };
    using Key = QPair<qint32, qint64>; // sale, id
    QHash<Key, Row> rows;
    {
        data::Statement st(m_db.local().readTransaction(),
                           QStringLiteral("select NRVENDA, ID_RESERVA, NRCAD, QTD from VENDASTMP "
                                          "where RESERVA_ESTQ = 'S' and ID_RESERVA is not null"));
        st.execute();
        while (st.next())
            rows.insert({st.value(0).toInt(), st.value(1).toLongLong()},
                        {st.value(2).toLongLong(), st.value(3).value<Quantity>()});
    }
    // Items of sales recorded here while the server was away: their entries
    // end with the hand-back of the sale, which keeps their stock taken.
    QSet<Key> handedBack;
    {
        data::Statement st(m_db.local().readTransaction(),
                           QStringLiteral("select NRVENDA, ID_RESERVA from VENDAS "
                                          "where RESERVA_ESTQ = 'S' and ID_RESERVA is not null and NRMAQ = ?"));
        st.bind(0, machine());
        st.execute();
        while (st.next())
            handedBack.insert({st.value(0).toInt(), st.value(1).toLongLong()});
    }
    QHash<Key, Quantity> entries;
    {
        data::Connection& server = m_db.connection(Role::Server);
        data::Statement st(server.readTransaction(),
                           QStringLiteral("select NRVENDA, ID_RESERVA, QTD from RESERVAS_ESTQ where NRMAQ = ?"));
        st.bind(0, machine());
        st.execute();
        while (st.next())
            if (!handedBack.contains({st.value(0).toInt(), st.value(1).toLongLong()}))
                entries.insert({st.value(0).toInt(), st.value(1).toLongLong()}, st.value(2).value<Quantity>());
    }
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        // Example: an entry of 5 whose row holds 3 keeps 3 and returns 2. An entry with no row has
        // keep zero, so it is deleted and all of it is returned.
        const Quantity keep = rows.contains(it.key()) ? rows.value(it.key()).quantity : Quantity();
        if (it.value() != keep)
            settleEntry(it.key().first, it.key().second, keep);
    }
    // The removal of these rows had returned their stock.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        if (!entries.contains(it.key()))
            m_db.local().execute(QStringLiteral("delete from VENDASTMP where NRCAD = ? and ID_RESERVA = ?"),
                                 {it.value().row, it.key().second});
    releasePreSales();
    // Cleared only when every step above succeeded; a throw leaves it set.
    m_unsettled = false;
}

// The answer to a commit may have been lost with the connection: what the
// databases hold is read back and settled now, or by the next step.
void SaleInProgress::settleAfterFailure()
{
    // Set first, so a failing settle() leaves the reconciliation owed.
    m_unsettled = true;
    try {
        settle();
    } catch (const data::DbError&) {
    }
}

std::optional<SaleInProgress::Added> SaleInProgress::addItem(const QString& quantityText, const QString& code,
                                                             LookupKey key, const QuantityFor& quantityFor)
{
    // Text that does not parse as a quantity is refused before any lookup.
    const std::optional<Quantity> q = parseSaleQuantity(quantityText);
    if (!q)
        throw invalidQuantityError();
    return addItem(*q, code, key, quantityFor);
}

// Returns nothing when no product matches. The local path reserves and writes the row in one local
// transaction. The server path settles if needed, gets the entry id, reserves on the server, then
// writes the row locally, settling after any failure that may have left the two sides apart.
std::optional<SaleInProgress::Added> SaleInProgress::addItem(Quantity q, const QString& code, LookupKey key,
                                                             const QuantityFor& quantityFor)
{
    if (!isOpen())
        throw error(QStringLiteral("Nenhuma venda em andamento."));
    // Zero and negative quantities are refused.
    if (q.units() <= 0)
        throw invalidQuantityError();
    requireChangeable(SaleChange::Alter);
    const Role where = m_db.productsRole();
    const std::optional<SaleProduct> product = findSaleProduct(m_db.connection(where), key, code);
    if (!product)
        return std::nullopt;
    if (quantityFor) {
        // quantityFor may replace the quantity for this product; when it returns nothing, the
        // typed quantity stays.
        if (const std::optional<Quantity> given = quantityFor(*product)) {
            if (given->units() <= 0)
                throw invalidQuantityError();
            q = *given;
        }
    }
    checkQuantity(*product, q);
    const auto shortage = [&] {
        const QVariant now = m_db.connection(where).queryValue(
            QStringLiteral("select QTDESTATU from PRODUTO where CODPROD = ?"), {product->code});
        return stockShortage(product->name, now.isValid() ? now.value<Quantity>() : Quantity());
    };
    data::Connection& local = m_db.local();
    if (where == Role::Local) {
        data::UnitOfWork work(local);
        // A short reservation throws before commit, so neither stock nor row changes.
        if (!reserve(where, product->code, q))
            throw shortage();
        const Added added = postItem(*product, q, where, std::nullopt, true);
        work.commit();
        return added;
    }

    // Pending reconciliation runs before a new entry is taken.
    if (m_unsettled)
        settle();
    // The product's entry if the sale holds it already, else a new key (taken
    // only then), in one statement: a scan is a handful of them.
    qint64 id = 0;
    bool held = false;
    {
        data::Statement st(local.readTransaction(), EntryOrNewKey);
        st.bindAll({m_number, product->code});
        st.execute();
        // The select is from RDB$DATABASE with a left join on 1 = 1, so it returns exactly one row
        // and next() is not checked.
        st.next();
        id = st.value(0).toLongLong();
        held = st.value(1).toInt() == 1;
    }
    bool reserved = false;
    try {
        // The server may have committed even when the call failed, so settle reads back what is
        // held.
        reserved = reserveOnServer(id, held, product->code, q);
    } catch (const data::DbError&) {
        settleAfterFailure();
        throw;
    }
    if (!reserved)
        throw shortage();
    try {
        // When the local write fails after the server reservation, settling gives back the entry
        // that has no row.
        data::UnitOfWork work(local);
        const Added added = postItem(*product, q, where, id, held);
        work.commit();
        return added;
    } catch (...) {
        settleAfterFailure();
        throw;
    }
}

// Writes the item's row in the unit of work open on the terminal's database.
// Server stock is held under id, which is also a new row's key.
SaleInProgress::Added SaleInProgress::postItem(const SaleProduct& product, Quantity q, Role where,
                                               std::optional<qint64> id, bool merge)
{
    // With merge set, it first looks for the product's row: by id on the server path, by sale,
    // product and place on the local one. A found row grows by q and is priced again with its own
    // unit price and unit discount. Otherwise a new row is inserted, priced from the product, the
    // price table and today's date.
    data::Connection& local = m_db.local();
    const QDateTime now = m_clock();
    Added added;
    if (merge) {
        const QString select = QStringLiteral("select ") + SaleItemColumns +
                               QStringLiteral(", RESERVA_ESTQ, VL_TOT_ACRES from VENDASTMP ");
        data::Statement st(local.readTransaction(),
                           select + (id ? QStringLiteral("where ID_RESERVA = ?")
                                        : QStringLiteral("where NRVENDA = ? and CODPROD = ? and RESERVA_ESTQ = ?")));
        if (id)
            st.bind(0, *id);
        else
            st.bindAll({m_number, product.code, placeCode(where)});
        st.execute();
        if (st.next()) {
            SaleItem& item = added.item;
            item = itemAt(st);
            added.row = item.row;
            added.merged = true;
            const Quantity total = item.quantity + q;
            const ItemAmounts amounts = priceItem(item.unitPrice, item.unitDiscount, total);
            // Column 15 is VL_TOT_ACRES; the row's stored surcharge is added on top of the new
            // priced total.
            const Money charged = moneyOf(st, 15) + amounts.total();
            // Closed before the update to the same table.
            st.close();
            local.execute(
                QStringLiteral("update VENDASTMP set QTD = ?, VLSUBTOTAL = ?, VL_TOT_DESC = ?, "
                               "VLTOTALCOBRADO = ? where NRCAD = ?"),
                {quantity(total), money(amounts.subtotal), money(amounts.discount), money(charged), added.row});
            // The item mirrors what the row now reads back, with quantity rounded to three places.
            item.quantity = total.rounded(QuantityPlaces);
            item.subtotal = amounts.subtotal;
            item.totalDiscount = amounts.discount;
            item.total = charged;
        }
    }
    if (!added.merged) {
        // The server path's id becomes the key; the local path draws a new one.
        added.row = id ? *id : local.nextKey(QStringLiteral("VENDASTMP"));
        const ItemAmounts amounts = priceItem(product, m_priceTable, q, now.date());
        local.execute(InsertItem, {added.row,
                                   m_number,
                                   product.barcode.isEmpty() ? QVariant() : QVariant(product.barcode),
                                   product.code,
                                   product.name,
                                   product.unit,
                                   product.groupCode,
                                   product.groupName.isEmpty() ? QVariant() : QVariant(product.groupName),
                                   product.makerCode,
                                   product.makerName.isEmpty() ? QVariant() : QVariant(product.makerName),
                                   quantity(q),
                                   money(amounts.unitPrice),
                                   money(amounts.subtotal),
                                   money(amounts.unitDiscount),
                                   money(amounts.discount),
                                   money(amounts.discountPercent),
                                   money(amounts.total()),
                                   now.date(),
                                   now.time(),
                                   m_session.login().left(15),
                                   product.historyCode,
                                   placeCode(where),
                                   m_shift,
                                   id ? QVariant(*id) : QVariant()});
        // The row as it reads back: the amounts at the scale of their columns.
        SaleItem& item = added.item;
        item.row = added.row;
        item.productCode = product.code;
        item.barcode = product.barcode;
        item.name = product.name;
        item.unit = product.unit;
        item.groupName = product.groupName;
        item.makerName = product.makerName;
        item.quantity = q.rounded(QuantityPlaces);
        item.unitPrice = amounts.unitPrice.roundedTo2();
        item.subtotal = amounts.subtotal;
        item.unitDiscount = amounts.unitDiscount.roundedTo2();
        item.discountPercent = amounts.discountPercent.roundedTo2();
        item.totalDiscount = amounts.discount;
        item.total = amounts.total();
        item.reservedIn = where;
    }
    return added;
}

void SaleInProgress::removeItem(qint64 row)
{
    // The row's own sale is checked; a row not found gives 0.
    requireChangeable(
        m_db.local().queryValue(QStringLiteral("select NRVENDA from VENDASTMP where NRCAD = ?"), {row}).toInt(),
        SaleChange::Alter);
    removeRow(row);
}

// Rows with a server entry settle the entry to zero first and then delete the row. Other rows are
// deleted, and their stock given back, inside one local transaction that is committed only after
// the give-back succeeds.
void SaleInProgress::removeRow(qint64 row)
{
    data::Connection& local = m_db.local();
    const std::optional<SaleItem> it = item(row);
    // A missing row or product code 0 is refused as no item selected.
    if (!it || it->productCode == 0)
        throw error(QStringLiteral("Nenhum item selecionado para exclusão!"));
    const auto unreachable = [&] {
        return error(QStringLiteral("O estoque de \"%1\" está reservado no Servidor, que não está acessível.\r\n"
                                    "O item continua na venda: exclua-o ou cancele a venda quando a conexão voltar.")
                         .arg(it->name));
    };
    std::optional<QPair<qint32, qint64>> entry; // sale, id
    // Only rows reserved on the server look up their entry; a NULL id leaves none.
    if (it->reservedIn == Role::Server) {
        data::Statement st(local.readTransaction(),
                           QStringLiteral("select NRVENDA, ID_RESERVA from VENDASTMP where NRCAD = ?"));
        st.bind(0, row);
        st.execute();
        if (st.next() && !st.isNull(1))
            entry = {{st.value(0).toInt(), st.value(1).toLongLong()}};
    }
    if (entry) {
        try {
            settleEntry(entry->first, entry->second, Quantity());
        } catch (const data::DbError&) {
            // Marks reconciliation owed, and turns an offline client's error into a message that
            // the item stays.
            m_unsettled = true;
            if (m_db.clientOffline())
                throw unreachable();
            throw;
        }
        // Its stock is back: a row left by a failure here is deleted when
        // settling, never given back again.
        try {
            local.execute(QStringLiteral("delete from VENDASTMP where NRCAD = ?"), {row});
        } catch (...) {
            // Settling deletes a local row whose entry is gone, so its stock is not given back
            // twice.
            settleAfterFailure();
            throw;
        }
        return;
    }
    data::UnitOfWork work(local);
    local.execute(QStringLiteral("delete from VENDASTMP where NRCAD = ?"), {row});
    // Stock kept in this terminal's database goes back in the same
    // transaction; the server's of a row written before the journal existed
    // is returned before the row's removal is committed, so a failure there
    // keeps the item in the sale.
    try {
        giveBack(it->reservedIn, it->productCode, it->quantity);
    } catch (const data::DbError&) {
        // Only server stock on an offline client gets the message that the item stays; other
        // errors are rethrown as they are.
        if (it->reservedIn == Role::Server && m_db.clientOffline())
            throw unreachable();
        throw;
    }
    work.commit();
}

// Takes every VENDASTMP row of any sale and checks that each sale may be cancelled before removing
// any row. It then removes the rows one by one, frees pre-sales when online, and drops the receipt
// file and number.
void SaleInProgress::cancel()
{
    QList<qint64> rows;
    QList<qint32> sales;
    {
        data::Statement st(m_db.local().readTransaction(),
                           QStringLiteral("select NRCAD, NRVENDA from VENDASTMP order by NRCAD"));
        st.execute();
        while (st.next()) {
            rows.append(st.value(0).toLongLong());
            if (!sales.contains(st.value(1).toInt()))
                sales.append(st.value(1).toInt());
        }
    }
    // Every sale it would empty, before any item goes.
    for (qint32 sale : sales)
        requireChangeable(sale, SaleChange::Cancel);
    for (qint64 row : rows)
        removeRow(row);
    // A pre-sale the sale was loaded from is free again (or at the next
    // settling, when the server does not answer now).
    if (!m_db.clientOffline()) {
        try {
            releasePreSales();
        } catch (const data::DbError&) {
            // Freeing pre-sales is left to the next settle.
            m_unsettled = true;
        }
    }
    QFile::remove(m_root.nrVendaIni());
    m_number = 0;
    m_shift = 0;
}

// Ends the sale without touching its rows and marks it finished.
void SaleInProgress::finish()
{
    QFile::remove(m_root.nrVendaIni());
    m_number = 0;
    m_shift = 0;
    m_finished = true;
}

void SaleInProgress::requireChangeable(SaleChange change) { requireChangeable(m_number, change); }

// Sales not sent or not recorded may change. When the current sale turns out recorded it is
// finished here, then every state other than those two throws the refusal.
void SaleInProgress::requireChangeable(qint32 sale, SaleChange change)
{
    const SentSale state = checkSentSale(m_db, sale);
    if (state == SentSale::NotSent || state == SentSale::NotRecorded)
        return;
    if (state == SentSale::Recorded && sale == m_number)
        finish();
    throw sentSaleRefusal(state, sale, change);
}

QList<SaleItem> SaleInProgress::items()
{
    QList<SaleItem> list;
    // The current sale's rows in NRCAD order; RESERVA_ESTQ comes at column 14 for itemAt.
    data::Statement st(m_db.local().readTransaction(),
                       QStringLiteral("select ") + SaleItemColumns +
                           QStringLiteral(", RESERVA_ESTQ from VENDASTMP where NRVENDA = ? "
                                          "order by NRCAD"));
    st.bind(0, m_number);
    st.execute();
    while (st.next())
        list.append(itemAt(st));
    return list;
}

std::optional<SaleItem> SaleInProgress::item(qint64 row)
{
    data::Statement st(m_db.local().readTransaction(),
                       QStringLiteral("select ") + SaleItemColumns +
                           QStringLiteral(", RESERVA_ESTQ from VENDASTMP where NRCAD = ?"));
    st.bind(0, row);
    st.execute();
    if (!st.next())
        return std::nullopt;
    return itemAt(st);
}

SaleItem SaleInProgress::itemAt(const data::Statement& st) const
{
    SaleItem i = saleItemAt(st);
    // Rows written before the place was recorded were reserved where
    // products are read now.
    const QString place = st.value(14).toString().trimmed();
    // Example: "L" gives Local, "S" gives Server, and an empty value gives productsRole() as it is
    // now.
    i.reservedIn = place == QLatin1String("L")   ? Role::Local
                   : place == QLatin1String("S") ? Role::Server
                                                 : m_db.productsRole();
    return i;
}

Quantity SaleInProgress::quantityInSale(int productCode)
{
    const QVariant v = m_db.local().queryValue(
        QStringLiteral("select sum(QTD) from VENDASTMP where NRVENDA = ? and CODPROD = ?"), {m_number, productCode});
    // A sum with no valid value gives zero.
    return v.isValid() ? v.value<Quantity>() : Quantity();
}

Money SaleInProgress::sum(const char* column)
{
    // The column name is put into the SQL text as given; total() and subtotal() pass fixed names.
    const QVariant v = m_db.local().queryValue(
        QStringLiteral("select sum(%1) from VENDASTMP where NRVENDA = ?").arg(QLatin1String(column)), {m_number});
    return v.isValid() ? v.value<Money>() : Money();
}

Money SaleInProgress::total() { return sum("VLTOTALCOBRADO"); }
Money SaleInProgress::subtotal() { return sum("VLSUBTOTAL"); }

// Each receipt field falls back when the ini file lacks it: the number, the current time, an empty
// customer.
QString SaleInProgress::receiptNumber() const
{
    const platform::IniFile ini(m_root.nrVendaIni());
    return ini.readString(SaleSection, QStringLiteral("NRVENDA"), QString::number(m_number));
}

QString SaleInProgress::receiptStart() const
{
    const platform::IniFile ini(m_root.nrVendaIni());
    return ini.readString(SaleSection, QStringLiteral("DATA"), core::ptbr::dateTime(m_clock()));
}

QString SaleInProgress::receiptCustomer() const
{
    const platform::IniFile ini(m_root.nrVendaIni());
    return ini.readString(SaleSection, QStringLiteral("CLIENTE"), QString());
}

// Decodes the label against the products database and the sale's price table.
QString SaleInProgress::scaleEntry(const ScaleLayout& layout, const QString& label)
{
    return scaleLabelEntry(m_db.products(), m_priceTable, layout, label);
}

} // namespace pos
