#pragma once

#include "company_header.h"

namespace data {
class Connection;
}

namespace reports {

// The shop's EMPRESA row (the first one), or an empty header when there is none.
CompanyHeader readCompanyHeader(data::Connection& connection);

} // namespace reports
