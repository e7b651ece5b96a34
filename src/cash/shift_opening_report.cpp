/*
 * Builds the shift opening report. The open shift's register, number, opening date, time, balance
 * and login go into one in-memory row under the report's field names, and the opening layout is
 * laid out over that row.
 */
#include "cash/shift_opening_report.h"

#include "reports/layouts/shift_opening_report.h"
#include "reports/memory_rows.h"
#include "reports/report_layouter.h"

namespace cash {

reports::LaidOutDocument shiftOpeningDocument(const OpenShift& shift, const reports::ReportInputs& inputs)
{
    const reports::MemoryRows rows{{
        {QStringLiteral("NM_CAIXA"), shift.cashRegister},
        {QStringLiteral("COD_AFCAIXA"), shift.number},
        {QStringLiteral("DT_ABERT"), shift.openingDate},
        {QStringLiteral("HR_ABERT"), shift.openingTime},
        {QStringLiteral("VL_ABERT"), QVariant::fromValue(shift.openingBalance)},
        {QStringLiteral("LOGIN_ABERT"), shift.openedBy},
    }};
    return reports::layOutReport(reports::layouts::shiftOpeningReport(), rows, inputs);
}

} // namespace cash
