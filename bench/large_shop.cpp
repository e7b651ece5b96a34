/*
 * Fills a freshly migrated server database with a synthetic shop of a requested size, in a fixed
 * order: groups and one cash register, then products, their name trigrams, customers, shifts and
 * sale rows, and finally each table's sequence is moved up to its highest key. Every bulk step
 * goes through one prepared insert with periodic commitRetaining, and the elapsed time of each
 * step is passed to the caller's report callback under a label. Sale rows reuse largeShopBarcode
 * and the products' name format, so they match the products written earlier. fillShopAndTerminal
 * creates both a server and a local schema but fills only the server. serverParams and percentiles
 * are small helpers shared by the benchmark mains.
 */
#include "large_shop.h"

#include "core/ean13.h"
#include "core/money.h"
#include "core/quantity.h"
#include "data/database.h"
#include "data/database_setup.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace bench {

namespace {

// commitRetaining makes each batch of 20,000 rows durable while keeping the transaction, and the
// prepared statement bound to it, open.
constexpr int RowsPerCommit = 20000;

// The value is scaled by 2 decimals: 1234 cents is 12.34.
QVariant money(qint64 cents) { return QVariant::fromValue(core::Money::fromScaled(cents, 2)); }
// The value is scaled by 3 decimals: 100000 thousandths is 100.000, and 1000 is 1.000.
QVariant quantity(qint64 thousandths) { return QVariant::fromValue(core::Quantity::fromScaled(thousandths, 3)); }

// Runs `rows` executions of one prepared insert, committing every so often.
void fill(data::Database& db, const QString& sql, int rows, const std::function<QVariantList(int)>& valuesOf)
{
    data::Transaction tr(db);
    data::Statement st(tr, sql);
    for (int i = 1; i <= rows; ++i) {
        st.bindAll(valuesOf(i));
        st.execute();
        if (i % RowsPerCommit == 0)
            tr.commitRetaining();
    }
    tr.commit();
}

} // namespace

QString largeShopBarcode(int product)
{
    // The product number is zero-padded to 9 digits after "789". Product 42 gives 789000000042
    // before completion. The width is only a minimum, so numbers above 999,999,999 would make the
    // input longer.
    return core::ean13::complete(QStringLiteral("789%1").arg(product, 9, 10, QLatin1Char('0')));
}

