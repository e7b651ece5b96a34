#pragma once

// A small shop with a known month of sales, for the sales reports.
//
// Products: 1 ARROZ (total cost 15,00, never adjusted), 2 FEIJAO (adjusted
// twice: history 10 took its cost from 5,00 to 7,00, history 11 from 7,00 to
// 9,00, its cost now), 3 OLEO (sold, since removed from the registry).
// Groups: ARROZ and FEIJAO in "GRÃOS D'OURO", OLEO in "OLEOS".
//
// Shift 7, 10/05/2024:
//   sale 101, cash:  2 ARROZ at 20,00 less 1,00 (39,00); 1 FEIJAO at 10,00
//                    under history 10, plus 0,50 (10,50)
//   sale 102, card:  1 ARROZ at 20,00; 1 FEIJAO at 10,00 sold before its
//                    first adjustment; fee 0,90 + 0,60 on its two accounts
//                    (a third, cancelled, had 5,00)
//   sale 103:        1 ARROZ, cancelled
//   sale 104:        1500 OLEO at 8,00 (12.000,00)
//   sale 105:        3 ARROZ at 20,00, one of them given back in exchange
//   sale 106:        the exchange's new sale: 2 FEIJAO at 12,00 under
//                    history 11, less the 20,00 given back (4,00)
// Shift 8: sale 107 on 31/05/2024, 1 ARROZ at 20,00; sale 108 on 01/06/2024,
// 1 ARROZ at 20,00.
//
// Worked by hand, shift 7 (items of registered products):
//   sales  39 + 10,50 + 20 + 10 + 60 + 4                    = 143,50
//   profit 101: (20-15)x2-1 = 9; (10-7)+0,50 = 3,50
//          102: (20-15) = 5; (10-5) = 5; fee once: -1,50
//          105: (20-15)x3 = 15;  106: (12-9)x2-20 = -14     = 22,00
// May (shift 7 and sale 107): sales 163,50, profit 27,00.

#include "core/money.h"
#include "core/ptbr.h"
#include "core/quantity.h"
#include "data/connection.h"

#include <QDate>
#include <QTime>
#include <QVariant>

namespace sales_shop {

inline QVariant money(const char* text)
{
    return QVariant::fromValue(*core::ptbr::parseMoney(QString::fromUtf8(text)));
}

inline QVariant quantity(const char* text)
{
    return QVariant::fromValue(*core::ptbr::parseQuantity(QString::fromUtf8(text)));
}

const QString Grains = QStringLiteral("GRÃOS D'OURO");
const QString LongRiceName = QStringLiteral("ARROZ TIPO 1 LONGO FINO PACOTE 5KG");

struct Item {
    int sale;
    int product;
    const char* qty;
    const char* price;
    const char* discount = "0";
    const char* surcharge = "0";
    QVariant history = {};
    int shift = 7;
    QDate day = QDate(2024, 5, 10);
    const char* card = "0"; // the sale's card payment
    bool cancelled = false;
};

inline void insertProduct(data::Connection& c, int code, const QString& name, const char* barcode, const char* cost,
                          bool adjusted, const char* stock = "10", const char* minimum = "1", const char* sold = "0")
{
    c.execute(
        QStringLiteral("insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, QTDESTMIN, VLCOMPRA, "
                       "VLTC, VLVENDA, VLVENDA2, PCTLPU, VLPU, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, "
                       "VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC, TEMAJUSTE) values "
                       "(?, ?, ?, 'UN', ?, ?, ?, ?, 20, 22, 10, 5, ?, 'adm', ?, 100, 30, 2, 1, 0, 0, ?)"),
        {code, QString::fromLatin1(barcode), name, quantity(stock), quantity(minimum), money(cost), money(cost),
         QDateTime(QDate(2024, 1, 2), QTime(9, 0)), quantity(sold), adjusted ? QVariant(1) : QVariant()});
}

inline void insertHistory(data::Connection& c, int key, int product, const char* before, const char* after)
{
    c.execute(QStringLiteral("insert into HISTPROD (CODCAD, CODPROD, NMPROD, VLCOMP_ANT, VLCT_ANT, VLCOMP_NV, VLCT_NV, "
                             "VLV_TB1_NV, VLV_TB2_NV, VLV_TB3_NV, DTNV, HRNV, USUARIONV) values "
                             "(?, ?, 'FEIJAO', ?, ?, ?, ?, 10, 10, 10, ?, '08:00', 'adm')"),
              {key, product, money(before), money(before), money(after), money(after), QDate(2024, 4, key)});
}

inline void insertItem(data::Connection& c, int row, const Item& i)
{
    static const char* names[] = {"", "", "FEIJAO", "OLEO"};
    static const char* barcodes[] = {"", "7890000000011", "7890000000028", "7890000000035"};
    const core::Quantity qty = quantity(i.qty).value<core::Quantity>();
    const core::Money price = money(i.price).value<core::Money>();
    const core::Money subtotal = price * qty;
    const core::Money charged =
        subtotal - money(i.discount).value<core::Money>() + money(i.surcharge).value<core::Money>();
    const bool card = money(i.card).value<core::Money>() > core::Money();
    c.execute(
        QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODBARRAS, CODPROD, NMPROD, UNIDMED, NMGRUPO, QTD, "
                       "VLPROD, VLSUBTOTAL, VL_UNIT_DESC, VL_TOT_DESC, VL_TOT_ACRES, VLTOTALCOBRADO, TPPGTO, DTCAD, "
                       "HRCAD, USUARIO, NRAFCAIXA, VLPGDIN, VLPGCARTAO, CODHIST, CANCELADO, TROCADO) values "
                       "(?, ?, ?, ?, ?, 'UN', ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, '10:00', 'joao', ?, ?, ?, ?, ?, ?)"),
        {row,
         i.sale,
         QString::fromLatin1(barcodes[i.product]),
         i.product,
         i.product == 1 ? LongRiceName : QString::fromLatin1(names[i.product]),
         i.product == 3 ? QStringLiteral("OLEOS") : Grains,
         QVariant::fromValue(qty),
         QVariant::fromValue(price),
         QVariant::fromValue(subtotal),
         money(i.discount),
         money(i.surcharge),
         QVariant::fromValue(charged),
         card ? QStringLiteral("Cartão") : QStringLiteral("Dinheiro"),
         i.day,
         i.shift,
         card ? money("0") : QVariant::fromValue(charged),
         money(i.card),
         i.history,
         i.cancelled ? QVariant(1) : QVariant(),
         i.sale == 105 ? quantity("1") : QVariant()});
}

