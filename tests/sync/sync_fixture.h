/*
 * Test helpers for the sync tests. SyncDatabases builds a terminal database and a server database,
 * opens a connection of the matching role on each, and seeds the server with open shift 41.
 * writeOfflineSale writes into the terminal the rows an offline sale leaves behind, all in one
 * transaction. insertCustomer and countRows prepare and check tables. money and qty turn pt-BR
 * text such as "21,90" into the core value types.
 */
#pragma once

#include "core/ptbr.h"
#include "data/connection.h"
#include "data/statement.h"
#include "support/product_rows.h"
#include "support/scratch_database.h"
#include "support/server_database_under_test.h"

#include <QDate>
#include <QTime>

// A client terminal's database beside the server's (on the test server when
// the run has one), each reached through a connection of its role. The
// server has shift 41 of "CAIXA 01" open.
struct SyncDatabases {
    // The connections can be opened here because the file members are declared first and so are
    // built before the constructor body runs. Only the server gets the shift row. The mirror tests
    // rely on this when they expect COD_AFCAIXA 41 to show up in the terminal after a copy.
    SyncDatabases()
    {
        server.open(serverFile.params());
        local.open(localFile.params());
        server.execute(
            QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA, DT_ABERT) values (41, 'CAIXA 01', ?)"),
            {QDate(2026, 3, 10)});
    }

    // The files are declared before the connections. Members are built in declaration order and
    // destroyed in reverse, so each database file exists before its connection opens and outlives
    // it.
    ServerDatabaseUnderTest serverFile;
    ScratchDatabase localFile{ScratchDatabase::Schema::Local, QStringLiteral("local.fdb")};
    data::Connection server{data::Role::Server};
    data::Connection local{data::Role::Local};
};

// The parse result is dereferenced without a check, so the text must be a valid pt-BR amount such
// as "5,00" or "0".
inline core::Money money(const char* text) { return *core::ptbr::parseMoney(QString::fromUtf8(text)); }
inline core::Quantity qty(const char* text) { return *core::ptbr::parseQuantity(QString::fromUtf8(text)); }

// One item of a sale written to the terminal's database while offline, with
// where its stock was reserved ('S' server, under reservation id; 'L' here).
struct OfflineItem {
    // A product code that must already exist where the sale is handed over.
    int product;
    // pt-BR quantity text, parsed with qty().
    const char* quantity;
    const char* charged; // VLTOTALCOBRADO
    // Default 'L', with a null reservation id, means stock reserved in the terminal's own
    // database.
    QVariant reservedIn = QStringLiteral("L");
    QVariant reservation = {};
    const char* discount = "0";
    const char* surcharge = "0";
};

// A sale finished offline as the finishing writes it into the terminal's
// database: its cash entry, its receivables (pointing at the cash entry),
// its debit card's bank entry, its items and what it added to its customer.
struct OfflineSale {
    qint32 number;
    QList<OfflineItem> items;
    // A cash part of "0" writes no CAIXA row, and the receivables then get a null CODLANCCAIXA.
    const char* cash = "0";       // cash part; 0: no cash entry
    int instalments = 0;          // credit receivables
    const char* instalment = "0"; // value of each
    // Zero means no customer: null CODCLI on the receivables and no VENDAS_CLIENTE row.
    int customer = 0;
    qint64 shift = 41;
    // Null means no LANCCB row. Each VENDAS row then still stores 4,50 as its debit card payment.
    const char* debit = nullptr; // debit card part, booked to account 1
};

// Wraps the value types so they can be bound as statement parameters.
inline QVariant v(core::Money m) { return QVariant::fromValue(m); }
inline QVariant v(core::Quantity q) { return QVariant::fromValue(q); }

