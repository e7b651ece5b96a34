/*
 * Fills a database with finished sales for the reprint tests: a company row for the receipt
 * header, VENDAS rows built from pt-BR text, and receivables in CAR. insertFinishedSales writes a
 * fixed set of four sales. insertSoldRow adds the CANCELADO column only for cancelled rows, so
 * such a row can only be written where that column exists.
 */
#pragma once

#include "core/ptbr.h"
#include "data/connection.h"

#include <QDateTime>

// The shop's company row as the receipt header reads it.
inline void insertReceiptCompany(data::Connection& c)
{
    // The registration timestamp is bound as a parameter; every other field is a literal.
    c.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, RZSOC, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, "
                             "CNPJ, IE, TEL, DTCAD) values (1, 'MERCADO BOM PRECO', 'BOM PRECO COMERCIO LTDA', "
                             "'RUA DAS FLORES', '120', 'CENTRO', 'CAMPINAS', 'SP', '13010-000', '11.222.333/0001-81', "
                             "'123456789110', '(11)3333-4444', ?)"),
              {QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
}

// One VENDAS row of a finished sale; amounts and quantities in pt-BR text.
struct SoldRow {
    // key is written both as NRCAD and as CODPROD.
    int key;
    int sale;
    const char* barcode;
    const char* name;
    const char* quantity;
    const char* price;
    const char* subtotal;
    // Goes to VL_TOT_DESC; the unit discount and the discount percent are always written as zero.
    const char* discount;
    const char* total;
    // Defaults to shift 41, the shift the checkout fixtures open.
    int shift = 41;
    QDate date = QDate(2026, 3, 10);
    QTime time = QTime(10, 42, 15);
    const char* cash = "0";
    const char* credit = "0";
    // A null pointer writes NULL, unlike "0", which writes a zero amount.
    const char* creditCard = nullptr; // null column
    const char* debitCard = "0";
    bool cancelled = false;
    const char* payment = "Dinheiro";
};

inline void insertSoldRow(data::Connection& c, const SoldRow& r)
{
    // Turns pt-BR money text into a Money value, or a null QVariant for a null pointer; the parse
    // result is dereferenced, so the text must parse.
    const auto money = [](const char* t) {
        return t ? QVariant::fromValue(*core::ptbr::parseMoney(QString::fromUtf8(t))) : QVariant();
    };
    // The terminal's VENDAS has no CANCELADO.
    QVariantList values{r.key,
                        r.sale,
                        QString::fromUtf8(r.barcode),
                        r.key,
                        QString::fromUtf8(r.name),
                        QVariant::fromValue(*core::ptbr::parseQuantity(QString::fromUtf8(r.quantity))),
                        money(r.price),
                        money(r.subtotal),
                        money(r.discount),
                        money(r.total),
                        QString::fromUtf8(r.payment),
                        r.date,
                        r.time,
                        r.shift,
                        money(r.cash),
                        money(r.credit),
                        money(r.creditCard),
                        money(r.debitCard)};
    // The value, the CANCELADO column and its placeholder are added together, so a normal row
    // binds 18 parameters and a cancelled one 19.
    if (r.cancelled)
        values << 1;
    // The unit is always 'UN' and the user always 'caixa'.
    c.execute(QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODBARRAS, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                             "VLSUBTOTAL, VL_UNIT_DESC, VL_TOT_DESC, PCTDESC, VLTOTALCOBRADO, TPPGTO, DTCAD, HRCAD, "
                             "USUARIO, NRAFCAIXA, VLPGDIN, VLPGCREDIARIO, VLPGCARTAO, VLPGCARTAODEB%1) "
                             "values (?, ?, ?, ?, ?, 'UN', ?, ?, ?, 0, ?, 0, ?, ?, ?, ?, 'caixa', ?, ?, ?, ?, ?%2)")
                  .arg(r.cancelled ? QStringLiteral(", CANCELADO") : QString(),
                       r.cancelled ? QStringLiteral(", ?") : QString()),
              values);
}

