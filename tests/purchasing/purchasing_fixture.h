/*
 * Extends the recording tests' shop with OLEO and CAFE and with purchase-order and order-receipt
 * services. Both services share the shop's server, session and cash status and one AllowAllRights
 * grant. A test builds an order with orderOf, or with create and addItem, and records deliveries
 * against its items in order with deliver. It then compares state before and after a receipt to
 * see every row and stock figure the receipt changed.
 */
#pragma once

#include "pos/recording_fixture.h"

#include "purchasing/order_receipt.h"
#include "purchasing/purchase_orders.h"

// The shop of the recording tests (shift 41 open, ARROZ 5 at cost 6,00,
// FEIJAO 6 at 5,00, MILHO 7 at 2,00, 100 of each in stock) with OLEO 8 at
// 4,00 and CAFE 9 at 3,00, and the supplier 3 "DISTRIBUIDORA SUL".
struct PurchasingShop : RecordingShop {
    // Declared before orders and receipt because members are built in declaration order, and both
    // services are handed this one.
    platform::AllowAllRights rights;
    // The lambda returns the fixture's now on every call, so a test that moves now also moves the
    // time these services see.
    purchasing::PurchaseOrders orders{server, session, rights, cash, [this] { return now; }};
    purchasing::OrderReceipt receipt{server, session, rights, cash, [this] { return now; }};

    PurchasingShop()
    {
        addProduct({.code = 8,
                    .name = QStringLiteral("OLEO"),
                    .barcode = QStringLiteral("792"),
                    .price = "7,00",
                    .stock = "10",
                    .cost = "4,00"});
        addProduct({.code = 9,
                    .name = QStringLiteral("CAFE"),
                    .barcode = QStringLiteral("793"),
                    .price = "5,00",
                    .stock = "0",
                    .cost = "3,00"});
    }

    // Static, so an input can be built without a shop; the dates and supplier are fixed and only
    // the payment form varies.
    static purchasing::PurchaseOrderInput supplier3(const QString& payment = QStringLiteral("Dinheiro"))
    {
        return {.orderDate = QDate(2026, 3, 9),
                .expectedDelivery = QDate(2026, 3, 20),
                .supplier = 3,
                .supplierName = QStringLiteral("DISTRIBUIDORA SUL"),
                .paymentForm = payment};
    }

    qint64 addItem(qint64 order, int product, const char* quantity)
    {
        // The quantity must be a text parseQuantity accepts, such as "2,5", because its optional
        // result is dereferenced directly; the key is left empty.
        purchasing::NewOrderItem item{.order = order,
                                      .product = product,
                                      .quantity = *core::ptbr::parseQuantity(QString::fromLatin1(quantity)),
                                      .key = {}};
        return orders.addItem(item);
    }

    // An open order of "product*quantity" items; its code.
    qint64 orderOf(const QStringList& items)
    {
        const qint64 code = orders.create(supplier3());
        for (const QString& i : items) {
            // "8*3" splits into product 8 and quantity 3, so every entry must hold the asterisk.
            const QStringList parts = i.split(QLatin1Char('*'));
            addItem(code, parts[0].toInt(), parts[1].toLatin1().constData());
        }
        return code;
    }

    // Records "quantity" or "quantity/discount %" as delivered on each item in turn.
    void deliver(qint64 order, const QStringList& deliveries)
    {
        // Deliveries pair with items by position in the list items() returns, so there must be no
        // more deliveries than items. "4/10" records 4 with money("10") as the discount, and "4"
        // records 4 with a default Money.
        const QList<purchasing::OrderItem> items = orders.items(order);
        for (qsizetype n = 0; n < deliveries.size(); ++n) {
            const QStringList parts = deliveries[n].split(QLatin1Char('/'));
            receipt.recordDelivery(items[n].key, *core::ptbr::parseQuantity(parts[0]),
                                   parts.size() > 1 ? money(parts[1].toLatin1().constData()) : core::Money());
        }
    }

    QStringList stockOf(const QList<int>& products)
    {
        QStringList s;
        for (int p : products)
            s << core::ptbr::quantity(stock(server, p));
        return s;
    }
    QStringList orderRow(qint64 code)
    {
        return table(server,
                     QStringLiteral("select SIT_PED, VL_TOT_PED, VL_TOT_QTD_FORN, DT_ENTREGA, TP_DOC, NR_DOC, "
                                    "FORMA_PGTO from PEDCOMPRAS where COD_PED = ?"),
                     {code});
    }
    QStringList cashEntries()
    {
        return table(server, QStringLiteral("select TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, DTCAD, HRCAD, USUARIO, "
                                            "NRAFCAIXA, NM_CADCAIXAS from CAIXA order by CODLANC"));
    }
    // Everything a receipt writes.
    QStringList state(qint64 order)
    {
        // Joins the order row, the stock of products 5 to 9, the cash entries and every item's
        // delivered quantity and value into one list, so one comparison covers them all.
        return orderRow(order) + stockOf({5, 6, 7, 8, 9}) + cashEntries() +
               table(server, QStringLiteral("select NRCAD, QTDFORN, VLQTDFORN from LISTAPEDCOMPRAS order by NRCAD"));
    }
};