// Fixed day, time and user "caixa". The machine number goes into NRMAQ on every item row.
inline void writeOfflineSale(data::Connection& local, const OfflineSale& sale, int machine = 12)
{
    const QDate day(2026, 3, 10);
    const QTime time(11, 0);
    const QString number = QString::number(sale.number);
    // The sum of the items' charged values. For items of 20,00 and 8,00 it is 28,00, stored as the
    // customer's VL_PG_EM_COMPRAS.
    core::Money total;
    for (const OfflineItem& item : sale.items)
        total = total + money(item.charged);
    local.write([&](data::Transaction& tr) {
        qint64 cashKey = 0;
        // The cash key is drawn from generator CAIXA before the insert, so each receivable can
        // point at it as "CX<key>".
        if (money(sale.cash) != core::Money()) {
            cashKey = tr.queryValue(QStringLiteral("select gen_id(CAIXA, 1) from RDB$DATABASE")).toLongLong();
            tr.execute(
                QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, HRCAD, "
                               "USUARIO, NRAFCAIXA, NM_CADCAIXAS) values (?, 'Entrada', ?, 'VENDA A VISTA', "
                               "'Nº da Venda', ?, ?, ?, 'caixa', ?, 'CAIXA 01')"),
                {cashKey, v(money(sale.cash)), number, day, time, sale.shift});
        }
        // One CAR row per instalment, with i running from 1 to instalments. Each row is due i
        // months after the day and carries the instalment value as its value, charged amount and
        // balance due.
        for (int i = 1; i <= sale.instalments; ++i)
            tr.execute(
                QStringLiteral("insert into CAR (CODCAR, PARCELADO, NRPARC, QTDPARC, VLCAR, VLCOBRADO, SLDDEV, "
                               "DESCRCAR, TPDOC, NRDOC, CODCLI, SITCAR, CODLANCCAIXA, DTVENC, DTCAD, HRCAD, "
                               "USUARIO, NRAFCAIXA, NROPERACARTAO) values (gen_id(CAR, 1), 'SIM', ?, ?, ?, ?, ?, "
                               "'VENDA CREDIÁRIO', 'Nº da Venda', ?, ?, 'ABERTA', ?, ?, ?, ?, 'caixa', ?, 'OP-77')"),
                {i, sale.instalments, v(money(sale.instalment)), v(money(sale.instalment)), v(money(sale.instalment)),
                 number, sale.customer ? QVariant(sale.customer) : QVariant(),
                 cashKey ? QVariant(QStringLiteral("CX%1").arg(cashKey)) : QVariant(), day.addMonths(i), day, time,
                 sale.shift});
        // One VENDAS row per item, all under the same NRVENDA. VLPGDIN repeats the sale's whole
        // cash part on every item rather than splitting it.
        for (const OfflineItem& item : sale.items)
            tr.execute(
                QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                               "VLSUBTOTAL, VL_UNIT_DESC, VL_TOT_DESC, VL_TOT_ACRES, VLTOTALCOBRADO, TPPGTO, DTCAD, "
                               "HRCAD, USUARIO, NRAFCAIXA, VLPGDIN, VLPGCARTAODEB, CODHIST, RESERVA_ESTQ, "
                               "ID_RESERVA, NRMAQ) values (gen_id(VENDAS, 1), ?, ?, 'ITEM', 'UN', ?, ?, ?, 0, ?, "
                               "?, ?, 'À VISTA', ?, ?, 'caixa', ?, ?, ?, 9, ?, ?, ?)"),
                {sale.number, item.product, v(qty(item.quantity)), v(money(item.charged)), v(money(item.charged)),
                 v(money(item.discount)), v(money(item.surcharge)), v(money(item.charged)), day, time, sale.shift,
                 v(money(sale.cash)), sale.debit ? v(money(sale.debit)) : v(money("4,50")), item.reservedIn,
                 item.reservation, machine});
        // The bank entry is booked to account 1 with fixed bank details and authorisation text.
        if (sale.debit)
            tr.execute(QStringLiteral("insert into LANCCB (ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, OBS, "
                                      "DTCAD, HRCAD, USUARIO, NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA) values "
                                      "(gen_id(LANCCB, 1), 'Entrada', ?, 'VENDA CARTÃO DÉBITO', 'Nº da Venda', ?, "
                                      "'AUT-5', ?, ?, 'caixa', ?, 1, 'BANCO CENTRAL', '1234-5', '0001')"),
                       {v(money(sale.debit)), number, day, time, sale.shift});
        // CREDUS is the instalment value times the count. One instalment of 20,00 gives 20,00.
        if (sale.customer)
            tr.execute(QStringLiteral("insert into VENDAS_CLIENTE (NRCAD, NRVENDA, CODCLI, CREDUS, VL_PG_EM_COMPRAS) "
                                      "values (gen_id(VENDAS_CLIENTE, 1), ?, ?, ?, ?)"),
                       {sale.number, sale.customer,
                        v(money(sale.instalment) * static_cast<std::int64_t>(sale.instalments)), v(total)});
    });
}

// CREDREST is stored as limit minus used. For 500,00 and 120,00 it is 380,00, the value the mirror
// test reads back for ANA.
inline void insertCustomer(data::Connection& c, int code, const char* name, const char* limit, const char* used,
                           const char* bought = "0")
{
    c.execute(QStringLiteral("insert into CLIENTE (CODCLI, NMCLI, LIMCRED, CREDUS, CREDREST, VL_PG_EM_COMPRAS, DTCAD, "
                             "HRCAD, USUARIO) values (?, ?, ?, ?, ?, ?, '2026-01-01', '09:00', 'adm')"),
              {code, QString::fromUtf8(name), v(money(limit)), v(money(used)), v(money(limit) - money(used)),
               v(money(bought))});
}

// The table name is concatenated into the SQL, so it must be a plain table name.
inline int countRows(data::Connection& c, const QString& table)
{
    return c.queryValue(QStringLiteral("select count(*) from ") + table).toInt();
}
