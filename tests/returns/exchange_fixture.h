/*
 * A test shop that extends RecordingShop with an exchange desk. It can build an exchange from
 * "quantity*barcode" entries and can read back every server table an exchange writes. The desk
 * shares the shop's databases, session and cash, takes its rights from ScriptedRights, and asks a
 * lambda for the time. A test can therefore change the exchange moment by assigning exchangedAt
 * before acting. The free helpers build cash, credit or card payments for an exchange.
 */
#pragma once

#include "pos/recording_fixture.h"

#include "platform/testing/scripted_rights.h"
#include "returns/exchange_recording.h"

// A shop that records sales and exchanges their items; the exchange happens
// a day after the sale, at 16:20:05.
struct ExchangeShop : RecordingShop {
    explicit ExchangeShop(platform::InstallationMode mode = platform::InstallationMode::Server) : RecordingShop(mode) {}

    // A started exchange of `saleNumber` giving back "quantity*barcode"
    // items and taking "quantity*barcode" products at table I.
    returns::Exchange exchange(qint32 saleNumber, const QStringList& back, const QStringList& taken)
    {
        // findSale's result is dereferenced without a check, so saleNumber must be a sale the shop
        // has already recorded.
        returns::Exchange x = desk.start();
        x.chooseSale(*desk.findSale(saleNumber));
        for (const QString& e : back) {
            // Each entry must contain '*'. For example, "2*789" gives quantity text "2" in p[0]
            // and barcode "789" in p[1].
            const QStringList p = e.split(QLatin1Char('*'));
            x.addReturned(x.itemWithBarcode(p[1]), qty(p[0].toUtf8().constData()));
        }
        for (const QString& e : taken) {
            const QStringList p = e.split(QLatin1Char('*'));
            const pos::SaleProduct product = *desk.findProduct(p[1]);
            // The taken product is always priced from table I. findProduct is dereferenced, so the
            // barcode must exist.
            x.addTaken(product, product.price(pos::PriceTable::I), qty(p[0].toUtf8().constData()), {});
        }
        return x;
    }

    QStringList products()
    {
        return table(server, QStringLiteral("select CODPROD, QTDESTATU, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, "
                                            "SOMADESCAPLIC from PRODUTO order by CODPROD"));
    }
    // Everything an exchange writes, in the server's database.
    QStringList state()
    {
        // The tables are concatenated in a fixed order, products first, so comparing two snapshots
        // shows any row an exchange added or changed in any of them.
        return products() +
               table(server,
                     QStringLiteral("select NRVENDA, CODPROD, QTD, coalesce(TROCADO, 0), VLTOTALCOBRADO, TPPGTO, "
                                    "VLPGDIN, VLPGCREDIARIO, VLPGCARTAO from VENDAS order by NRCAD")) +
               table(server, QStringLiteral("select TPLANC, VLLANC, NRDOC, OBS from CAIXA order by CODLANC")) +
               table(server,
                     QStringLiteral("select NRPARC, VLCOBRADO, PCTDESC, DESCRCAR, NRDOC from CAR order by CODCAR")) +
               table(server, QStringLiteral("select CODCLI, CREDUS, CREDREST from CLIENTE order by CODCLI")) +
               table(server, QStringLiteral("select NRTROCA, NRVENDA, CODPROD, QTD, VLTOTALCOBRADO from DEVOLUCOES "
                                            "order by NRCAD")) +
               table(server, QStringLiteral("select NRTROCA, NRVENDA_ORIG, NRVENDA_TROCA, CODPROD_TROCA, QTD_TROCA, "
                                            "VLTOTALCOBRADO_TROCA from TROCA order by NRCAD"));
    }

    platform::testing::ScriptedRights rights;
    // Members are initialised in declaration order, so rights and exchangedAt already exist when
    // desk is built from them. The lambda captures this, so the desk reads the current value of
    // exchangedAt on each call.
    QDateTime exchangedAt{QDate(2026, 3, 11), QTime(16, 20, 5)};
    returns::ExchangeDesk desk{databases, session, rights, cash, [this] { return exchangedAt; }};
};

inline returns::ExchangePayment paidInCash(const char* tendered)
{
    // A cash payment sets only the tendered amount. Every other field is left empty.
    return {.kind = returns::ExchangePaymentKind::Cash,
            .tendered = money(tendered),
            .customer = {},
            .plan = std::nullopt,
            .cardOperator = std::nullopt,
            .cardNumber = {},
            .operation = {}};
}

// On credit for MARIA, or by VISA card without a customer, in `count`
// instalments every 30 days from 10/04/2026.
inline returns::ExchangePayment inInstalments(returns::ExchangePaymentKind kind, const char* amount, int count)
{
    returns::ExchangePayment p{.kind = kind,
                               .tendered = {},
                               .customer = {},
                               .plan = plan(amount, count),
                               .cardOperator = std::nullopt,
                               .cardNumber = {},
                               .operation = {}};
    // Credit goes to customer 1. Any other kind is treated as a card payment and gets the
    // credit-type operator, card number and operation code.
    if (kind == returns::ExchangePaymentKind::Credit)
        p.customer = {1, QStringLiteral("MARIA SILVA")};
    else {
        p.cardOperator = cardOperator(pos::CardType::Credit);
        p.cardNumber = QStringLiteral("4111");
        p.operation = QStringLiteral("OP77");
    }
    return p;
}
