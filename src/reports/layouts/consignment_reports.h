#pragma once

#include "reports/report.h"

namespace reports::layouts {

// The items of one consignment (ITENSCONSIG rows) under its head, which the
// caller supplies as parameters named after the CONSIG columns (CODCAD,
// CODCLI, NMCLI, ENDERECO, NUMERO, CEP, COMPL, BAIRRO, TEL, CEL, DTCAD,
// USUARIO, VENCIMENTO, TPCONSIG, USUARIODABAIXA, DTBAIXA). A4 landscape.

// pprConsignacao, "CONSIGNAÇÃO DE PRODUTO": what was consigned, "TOTAL
// GERAL:" and the signature lines.
Report consignmentReport();

// pprBxConsig, "FINALIZAÇÃO DE CONSIGNAÇÃO": what was consigned, sold and
// received, with their sums and the signature lines.
Report consignmentSettlementReport();

} // namespace reports::layouts
