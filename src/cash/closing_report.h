#pragma once

#include "cash/cash_register_state.h"
#include "cash/shift_totals.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace data {
class Connection;
}

namespace cash {

// The shop as the head of the closing report names it (EMPRESA).
struct ClosingCompany {
    QString tradeName;
    QString address;
    QString number;
    QString district;
    QString cnpj;
    QString stateRegistration;
};

// The shop's first EMPRESA row; empty texts when there is none. Throws data::DbError.
ClosingCompany readClosingCompany(data::Connection& server);

// A shift with its closing totals, stamped with who closed it and when.
struct ShiftClosingFigures {
    OpenShift shift;
    QDate closingDate;
    QTime closingTime;
    QString closedBy;
    ShiftFigures figures;
};

// The 42-column closing report, line by line.
QStringList closingReportLines(const ClosingCompany& company, const ShiftClosingFigures& closing);

} // namespace cash
