#pragma once

#include "reports/laid_out_document.h"

namespace data {
class Connection;
}

namespace pos {

// Where a finished sale was recorded: the server's database (main database
// or, on a client, the server's) or this terminal's own (an offline client).
enum class SaleNoteSource { Server, Terminal };

// The A4 sale note (receipt model 1) of finished sale `saleNumber`: its
// VENDAS rows and the EMPRESA row of the database it was recorded in.
// Refuses a sale without rows there.
reports::LaidOutDocument saleNoteDocument(data::Connection& connection, SaleNoteSource source, qint32 saleNumber);

} // namespace pos