void fillLargeShop(data::Database& db, const LargeShopSize& size,
                   const std::function<void(const QString&, qint64)>& report)
{
    QElapsedTimer timer;
    const QDateTime now = QDateTime::currentDateTime();
    const QString user = QStringLiteral("adm");

    // Each timer.restart() below returns the time since the previous step and starts the next one,
    // so every report covers its own step only.
    timer.start();
    {
        data::Transaction tr(db);
        for (int g = 1; g <= 50; ++g)
            tr.execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (?, ?, ?, ?)"),
                       {g, QStringLiteral("GRUPO %1").arg(g), now, user});
        tr.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, 'CAIXA 01')"));
        tr.commit();
    }
    report(QStringLiteral("grupos e caixa"), timer.restart());

    // The name index is written in one sorted pass after the products: the
    // trigger's row-by-row upkeep would take most of the fill.
    {
        data::Transaction tr(db);
        // The trigger and index are switched off in a committed transaction of their own, before
        // the product insert starts.
        tr.execute(QStringLiteral("alter trigger PRODUTO_TRIGRAMA_AIUD inactive"));
        tr.execute(QStringLiteral("alter index IDX_PRODUTO_TRIGRAMA_CODPROD inactive"));
        tr.commit();
    }
    fill(db,
         QStringLiteral(
             "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, QTDESTATU, VLCOMPRA, "
             "VLTC, VLVENDA, PCTLPU, VLPU, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, "
             "SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
             "values (?, ?, ?, 'UN', ?, ?, ?, ?, ?, ?, 50, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)"),
         size.products, [&](int i) {
             // Costs are in cents: i = 1 gives a cost of 137. Purchase price and VLTC equal the
             // cost, the sale price is cost × 3 / 2 in integer cents (205), and VLPU is half the
             // cost (68). Every product starts with a stock of 100.000.
             const qint64 cost = 100 + (i * 37) % 10000;
             const int group = 1 + i % 50;
             return QVariantList{i,
                                 largeShopBarcode(i),
                                 QStringLiteral("PRODUTO %1").arg(i, 6, 10, QLatin1Char('0')),
                                 group,
                                 QStringLiteral("GRUPO %1").arg(group),
                                 quantity(100000),
                                 money(cost),
                                 money(cost),
                                 money(cost * 3 / 2),
                                 money(cost / 2),
                                 now,
                                 user};
         });
    report(QStringLiteral("%1 produtos").arg(size.products), timer.restart());
    {
        data::Transaction tr(db);
        // The recursive query yields positions 1 to 68, and each position up to length - 2 gives
        // one 3-character substring. distinct drops trigrams repeated within one name. Example:
        // "PRODUTO 000001" has 14 characters, so 12 positions, and "000" occurs three times, which
        // leaves 10 rows.
        tr.execute(QStringLiteral(
            "insert into PRODUTO_TRIGRAMA (TRIGRAMA, CODPROD) "
            "select distinct substring(p.NMPROD from n.I for 3), p.CODPROD from PRODUTO p "
            "join (with recursive N (I) as (select 1 from RDB$DATABASE union all select I + 1 from N where I < 68) "
            "select I from N) n on n.I <= char_length(p.NMPROD) - 2"));
        tr.commit();
    }
    {
        data::Transaction tr(db);
        // The index is reactivated after the rows exist, so it is built in one pass. The trigger
        // comes back last, so later writes to PRODUTO go through it again.
        tr.execute(QStringLiteral("alter index IDX_PRODUTO_TRIGRAMA_CODPROD active"));
        tr.execute(QStringLiteral("alter trigger PRODUTO_TRIGRAMA_AIUD active"));
        tr.commit();
    }
    report(QStringLiteral("índice de nomes"), timer.restart());

    fill(db,
         QStringLiteral("insert into CLIENTE (CODCLI, NMCLI, CPF, LIMCRED, CREDUS, CREDREST, DTCAD, HRCAD, USUARIO) "
                        "values (?, ?, ?, ?, 0, ?, ?, ?, ?)"),
         size.customers, [&](int i) {
             // CPF is 10000000000 + i as an 11-digit string. The credit limit and remaining credit
             // are 500.00, and the credit used is 0.
             return QVariantList{i,
                                 QStringLiteral("CLIENTE %1").arg(i, 5, 10, QLatin1Char('0')),
                                 QStringLiteral("%1").arg(10000000000LL + i),
                                 money(50000),
                                 money(50000),
                                 now.date(),
                                 now.time(),
                                 user};
         });
    report(QStringLiteral("%1 clientes").arg(size.customers), timer.restart());

    // Shift i opens on firstDay + i, so shift 1 falls on the day after firstDay and the last shift
    // opens today.
    const QDate firstDay = now.date().addDays(-size.shifts);
    fill(db,
         QStringLiteral("insert into AFCAIXA (COD_AFCAIXA, DT_ABERT, HR_ABERT, VL_ABERT, LOGIN_ABERT, NM_CAIXA) "
                        "values (?, ?, ?, ?, ?, 'CAIXA 01')"),
         size.shifts, [&](int i) {
             return QVariantList{i, firstDay.addDays(i), QTime(8, 0), money(10000), user};
         });
    report(QStringLiteral("%1 turnos").arg(size.shifts), timer.restart());

    // Sales of three items on average, spread evenly over the shifts.
    const int rowsPerShift = std::max(1, size.saleRows / std::max(1, size.shifts));
    // rowsPerShift is at least 1. Example: 1,000 rows over 10 shifts gives 100 rows per shift.
    fill(db,
         QStringLiteral(
             "insert into VENDAS (NRCAD, NRVENDA, CODBARRAS, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, VLSUBTOTAL, "
             "VL_UNIT_DESC, VLTOTALCOBRADO, TPPGTO, DTCAD, HRCAD, USUARIO, NRAFCAIXA, VLPGDIN) "
             "values (?, ?, ?, ?, ?, 'UN', ?, ?, ?, 0, ?, 'Dinheiro', ?, ?, ?, ?, ?)"),
         size.saleRows, [&](int i) {
             // Multiplying by 7919 scatters the picks across the catalogue. The price depends only
             // on the product code, so repeated picks of one product share its price.
             const int product = 1 + (i * 7919) % size.products;
             // min clamps the leftover rows into the last shift when the rows do not divide
             // evenly. Example: 1,001 rows over 10 shifts gives 100 per shift, and i = 1001
             // computes 11, which is clamped to 10.
             const int shift = std::min(size.shifts, 1 + (i - 1) / rowsPerShift);
             const qint64 price = 150 + (product * 37) % 15000;
             // The sale number 1010000 + (i - 1) / 3 groups three rows per sale: i = 1 to 3 share
             // 1010000. Times start at 08:00 and advance one second per row, wrapping every 36,000
             // rows.
             return QVariantList{i,
                                 1010000 + (i - 1) / 3,
                                 largeShopBarcode(product),
                                 product,
                                 QStringLiteral("PRODUTO %1").arg(product, 6, 10, QLatin1Char('0')),
                                 quantity(1000),
                                 money(price),
                                 money(price),
                                 money(price),
                                 firstDay.addDays(shift),
                                 QTime(8, 0).addSecs(i % 36000),
                                 user,
                                 shift,
                                 money(price)};
         });
    report(QStringLiteral("%1 linhas de VENDAS").arg(size.saleRows), timer.restart());

    data::Transaction tr(db);
    // Example: 1,000 rows give a last sale number of 1010000 + 999 / 3 = 1010333, and the counter
    // is set to 1010000 + 1000 / 3, the same value.
    tr.execute(QStringLiteral("update NRVENDA set NRVENDA = ?"), {1010000 + size.saleRows / 3});
    for (const char* table : {"GRUPO", "PRODUTO", "CLIENTE", "AFCAIXA", "VENDAS", "CADCAIXAS"}) {
        const QString name = QString::fromLatin1(table);
        // The key's column name is read from the system tables, and the sequence is taken to carry
        // the table's own name.
        const QString key =
            tr.queryValue(
                  QStringLiteral(
                      "select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c join RDB$INDEX_SEGMENTS s "
                      "on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME where c.RDB$RELATION_NAME = ? and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                  {name})
                .toString();
        const qlonglong top =
            tr.queryValue(QStringLiteral("select coalesce(max(%1), 0) from %2").arg(key, name)).toLongLong();
        // alter sequence takes no parameters, so the value is formatted into the text and run
        // through execute statement. The gen_id(…, 0) check restarts a sequence only when it is
        // below the highest key, so no sequence is moved backwards.
        tr.execute(QStringLiteral("execute block as begin if (gen_id(%1, 0) < %2) then "
                                  "execute statement 'alter sequence %1 restart with %2'; end")
                       .arg(name)
                       .arg(top));
    }
    tr.commit();
    report(QStringLiteral("geradores"), timer.restart());
}

void fillShopAndTerminal(const data::ConnectionParams& server, const data::ConnectionParams& local,
                         const LargeShopSize& size, QTextStream& out)
{
    data::createMigratedDatabase(server, data::SchemaKind::Server);
    data::createMigratedDatabase(local, data::SchemaKind::Local);
    data::Database db;
    db.attach(server);
    fillLargeShop(db, size, [&out](const QString& step, qint64 ms) {
        out << QStringLiteral("  %1: %2 ms\n").arg(step, -28).arg(ms);
        out.flush();
    });
}

data::ConnectionParams serverParams(const QString& arg)
{
    // An absolute or existing path opens a file with an empty password. Anything else is used as a
    // connection string, with the password taken from BALCORA_BENCH_PASSWORD.
    if (QFileInfo(arg).isAbsolute() || QFileInfo::exists(arg))
        return {QFileInfo(arg).absoluteFilePath(), QStringLiteral("sysdba"), QString()};
    return {arg, QStringLiteral("sysdba"), qEnvironmentVariable("BALCORA_BENCH_PASSWORD")};
}

Percentiles percentiles(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    // The index is floor(q × n), clamped to the last element. Example: with 30 samples, p50 is
    // index 15 and p95 is index 28 of the sorted list.
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    return {at(0.50), at(0.95)};
}

} // namespace bench
