#pragma once

#include "reports/laid_out_document.h"
#include "returns/exchange_recording.h"

namespace data {
class Connection;
}

namespace returns {

// The A4 notes of a recorded exchange (receipt model 1), from the server's
// database: the new sale's note (pprCFA4_TROCA in cash, pprCFA4_2_TROCA on
// credit or by card, with its payment and when the instalments fall due)
// and the return note (pprCFA4_COMPR_DEV). Refuse an exchange not found.
reports::LaidOutDocument exchangeSaleNote(data::Connection& server, const Exchange& exchange,
                                          const ExchangePayment& payment);
reports::LaidOutDocument exchangeReturnNote(data::Connection& server, qint32 exchangeNumber);

} // namespace returns
