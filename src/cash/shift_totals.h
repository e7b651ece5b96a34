#pragma once

#include "core/money.h"

#include <QStringList>
#include <QVariantList>

#include <functional>

namespace data {
class Connection;
}

namespace cash {

// What a shift moved, summed by the database (one aggregate query per
// source), selected by the shift number alone.
struct ShiftTotals {
    // Sale item rows not cancelled. Rows of any other payment kind (cheque,
    // combined kinds) enter none of the cash, credit and card figures; the
    // cash part of a combined sale is in the cash entries. The PIX figure is
    // the PIX part of every sale, alone or with cash.
    int saleRows = 0;
    core::Money cashSales;
    core::Money creditSales;
    core::Money cardSales;
    core::Money pixSales;
    core::Money totalSales() const { return cashSales + creditSales + cardSales + pixSales; }

    // Cash entries, the "SALDO INICIAL" entry left out of the entries.
    int entryRows = 0;
    core::Money entries;
    core::Money exits;
    core::Money receivedAccounts; // "Entrada" rows of account settlements ("Nº da Conta", or "RECEBIMENTO DE CONTA")
    core::Money paidAccounts;     // "Saída" rows of account settlements ("Nº da Conta", or "PAGAMENTO DE CONTA")

    // Receivables registered in the shift, cancelled ones left out.
    int receivableRows = 0;
    core::Money receivables;
    core::Money receivableSurcharges;
    core::Money receivableDiscounts;
    core::Money netReceivables() const { return receivables - receivableDiscounts + receivableSurcharges; }

    // Payables registered in the shift, whatever their status.
    int payableRows = 0;
    core::Money payables;
    core::Money payableSurcharges;
    core::Money payableDiscounts;
    core::Money netPayables() const { return payables - payableDiscounts + payableSurcharges; }

    // Cheques received in the shift: not yet settled, and deposited in the
    // cash register or an account; other situations count nowhere.
    int chequeRows = 0;
    core::Money pendingCheques;
    core::Money depositedCheques;
};

// Which source summing has just been done, with its row count, for a
// progress display.
enum class TotalsSource { Sales, CashEntries, Receivables, Payables, Cheques };

// Sums the movements of a shift, reading through the connection's current
// transaction (the unit of work's, when one is active). Throws data::DbError.
ShiftTotals readShiftTotals(data::Connection& server, qint64 shift,
                            const std::function<void(TotalsSource, int rows)>& progress = {});

// The totals a closing writes into the shift row, in the order of
// ShiftFigures::Columns.
struct ShiftFigures {
    static const QStringList Columns; // VL_FECH ... VL_TOT_VENDAS

    ShiftFigures() = default;
    ShiftFigures(core::Money openingBalance, const ShiftTotals& totals);

    core::Money closingBalance; // VL_FECH: opening balance + entries - exits
    core::Money cashFlow;       // VL_FATUR and VL_FAT_DIN: closing - opening balance
    core::Money grandTotal;     // VL_FAT_TOT: cash flow + net receivables
    ShiftTotals totals;

    QVariantList values() const;
};

} // namespace cash
