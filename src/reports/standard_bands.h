#pragma once

#include "report.h"

#include <QStringList>

namespace reports {

struct PageHeaderOptions {
    QStringList rightNotes;  // lines under the print date and product name ("NÃO TEM VALOR FISCAL")
    QString filterParameter; // when set, the caller's line under the title is read from this parameter
};

// The company header every A4 report opens its pages with: logo, trade name in
// bold, registered name, CNPJ, I.E., address and telephone lines at the left;
// print date and time and the product name at the right; the title centred
// and bold beneath. width: the page's content width in mm.
Band companyPageHeader(double width, const PageHeaderOptions& options = {});

// A rule and "Página n de N" at the right.
Band pageNumberFooter(double width);

QString companyAddressLine(const CompanyHeader& company);
QString companyPhoneLine(const CompanyHeader& company);
QString pageOfPages(int page, int count);

} // namespace reports
