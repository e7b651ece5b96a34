/*
 * Reads and writes INI files while keeping their text. Lines before the first section go into a
 * preamble, each section keeps its header line, and each line keeps its raw text beside the parsed
 * key and value. Lookups match section and key names without regard to case and take the first
 * match in file order. A write changes a value in place, or adds it to the first section of that
 * name, creating the section if needed. toBytes rebuilds the text with CRLF line ends in the
 * encoding the file was read in, and save replaces the file in one step.
 */
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF");

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Line breaks become spaces so that a value can never add lines to the file. For example, "a\r\nb"
// becomes "a b".
QString oneLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// Latin-1 can hold only code points up to 0xFF.
bool fitsLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// Created with mode 0600 (never readable by others, not even for a moment),
// written in full and renamed over the file.
bool saveOwnerOnly(const QString& path, const QByteArray& bytes, QString* errorMessage)
{
    // encodeName gives the path in the file system's encoding, as the POSIX calls need.
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    int fd = -1;
    // O_EXCL makes the open fail when the random name already exists. Only that case is retried,
    // up to 100 times; any other error ends the loop with fd still negative.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    // Closes the descriptor if it is open, removes the temporary file, and reports the system
    // error text with the path.
    const auto fail = [&](int error) {
        if (errorMessage)
            *errorMessage = QStringLiteral("Não foi possível gravar %1: %2")
                                .arg(path, QString::fromLocal8Bit(std::strerror(error)));
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return false;
    };
    if (fd < 0)
        return fail(errno);
    // Writes until every byte is out. EINTR retries the write, and a partial write continues from
    // where it stopped.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            return fail(errno);
        if (n > 0)
            done += n;
    }
    // The data is flushed to disk before the rename, so the new name never points at incompletely
    // written content.
    if (::fsync(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    // fd is cleared before close's result is checked, so fail never closes it a second time.
    fd = -1;
    if (closed != 0)
        return fail(errno);
    // rename swaps the file in one step, so a reader sees either the old file or the new one.
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(errno);
    return true;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    QFile file(path);
    // A missing or unreadable file leaves the object empty; saving it later creates the file.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // The byte-order mark is stripped before decoding and remembered, so toBytes can write it
    // back.
    if (bytes.startsWith(Utf8ByteOrderMark)) {
        m_byteOrderMark = true;
        bytes.remove(0, Utf8ByteOrderMark.size());
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid UTF-8 sequence anywhere makes the whole file read as Latin-1, and that choice is
    // remembered for saving.
    if (utf8.hasError()) {
        text = QString::fromLatin1(bytes);
        m_latin1 = true;
    }
    parse(text);
}

void IniFile::parse(const QString& text)
{
    QStringList rawLines = text.split(QLatin1Char('\n'));
    // Removes the empty piece that split leaves after a final newline. Empty text also yields a
    // single empty piece, which is removed too, so an empty file has no lines.
    if (text.endsWith(QLatin1Char('\n')) || text.isEmpty())
        rawLines.removeLast();

    for (QString& raw : rawLines) {
        // The trailing CR is dropped so CRLF and LF files parse the same way.
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString trimmed = raw.trimmed();

        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            // The name is the trimmed text between '[' and the first ']', or the rest of the line
            // when no ']' follows. For example, "[ Database ] ;x" gives "Database"; the raw header
            // line is kept for output.
            const QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            m_sections.append(Section{name, raw, {}});
            continue;
        }

        Line line{{}, {}, raw};
        const qsizetype equals = raw.indexOf(QLatin1Char('='));
        // A line gets a key only inside a section, when '=' is not its first character and it is
        // not a ';' comment. Blank lines, comments and preamble lines keep only their text.
        if (!m_sections.isEmpty() && equals > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.key = raw.left(equals).trimmed();
            line.value = raw.mid(equals + 1).trimmed();
        }
        (m_sections.isEmpty() ? m_preamble : m_sections.last().lines).append(line);
    }
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    // Names repeated in a different case appear once, in the spelling first seen.
    for (const Section& section : m_sections) {
        if (!names.contains(section.name, Qt::CaseInsensitive))
            names.append(section.name);
    }
    return names;
}

QStringList IniFile::keyNames(const QString& section) const
{
    QStringList names;
    // Keys from every section of that name are collected, in file order.
    for (const Section& s : m_sections) {
        if (!sameName(s.name, section))
            continue;
        for (const Line& line : s.lines) {
            if (!line.key.isEmpty() && !names.contains(line.key, Qt::CaseInsensitive))
                names.append(line.key);
        }
    }
    return names;
}

bool IniFile::sectionExists(const QString& section) const
{
    return std::any_of(m_sections.cbegin(), m_sections.cend(),
                       [&](const Section& s) { return sameName(s.name, section); });
}

const IniFile::Line* IniFile::findEntry(const QString& section, const QString& key) const
{
    // The first match in file order wins, even across repeated sections.
    for (const Section& s : m_sections) {
        if (!sameName(s.name, section))
            continue;
        for (const Line& line : s.lines) {
            if (!line.key.isEmpty() && sameName(line.key, key))
                return &line;
        }
    }
    return nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findEntry(section, key) != nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Line* line = findEntry(section, key);
    return line ? line->value : defaultValue;
}

int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // Base 10 only: "12" gives 12, while a missing value, "0x10" or "abc" gives the default.
    const int value = readString(section, key).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

qint64 IniFile::readInt64(const QString& section, const QString& key, qint64 defaultValue) const
{
    bool ok = false;
    const qint64 value = readString(section, key).toLongLong(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default goes through readInt as 1 or 0. Any number other than zero is true, so "2" gives
    // true, while "yes" gives the default.
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString cleanValue = oneLine(value);
    for (Section& s : m_sections) {
        if (!sameName(s.name, section))
            continue;
        for (Line& line : s.lines) {
            if (!line.key.isEmpty() && sameName(line.key, key)) {
                line.value = cleanValue;
                // Clearing the raw text makes toBytes write key=value. For example, "User = a" is
                // saved as "User=b".
                line.text.clear();
                return;
            }
        }
    }

    // A new key goes into the first section of that name. A missing section is added at the end
    // with the header "[section]".
    auto target =
        std::find_if(m_sections.begin(), m_sections.end(), [&](const Section& s) { return sameName(s.name, section); });
    if (target == m_sections.end()) {
        m_sections.append(Section{section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
        target = std::prev(m_sections.end());
    }
    // After the section's last non-blank line, so blank lines keep separating
    // it from the next section.
    const auto isBlank = [](const Line& line) { return line.key.isEmpty() && line.text.trimmed().isEmpty(); };
    qsizetype at = target->lines.size();
    // For lines [A=1, "", ""], at goes from 3 to 1, and the new key is inserted at 1, before the
    // blank lines.
    while (at > 0 && isBlank(target->lines.at(at - 1)))
        --at;
    target->lines.insert(at, Line{key, cleanValue, {}});
}

void IniFile::writeInt(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString& section)
{
    // Removes every section of that name, headers included.
    m_sections.removeIf([&](const Section& s) { return sameName(s.name, section); });
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    for (Section& s : m_sections) {
        if (sameName(s.name, section))
            s.lines.removeIf([&](const Line& line) { return !line.key.isEmpty() && sameName(line.key, key); });
    }
}

QByteArray IniFile::toBytes() const
{
    QString text;
    const auto appendLine = [&text](const QString& line) {
        text += line;
        text += QLatin1String("\r\n");
    };
    const auto appendLines = [&](const QList<Line>& lines) {
        for (const Line& line : lines)
            appendLine(line.key.isEmpty() || !line.text.isEmpty() ? line.text
                                                                  : line.key + QLatin1Char('=') + line.value);
    };
    appendLines(m_preamble);
    for (const Section& section : m_sections) {
        appendLine(section.header);
        appendLines(section.lines);
    }

    // Latin-1 is kept only if every character still fits. Otherwise the text is saved as UTF-8,
    // with a byte-order mark if the file had one.
    if (m_latin1 && fitsLatin1(text))
        return text.toLatin1();
    QByteArray bytes = m_byteOrderMark ? Utf8ByteOrderMark : QByteArray();
    return bytes + text.toUtf8();
}

bool IniFile::save(QString* errorMessage, Access access) const
{
    const auto fail = [errorMessage](const QString& message) {
        if (errorMessage)
            *errorMessage = message;
        return false;
    };
    const QFileInfo target(m_path);
    // Refused before anything is written, because the owner-only path renames over the name, which
    // would replace the link itself.
    if (target.isSymLink())
        return fail(QStringLiteral("%1 é um link simbólico: o arquivo não foi gravado. "
                                   "Substitua o link por um arquivo comum.")
                        .arg(m_path));
    const QString folder = target.absolutePath();
    // The folder is created first, since neither way of writing creates it.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
    if (access == Access::OwnerOnly)
        return saveOwnerOnly(m_path, toBytes(), errorMessage);

    QSaveFile file(m_path);
    // QSaveFile writes to a temporary file and commit puts it in place. cancelWriting after a
    // short write leaves the existing file as it was.
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace platform
