/*
 * Parses a line-based fixture into two maps: the expected tables, each with its ordered columns,
 * and the named unique constraints. Tests compare a database against these maps.
 */
#pragma once

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTextStream>

// The expected shape of a database, read from a fixture file:
//   TABLE name / COL name TYPE [NOTNULL] / UNIQUE name COL1,COL2
struct SchemaExpectations {
    struct Column {
        QString name;
        QString type;
        bool notNull = false;
    };
    QMap<QString, QList<Column>> tables;
    QMap<QString, QPair<QString, QStringList>> uniques; // name -> (table, columns)

    // Returns an empty result if the file cannot be opened, and skips blank lines and lines
    // starting with #. COL and UNIQUE lines belong to the most recent TABLE line, so the order of
    // lines in the file matters.
    static SchemaExpectations read(const QString& path)
    {
        SchemaExpectations e;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return e;
        QString table;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts[0] == QLatin1String("TABLE")) {
                table = parts[1];
                // Touching the key creates an empty column list, so a table with no COL lines
                // still appears.
                e.tables[table];
            } else if (parts[0] == QLatin1String("COL")) {
                Column c{parts[1], parts[2], parts.contains(QStringLiteral("NOTNULL"))};
                // A BLOB type keeps the word after it, so "COL X BLOB TEXT" gives the type "BLOB
                // TEXT".
                if (parts[2] == QLatin1String("BLOB"))
                    c.type = parts[2] + QLatin1Char(' ') + parts[3];
                e.tables[table].append(c);
            } else if (parts[0] == QLatin1String("UNIQUE")) {
                e.uniques[parts[1]] = {table, parts[2].split(QLatin1Char(','))};
            }
        }
        return e;
    }
};