// A receivable a sale left (NRDOC = the sale number).
inline void insertReceivable(data::Connection& c, int key, int sale, int customer, const char* name, const char* state)
{
    // Every receivable is one instalment of 13.50 with fixed due and registration dates, user
    // 'caixa' and shift 41; NRDOC holds the sale number as text.
    c.execute(
        QStringLiteral("insert into CAR (CODCAR, NRPARC, QTDPARC, VLCAR, VLCOBRADO, DESCRCAR, TPDOC, NRDOC, CODCLI, "
                       "NMCLI, SITCAR, DTVENC, DTCAD, HRCAD, USUARIO, NRAFCAIXA) values (?, 1, 1, 13.50, 13.50, "
                       "'VENDA CREDIÁRIO', 'Nº da Venda', ?, ?, ?, ?, '2026-04-10', '2026-03-10', '11:05:00', "
                       "'caixa', 41)"),
        {key, QString::number(sale), customer, QString::fromUtf8(name), QString::fromUtf8(state)});
}

// The finished sales of the reprint: 127305 (two items, one with a discount,
// paid in cash and by debit card), 127306 (one item on credit, with a
// cancelled receivable before the customer's), 127290 (cancelled, same shift)
// and 127200 (the day before, another shift).
inline void insertFinishedSales(data::Connection& c)
{
    // Sale 127305 spans rows 1 and 3, each carrying the whole sale's payment: 30,00 cash plus
    // 30,60 debit is 60,60, the sum of 49,80 and 10,80.
    insertSoldRow(c, {.key = 1,
                      .sale = 127305,
                      .barcode = "7891000100103",
                      .name = "ARROZ TIPO 1 5KG",
                      .quantity = "2",
                      .price = "24,90",
                      .subtotal = "49,80",
                      .discount = "0",
                      .total = "49,80",
                      .cash = "30,00",
                      .debitCard = "30,60",
                      .payment = "Dinheiro, Cartão"});
    // Row 2 belongs to another sale and sits between the two rows of 127305, so a sale's rows are
    // not contiguous by key.
    insertSoldRow(c, {.key = 2,
                      .sale = 127306,
                      .barcode = "789123456789",
                      .name = "LEITE INTEGRAL",
                      .quantity = "3",
                      .price = "4,50",
                      .subtotal = "13,50",
                      .discount = "0",
                      .total = "13,50",
                      .time = QTime(11, 5, 0),
                      .credit = "13,50",
                      .payment = "À Prazo"});
    // 1,5 at 8,00 gives the 12,00 subtotal; less the 1,20 discount, 10,80 is charged.
    insertSoldRow(c, {.key = 3,
                      .sale = 127305,
                      .barcode = "78912345",
                      .name = "FEIJAO CARIOCA 1KG",
                      .quantity = "1,5",
                      .price = "8,00",
                      .subtotal = "12,00",
                      .discount = "1,20",
                      .total = "10,80",
                      .cash = "30,00",
                      .debitCard = "30,60",
                      .payment = "Dinheiro, Cartão"});
    // Cancelled, so this row needs a VENDAS with a CANCELADO column, which the terminal's database
    // lacks.
    insertSoldRow(c, {.key = 4,
                      .sale = 127290,
                      .barcode = "7891000100103",
                      .name = "ARROZ TIPO 1 5KG",
                      .quantity = "1",
                      .price = "24,90",
                      .subtotal = "24,90",
                      .discount = "0",
                      .total = "24,90",
                      .cash = "24,90",
                      .cancelled = true});
    // The only row on shift 40 and on the previous day.
    insertSoldRow(c, {.key = 5,
                      .sale = 127200,
                      .barcode = "789123456789",
                      .name = "LEITE INTEGRAL",
                      .quantity = "1",
                      .price = "4,50",
                      .subtotal = "4,50",
                      .discount = "0",
                      .total = "4,50",
                      .shift = 40,
                      .date = QDate(2026, 3, 9),
                      .cash = "4,50"});
    // The cancelled receivable has the lower key, so it comes before the customer's open one for
    // sale 127306.
    insertReceivable(c, 1, 127306, 9, "JOSE CANCELADO", "CANCELADA");
    insertReceivable(c, 2, 127306, 5, "MARIA DA SILVA", "ABERTA");
}
