#pragma once

#include "core/money.h"
#include "pos/sale_item.h"
#include "pos/sale_payment.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTime>

#include <optional>

namespace data {
class Connection;
}

namespace pos {

// How the entries a sale books name it (TPDOC, TP_DOC) and what they are.
namespace sale_entries {
inline const QString Document = QStringLiteral("Nº da Venda");
inline const QString Credit = QStringLiteral("VENDA CREDIÁRIO");
inline const QString Card = QStringLiteral("VENDA CARTÃO");
inline const QString Debit = QStringLiteral("VENDA CARTÃO DÉBITO");
inline const QString Pix = QStringLiteral("VENDA PIX");
} // namespace sale_entries

// One receivable of a recorded sale.
struct RecordedInstalment {
    int number = 0; // NRPARC
    int count = 0;  // QTDPARC
    QDate due;
    core::Money value; // VLCOBRADO
};

// What the receipt printed at the sale's finishing showed beyond its items
// (the CUPOM_ columns of its rows).
struct RecordedReceipt {
    QString started;
    QString customer;
    bool saleDiscount = false;
    QStringList payments; // the payment lines, then the instalment screens'
};

// A sale as the sales database holds it once recorded: what "Encerrar",
// printing, the second copy and a retry that finds it recorded read back.
// The tendered cash is not kept, only the receipt lines that showed it.
struct RecordedSale {
    qint32 number = 0;
    qint64 shift = 0;
    // DTCAD and HRCAD of the chosen row (the first unless told).
    QDate date;
    QTime time;
    QString user;                    // USUARIO
    QString paymentText;             // TPPGTO as recorded
    std::optional<PaymentKind> kind; // from TPPGTO
    PaymentSplit split;              // cash, credit and PIX as on every VENDAS row, card the rest
    core::Money creditCard;          // VLPGCARTAO
    core::Money debitCard;           // VLPGCARTAODEB
    core::Money subtotal;            // sum of VLSUBTOTAL
    core::Money discount;            // sum of VL_TOT_DESC
    core::Money total;               // sum of VLTOTALCOBRADO
    QList<SaleItem> items;           // row = VENDAS.NRCAD
    // The customer of its first receivable; none without one. Cancelled
    // receivables are left out here and in the plans below.
    SaleCustomer customer;
    core::Money cashEntry;            // the CAIXA entry, when one was made
    QList<RecordedInstalment> credit; // "VENDA CREDIÁRIO" by NRPARC
    QList<RecordedInstalment> card;   // "VENDA CARTÃO" by NRPARC
    QString cardOperator;             // NMBANDCARTAO
    QString cardNumber;
    QString authorisation;
    bool debitBooked = false; // a "VENDA CARTÃO DÉBITO" bank entry exists
    bool pixBooked = false;   // a "VENDA PIX" bank entry exists
    // Recorded by a version that keeps the receipt with the sale.
    std::optional<RecordedReceipt> receipt;
};

// Reads sale `number` from the VENDAS of `connection` (its rows only) with its
// receivables, cash and bank entries. Date and time are those of row
// `chosenRow` (NRCAD) when it belongs to the sale, else of its first row.
// Nothing when the sale has no row.
std::optional<RecordedSale> readRecordedSale(data::Connection& connection, qint32 number, qint64 chosenRow = 0);

} // namespace pos
