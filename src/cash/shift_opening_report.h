#pragma once

#include "cash/cash_register_state.h"
#include "reports/laid_out_document.h"
#include "reports/report_inputs.h"

namespace cash {

// The opening report (pprAbertCaixa) of a shift, laid out for preview and print.
reports::LaidOutDocument shiftOpeningDocument(const OpenShift& shift, const reports::ReportInputs& inputs);

} // namespace cash
