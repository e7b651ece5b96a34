#pragma once

#include "reports/report.h"

namespace reports::layouts {

// A list of a small registry: "CÓDIGO", the name under its caption and
// "CADASTRO" (the creation date), one row each, then "TOTAL" (the count).
// A4 portrait.
Report codeNameList(const QString& name, const QString& title, const QString& codeColumn, const QString& nameCaption,
                    const QString& nameColumn);

} // namespace reports::layouts
