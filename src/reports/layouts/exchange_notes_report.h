#pragma once

#include "reports/report.h"

namespace reports::layouts {

// The payment block of an exchange's new sale paid on credit or by card.
struct ExchangePaymentBlock {
    QString kind; // "À Prazo" or "Cartão"
    int instalments = 0;
    QString instalmentValue; // "#,0.00;-#,0.00"
    QString cardBrand;       // card only
    QString cardNumber;
};

// pprCFA4_2_TROCA: the A4 note of an exchange's new sale paid on credit or
// by card: "DATA:", "Nº DA VENDA:", "CLIENTE:" (code - name), "VENDEDOR:",
// the items with their discount and surcharge, the sums, the payment block
// and the observations (one line each). Letter landscape.
Report exchangeSaleNoteReport(const QString& customer, const ExchangePaymentBlock& payment, const QStringList& notes);

// pprCFA4_COMPR_DEV: "COMPROVANTE DE DEVOLUÇÃO DE MERCADORIA" over an
// exchange's DEVOLUCOES rows: "DATA:", "Nº DA VENDA ORIGINAL:", "TROCA Nº:",
// "VENDEDOR:", the items given back and their sums. Letter landscape.
Report returnNoteReport();

} // namespace reports::layouts
