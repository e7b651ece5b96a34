#pragma once

#include <QString>

namespace platform {
class DbCredentials;
}

namespace startup {

// Makes this terminal's database usable: creates it from the local schema
// when the file is missing, brings it to the latest schema level when it is
// older. A file an interrupted creation left behind is moved aside and the
// database created anew. Throws data::DbError.
void prepareLocalDatabase(const QString& path, const platform::DbCredentials& credentials);

} // namespace startup