inline void insertCardAccount(data::Connection& c, int key, int sale, const char* fee, const char* situation)
{
    c.execute(
        QStringLiteral("insert into CAR (CODCAR, VLCAR, VLDESC, VLCOBRADO, DESCRCAR, TPDOC, NRDOC, SITCAR, DTVENC, "
                       "DTCAD, HRCAD, USUARIO, NRAFCAIXA) values (?, 15, ?, 15, 'VENDA NO CARTÃO', 'VENDA', ?, ?, "
                       "'2024-06-10', '2024-05-10', '10:00', 'joao', 7)"),
        {key, money(fee), QString::number(sale), QString::fromLatin1(situation)});
}

inline void fill(data::Connection& c)
{
    c.execute(
        QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, ENDERECO, NUMERO, BAIRRO, CNPJ, IE, TEL, DTCAD) values "
                       "(1, 'MERCADINHO BOA VISTA', 'RUA DAS FLORES', '120', 'CENTRO', '12.345.678/0001-95', "
                       "'123456', '1133334444', current_timestamp)"));
    for (const auto& [code, group] : {std::pair{1, Grains}, std::pair{2, QStringLiteral("OLEOS")}})
        c.execute(QStringLiteral(
                      "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (?, ?, current_timestamp, 'adm')"),
                  {code, group});
    insertProduct(c, 1, LongRiceName, "7890000000011", "15,00", false, "0", "1", "8");
    insertProduct(c, 2, QStringLiteral("FEIJAO"), "7890000000028", "9,00", true, "1", "1", "3");
    insertHistory(c, 10, 2, "5,00", "7,00");
    insertHistory(c, 11, 2, "7,00", "9,00");
    const Item items[] = {
        {101, 1, "2", "20,00", "1,00"},
        {101, 2, "1", "10,00", "0", "0,50", 10},
        {102, 1, "1", "20,00", "0", "0", {}, 7, QDate(2024, 5, 10), "30,00"},
        {102, 2, "1", "10,00", "0", "0", {}, 7, QDate(2024, 5, 10), "30,00"},
        {103, 1, "1", "20,00", "0", "0", {}, 7, QDate(2024, 5, 10), "0", true},
        {104, 3, "1500", "8,00"},
        {105, 1, "3", "20,00"},
        {106, 2, "2", "12,00", "20,00", "0", 11},
        {107, 1, "1", "20,00", "0", "0", {}, 8, QDate(2024, 5, 31)},
        {108, 1, "1", "20,00", "0", "0", {}, 8, QDate(2024, 6, 1)},
    };
    int row = 0;
    for (const Item& i : items)
        insertItem(c, ++row, i);
    insertCardAccount(c, 1, 102, "0,90", "ABERTA");
    insertCardAccount(c, 2, 102, "0,60", "FECHADA");
    insertCardAccount(c, 3, 102, "5,00", "CANCELADA");
}

} // namespace sales_shop
