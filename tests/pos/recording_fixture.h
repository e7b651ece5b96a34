/*
 * Extends the checkout fixture into a shop that can record sales, seeding both databases with the
 * open shift, customers and products. It adds builders for payment plans, card operators and
 * payments. Tests drive a sale with sell or recordSale, each recording through a new SaleRecording
 * on the same databases and clock, and read results back with table as pipe-joined text.
 * atOnceOnTwoTerminals runs one piece of work on two threads at once to see how concurrent
 * terminals collide.
 */
#pragma once

#include "checkout_fixture.h"

#include "platform/access_rights.h"
#include "pos/sale_recording.h"
#include "data/db_error.h"
#include "platform/operation_error.h"

#include <QStringList>

#include <atomic>
#include <thread>

// A checkout terminal with the shift 41 open in both databases, three
// products, two customers (MARIA with a limit of 500,00 and 100,00 used,
// JOSE without a limit) and the card operators VISA ("Crédito", 30 days),
// ELO ("Débito") and PIX CARD (no type), with a bank account.
struct RecordingShop : Checkout {
    explicit RecordingShop(platform::InstallationMode mode = platform::InstallationMode::Server,
                           const std::optional<data::ConnectionParams>& serverParams = std::nullopt)
        : Checkout(mode, serverParams)
    {
        // The shift, customers and products are seeded into both databases; the bank account goes
        // only to the server.
        for (data::Connection* c : {&server, &local}) {
            c->execute(QStringLiteral("insert into AFCAIXA_TMP (COD_AFCAIXA, NM_CAIXA) values (41, 'CAIXA 01')"));
            // Customer 1 has a limit of 500 with 100 used, leaving the 400 stored as remaining.
            c->execute(QStringLiteral(
                "insert into CLIENTE (CODCLI, NMCLI, LIMCRED, CREDUS, CREDREST, VL_PG_EM_COMPRAS, DTCAD, "
                "HRCAD, USUARIO) values (1, 'MARIA SILVA', 500, 100, 400, 0, '2026-01-01', '09:00', 'adm')"));
            // Customer 2 has a zero limit and null used and remaining credit.
            c->execute(
                QStringLiteral("insert into CLIENTE (CODCLI, NMCLI, LIMCRED, CREDUS, CREDREST, DTCAD, HRCAD, USUARIO) "
                               "values (2, 'JOSE COSTA', 0, null, null, '2026-01-01', '09:00', 'adm')"));
        }
        server.execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) "
                                      "values (1, 'BANCO CENTRAL', '1234-5', '0001', 0)"));
        addProduct({.code = 5,
                    .name = QStringLiteral("ARROZ"),
                    .barcode = QStringLiteral("789"),
                    .price = "10,00",
                    .stock = "100",
                    .cost = "6,00"});
        addProduct({.code = 6,
                    .name = QStringLiteral("FEIJAO"),
                    .barcode = QStringLiteral("790"),
                    .price = "8,60",
                    .stock = "100",
                    .cost = "5,00"});
        // The only product sold by the kilogram; all three start with a stock of 100.
        addProduct({.code = 7,
                    .name = QStringLiteral("MILHO"),
                    .barcode = QStringLiteral("791"),
                    .price = "3,50",
                    .stock = "100",
                    .cost = "2,00",
                    .unit = "KG"});
    }

    std::unique_ptr<pos::SaleRecording> newRecording()
    {
        // Like newSale, this builds a new object on every call, dated by the fixture's now.
        return std::make_unique<pos::SaleRecording>(databases, session, cash, [this] { return now; });
    }

    // Starts a sale and enters "quantity*barcode" items.
    void sell(const QStringList& entries)
    {
        sale->start();
        for (const QString& e : entries) {
            // "2*789" adds 2 of barcode 789, the first product; the quantity text goes to addItem
            // as written.
            const QStringList parts = e.split(QLatin1Char('*'));
            sale->addItem(parts[0], parts[1], pos::LookupKey::Barcode);
        }
    }

    // A sale of "quantity*barcode" items recorded with the payment; its number.
    qint32 recordSale(const QStringList& items, const pos::SalePayment& payment)
    {
        // A fresh sale replaces the current one, so each call records a sale of its own; its
        // number is read before recording.
        sale = newSale();
        sell(items);
        const pos::FinishedSale f = finished(payment);
        newRecording()->record(f);
        return f.number;
    }

    // Runs work on two terminals of this shop at the same moment, each with
    // its own server connection and its own view of the open shift 41;
    // returns what each said (empty when it went through), sorted.
    using TerminalWork = std::function<void(data::Connection&, cash::CashRegisterStatus&, platform::Rights&)>;
    QStringList atOnceOnTwoTerminals(const TerminalWork& work)
    {
        std::atomic<int> ready{0};
        QString outcome[2];
        const auto terminal = [&](int n) {
            data::Connection connection(data::Role::Server);
            connection.open(serverFile.params());
            // Each terminal has its own status object told that shift 41 is open, but both share
            // the fixture's session.
            cash::CashRegisterStatus status(connection, session);
            status.shiftOpened({.number = 41,
                                .cashRegister = QStringLiteral("CAIXA 01"),
                                .openingDate = {},
                                .openingTime = {},
                                .openedBy = {},
                                .openingBalance = {}});
            // Granting every right keeps permission checks from deciding the outcome.
            platform::AllowAllRights anyone;
            // Each thread counts itself once its connection is open, then spins until both have,
            // so the work starts as close together as the threads allow.
            ++ready;
            while (ready < 2) {
            }
            // Only these two error types become the terminal's answer; the entry stays empty when
            // the work returns normally.
            try {
                work(connection, status, anyone);
            } catch (const platform::OperationError& e) {
                outcome[n] = e.text();
            } catch (const data::DbError& e) {
                outcome[n] = e.text();
            }
        };
        std::thread a(terminal, 0);
        std::thread b(terminal, 1);
        a.join();
        b.join();
        // Sorting hides which thread finished first: one success and one refusal give an empty
        // string, then the message.
        QStringList outcomes{outcome[0], outcome[1]};
        outcomes.sort();
        return outcomes;
    }

    pos::FinishedSale finished(const pos::SalePayment& payment) const
    {
        // Recorded as a direct sale, without a pre-sale.
        return {.number = sale->number(), .shift = sale->shift(), .preSale = std::nullopt, .payment = payment};
    }

    // Rows of a query, each as "value|value|…": money with two decimals,
    // quantities with three, dates dd/MM/yyyy, times HH:mm:ss, NULL as "-".
    static QStringList table(data::Connection& c, const QString& sql, const QVariantList& params = {})
    {
        QStringList rows;
        data::Statement st(c.readTransaction(), sql);
        st.bindAll(params);
        st.execute();
        while (st.next()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i) {
                const QVariant v = st.value(i);
                // The null check comes first, so a null money or date cell still shows as "-".
                if (st.isNull(i))
                    cells << QStringLiteral("-");
                else if (v.userType() == qMetaTypeId<core::Money>())
                    cells << core::ptbr::money(v.value<core::Money>());
                else if (v.userType() == qMetaTypeId<core::Quantity>())
                    cells << core::ptbr::quantity(v.value<core::Quantity>());
                else if (v.userType() == QMetaType::QDate)
                    cells << core::ptbr::date(v.toDate());
                else if (v.userType() == QMetaType::QTime)
                    cells << core::ptbr::time(v.toTime());
                else
                    cells << v.toString().trimmed();
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

// The defaults give a plan at 30-day intervals with no surcharge; the amount and surcharge texts
// must parse as pt-BR money.
inline pos::PaymentPlan plan(const char* amount, int count, QDate firstDue = QDate(2026, 4, 10), int interval = 30,
                             const char* surcharge = "0")
{
    return pos::PaymentPlan::generate({.amount = money(amount),
                                       .surchargePercent = {},
                                       .surchargeValue = money(surcharge),
                                       .count = count,
                                       .firstDue = firstDue,
                                       .intervalDays = interval});
}

inline pos::CardOperator cardOperator(pos::CardType type)
{
    // Credit is operator 3 with a 3,5 fee and 30 days, and debit is operator 4 with a 1,5 fee and
    // no days. Any other type falls through to operator 5, with no fee and one day.
    switch (type) {
    case pos::CardType::Credit:
        return {.code = 3, .name = QStringLiteral("VISA"), .type = type, .fee = money("3,5"), .days = 30};
    case pos::CardType::Debit:
        return {.code = 4, .name = QStringLiteral("ELO"), .type = type, .fee = money("1,5"), .days = 0};
    case pos::CardType::Other:
        break;
    }
    return {.code = 5, .name = QStringLiteral("PIX CARD"), .type = type, .fee = {}, .days = 1};
}

inline pos::CardPayment cardPayment(pos::CardType type, const char* amount, int count)
{
    pos::CardPayment card{.cardOperator = cardOperator(type),
                          .cardNumber = QStringLiteral("4111"),
                          .authorisation = QStringLiteral("AUT99"),
                          .plan = plan(amount, count, QDate(2026, 4, 9)),
                          .account = std::nullopt};
    // Only the debit card is tied to bank account 1, the account the shop inserts on the server.
    if (type == pos::CardType::Debit)
        card.account =
            pos::BankAccount{1, QStringLiteral("BANCO CENTRAL"), QStringLiteral("1234-5"), QStringLiteral("0001")};
    return card;
}

// Kind 8: `cash` in cash (tendered as is) and `pix` by PIX to the bank account.
inline pos::SalePayment cashAndPix(const char* cash, const char* pix)
{
    // The total is the two amounts added: cashAndPix("20,00", "5,00") gives 25,00 with 20,00
    // tendered, and the PIX part goes to bank account 1.
    return {.kind = pos::PaymentKind::CashPix,
            .total = money(cash) + money(pix),
            .split = {.cash = money(cash), .credit = {}, .card = {}, .pix = money(pix)},
            .tendered = money(cash),
            .customer = {},
            .credit = std::nullopt,
            .card = std::nullopt,
            .pix =
                pos::PixPayment{{1, QStringLiteral("BANCO CENTRAL"), QStringLiteral("1234-5"), QStringLiteral("0001")},
                                QStringLiteral("000201")}};
}
