#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace data {
class Connection;
}

namespace catalogue {

// A table a product refers to by key and name: its group, manufacturer or
// supplier. Names of the program's own tables and columns, never typed ones.
struct ReferencedTable {
    QString table;      // "GRUPO"
    QString keyColumn;  // "CODGRUPO"
    QString nameColumn; // "NMGRUPO"
};

struct Reference {
    QVariant key;
    QString name;
};

// The first `limit` rows whose name contains `text` (taken literally), by name.
QList<Reference> referencesContaining(data::Connection& connection, const ReferencedTable& table, const QString& text,
                                      int limit);
// The name of the row keyed `key`; nothing when there is none.
std::optional<QString> referenceName(data::Connection& connection, const ReferencedTable& table, const QVariant& key);

// A unit of measure (UNIDMED).
struct UnitOfMeasure {
    QString code; // SIGLA
    QString description;
};

// Every unit of measure, by code.
QList<UnitOfMeasure> unitsOfMeasure(data::Connection& connection);

} // namespace catalogue
