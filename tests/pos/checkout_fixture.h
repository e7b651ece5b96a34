/*
 * Builds the fixture of one sale terminal: two scratch databases, a session logged in on a
 * register with an open shift, and a SaleInProgress wired to them. It also has helpers that read
 * stock, the terminal's in-progress rows and the server's reservation journal. Tests steer the
 * clock and the server's reachability through the now and online fields, which the lambdas read
 * when called.
 */
#pragma once

#include "cash/cash_register_status.h"
#include "core/ptbr.h"
#include "data/connection.h"
#include "data/statement.h"
#include "platform/install_root.h"
#include "platform/session.h"
#include "pos/sale_databases.h"
#include "pos/sale_in_progress.h"
#include "support/product_rows.h"
#include "support/scratch_database.h"

#include <QMap>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// One checkout terminal: the server's database and the terminal's own, its
// install root, an open shift on "CAIXA 01" (register 7) and machine 12.
// serverParams: another server database to use (one reached through a
// network), migrated and empty.
struct Checkout {
    // The body runs after every member is built in declaration order, so the connections, cash
    // status and SaleDatabases already exist when the databases are opened here.
    explicit Checkout(platform::InstallationMode mode = platform::InstallationMode::Server,
                      const std::optional<data::ConnectionParams>& serverParams = std::nullopt)
    {
        server.open(serverParams.value_or(serverFile.params()));
        local.open(localFile.params());
        session.setInstallationMode(mode);
        session.setLogin(QStringLiteral("caixa"));
        session.setCashRegisterName(QStringLiteral("CAIXA 01"));
        session.setMachineNumber(QStringLiteral("12"));
        // The same register row, number 7, goes into both databases.
        for (data::Connection* c : {&server, &local})
            c->execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (7, 'CAIXA 01')"));
        cash.shiftOpened({.number = 41,
                          .cashRegister = QStringLiteral("CAIXA 01"),
                          .openingDate = {},
                          .openingTime = {},
                          .openedBy = {},
                          .openingBalance = {}});
        // The sale is built last, once the shift is open and the session filled.
        sale = newSale();
    }

    // As the program opened again after it ended: nothing kept in memory.
    std::unique_ptr<pos::SaleInProgress> newSale()
    {
        // Each call builds a fresh SaleInProgress on the same databases, so whatever it restores
        // must come from the databases or the install root. Its clock returns the fixture's now.
        return std::make_unique<pos::SaleInProgress>(databases, session, cash, platform::InstallRoot(root.path()),
                                                     [this] { return now; });
    }

    void addProduct(const ProductRow& p)
    {
        // Products are inserted identically into the server and the terminal database.
        insertProduct(server, p);
        insertProduct(local, p);
    }

    core::Quantity stock(data::Connection& c, int code)
    {
        return c.queryValue(QStringLiteral("select QTDESTATU from PRODUTO where CODPROD = ?"), {code})
            .value<core::Quantity>();
    }
    int rows() { return local.queryValue(QStringLiteral("select count(*) from VENDASTMP")).toInt(); }
    core::Quantity inSale(int code)
    {
        const QVariant v = local.queryValue(QStringLiteral("select sum(QTD) from VENDASTMP where CODPROD = ?"), {code});
        // With no matching row the sum is null and the value invalid, which reads as a zero
        // quantity here.
        return v.isValid() ? v.value<core::Quantity>() : core::Quantity();
    }

    // The server's journal of this terminal's reservations and the items
    // that should match it, each as id -> quantity.
    QMap<qint64, qint64> journal()
    {
        // NRMAQ 12 is the machine number the constructor puts in the session.
        return quantities(server, QStringLiteral("select ID_RESERVA, QTD from RESERVAS_ESTQ where NRMAQ = 12"));
    }
    QMap<qint64, qint64> heldOnServer()
    {
        return quantities(local, QStringLiteral("select ID_RESERVA, QTD from VENDASTMP where RESERVA_ESTQ = 'S'"));
    }
    QMap<qint64, qint64> quantities(data::Connection& c, const QString& sql)
    {
        QMap<qint64, qint64> map;
        data::Statement st(c.readTransaction(), sql);
        st.execute();
        while (st.next())
            map.insert(st.value(0).toLongLong(), st.value(1).value<core::Quantity>().units());
        return map;
    }

    ScratchDatabase serverFile{ScratchDatabase::Schema::Server, QStringLiteral("server.fdb")};
    ScratchDatabase localFile{ScratchDatabase::Schema::Local, QStringLiteral("local.fdb")};
    data::Connection server{data::Role::Server};
    data::Connection local{data::Role::Local};
    platform::Session session;
    QTemporaryDir root;
    bool online = true;
    QDateTime now{QDate(2026, 3, 10), QTime(10, 30)};
    cash::CashRegisterStatus cash{server, session};
    // SaleDatabases sees online through this lambda, so setting the field changes what it sees
    // without rebuilding anything.
    pos::SaleDatabases databases{server, local, session, [this] { return online; }};
    std::unique_ptr<pos::SaleInProgress> sale;
};

// Both helpers dereference the parsed optional, so the text must be valid pt-BR, such as "1,5" or
// "24,90".
inline core::Quantity qty(const char* text) { return *core::ptbr::parseQuantity(QString::fromUtf8(text)); }
inline core::Money money(const char* text) { return *core::ptbr::parseMoney(QString::fromUtf8(text)); }
