#pragma once

#include <QString>

namespace platform {

// A file name from outside (typed, or read from a downloaded list) reduced to
// a plain name inside whatever folder it is put in: no folders ("/" or "\"),
// no drive (":"), no control characters, never "." or "..". Empty when
// nothing usable is left.
QString safeFileName(const QString& name);

} // namespace platform
