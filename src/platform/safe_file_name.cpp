#include "platform/safe_file_name.h"

namespace platform {

QString safeFileName(const QString& name)
{
    QString plain = name;
    plain.replace(QLatin1Char('\\'), QLatin1Char('/'));
    plain = plain.section(QLatin1Char('/'), -1).trimmed();
    plain.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == QLatin1Char(':'); });
    // Checked after the removals; any other result, including an empty one, is returned unchanged.
    if (plain == QLatin1String(".") || plain == QLatin1String(".."))
        return {};
    return plain;
}

} // namespace platform
