/*
 * Turns an engine status vector into DbError. One pass collects each isc_arg_gds code and skips
 * counted strings by two slots and other arguments by one. fb_interpret then renders the message
 * lines, and isc_sqlcode gives the SQLCODE.
 */
#include "fb_status.h"

#include "db_error.h"

#include <QStringList>

#include <vector>

namespace data::detail {

void throwStatus(const ISC_STATUS* status)
{
    std::vector<long> codes;
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(*p++));
        else if (kind == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }

    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer);

    const long sqlCode = isc_sqlcode(status);
    throw DbError(sqlCode, std::move(codes), lines.join(QLatin1Char('\n')));
}

} // namespace data::detail
