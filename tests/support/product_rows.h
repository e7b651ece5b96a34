/*
 * Writes product rows straight into PRODUTO for tests: a ProductRow names the values a test cares
 * about, and insertProduct parses its pt-BR texts into money and quantity values and binds them to
 * a single insert on the given connection.
 */
#pragma once

#include "core/ptbr.h"
#include "data/connection.h"

#include <QDateTime>

// A product row written straight into PRODUTO, with the columns searches and
// product lists read; every other required value is zero.
struct ProductRow {
    int code;
    QString name;
    QString barcode;
    const char* price = "1,00"; // VLVENDA, pt-BR
    const char* stock = "0";    // QTDESTATU
    QDateTime created = QDateTime(QDate(2024, 1, 1), QTime(9, 0));
    const char* cost = "0,50"; // VLTC
    const char* unit = "UN";   // UNIDMED
};

inline void insertProduct(data::Connection& connection, const ProductRow& p)
{
    const auto money = [](const char* text) {
        return QVariant::fromValue(*core::ptbr::parseMoney(QString::fromUtf8(text)));
    };
    const QVariant price = money(p.price);
    const QVariant cost = money(p.cost);
    // The profit column VLPU is price minus cost, so the defaults 1,00 and 0,50 give 0,50; the
    // cost fills both VLCOMPRA and VLTC.
    const QVariant profit = QVariant::fromValue(price.value<core::Money>() - cost.value<core::Money>());
    // An empty barcode is stored as null rather than as an empty string.
    connection.execute(
        QStringLiteral(
            "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, QTDESTMIN, VLCOMPRA, VLTC, "
            "VLVENDA, PCTLPU, VLPU, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, "
            "SOMAACRESAPLIC, VLDESC, PCTDESC) "
            "values (?, ?, ?, ?, ?, 1, ?, ?, ?, 50, ?, ?, 'adm', 0, 0, 0, 0, 0, 0, 0)"),
        {p.code, p.barcode.isEmpty() ? QVariant() : QVariant(p.barcode), p.name, QString::fromUtf8(p.unit),
         QVariant::fromValue(*core::ptbr::parseQuantity(QString::fromUtf8(p.stock))), cost, cost, price, profit,
         p.created});
}
