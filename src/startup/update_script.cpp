#include "startup/update_script.h"

#include "data/db_error.h"
#include "data/script_runner.h"
#include "platform/install_root.h"

#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace startup {

namespace {

// The script's lines: UTF-8, or Latin-1 when the bytes are not UTF-8.
std::optional<QStringList> readScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

} // namespace

bool updateScriptExists(const platform::InstallRoot& root)
{
    return QFile::exists(root.updateScript());
}

bool consumeUpdateScript(const platform::InstallRoot& root, data::Connection& server)
{
    const QString path = root.updateScript();
    const std::optional<QStringList> lines = readScript(path);
    if (!lines || !QFile::remove(path))
        return false;
    try {
        data::executeScript(server, *lines);
    } catch (const data::DbError&) {
        return false;
    }
    return true;
}

} // namespace startup
