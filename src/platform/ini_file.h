#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// A Windows INI file held in memory: read when constructed, changed by the
// write/erase/delete calls, written back only by save().
//
// Section and key names are compared without regard to case; an existing
// name keeps its spelling when its value is rewritten. Values are raw text:
// only the white space around the key and the value is dropped, commas,
// semicolons, quotes and backslashes are kept as they are. Lines that are not
// "key=value" (comments, blank lines) and the lines of untouched entries are
// written back as they were read, in the same order.
//
// Reading accepts CRLF and LF line ends and UTF-8 text (an initial byte-order
// mark is kept); bytes that are not valid UTF-8 are read as Latin-1 and the
// file is written back in Latin-1 as long as every character fits. Writing
// always ends lines with CRLF. A missing file reads as empty.
//
// A section that appears twice is read as one: a value is looked up in each
// copy in file order, erasing removes every copy.
class IniFile {
public:
    explicit IniFile(const QString& path);

    QString path() const { return m_path; }

    QStringList sectionNames() const;
    QStringList keyNames(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The default also when the value is not a decimal integer.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    qint64 readInt64(const QString& section, const QString& key, qint64 defaultValue) const;
    // A value is true when it is a non-zero integer.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    // A value is one line: line breaks in it are written as spaces.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInt(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"

    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    enum class Access {
        Shared,    // as a new file of the process (umask) or as the file was
        OwnerOnly, // read and written by its owner alone (0600), from the start
    };

    // Replaces the file atomically, creating its folder when missing. Refuses
    // a file that is a symbolic link.
    bool save(QString* errorMessage = nullptr, Access access = Access::Shared) const;

private:
    struct Line {
        QString key; // empty for a line that is not an entry
        QString value;
        QString text; // as read; empty once the entry was rewritten
    };
    struct Section {
        QString name;
        QString header; // as read, or "[name]"
        QList<Line> lines;
    };

    void parse(const QString& text);
    QByteArray toBytes() const;
    const Line* findEntry(const QString& section, const QString& key) const;

    QString m_path;
    QList<Line> m_preamble; // lines before the first section
    QList<Section> m_sections;
    bool m_latin1 = false;
    bool m_byteOrderMark = false;
};

} // namespace platform
