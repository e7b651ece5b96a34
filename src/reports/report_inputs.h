#pragma once

#include "company_header.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

namespace reports {

// What the caller supplies besides the rows.
struct ReportInputs {
    CompanyHeader company;
    QString title;                       // replaces the layout's own title when not empty
    QHash<QString, QVariant> parameters; // caller texts a layout names, e.g. a filter line
    QDateTime printedAt = QDateTime::currentDateTime();
};

} // namespace reports
