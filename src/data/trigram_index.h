#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace data {

class Connection;

// A table of the three-character pieces of a text column (one row per
// distinct piece and row key, kept by triggers): the rows whose column
// contains a text are among those holding any one piece of it. Pieces are
// compared as stored, so a search through them finds exactly what LIKE
// '%text%' finds once the LIKE runs over the rows they give.
struct TrigramIndex {
    QString table;  // the indexed table
    QString key;    // its key, the pieces' row column
    QString column; // the indexed text column
    QString pieces; // the pieces' table: TRIGRAMA and the key

    // The product names' pieces (PRODUTO_TRIGRAMA).
    static TrigramIndex productNames();
    // The index of a table's text column, if it has one.
    static std::optional<TrigramIndex> of(const QString& table);

    // text's distinct three-character pieces (characters being code
    // points, as the database counts them), in order of appearance.
    static QStringList trigramsOf(const QString& text);

    // The piece of text fewest rows hold, when some piece is held by fewer
    // than `limit` rows; nothing when the text has no piece (shorter than
    // three characters) or every piece is that common, where a plain scan in
    // the order shown finds the first rows sooner.
    std::optional<QString> rarestPiece(Connection& connection, const QString& text, int limit = DefaultLimit) const;

    // " TABLE join (…) …": the table joined to the keys holding one piece
    // (the one bound parameter); select TABLE.* from it. The pieces' key is
    // named so that no column of the table becomes ambiguous.
    QString joinedSource() const;

    static constexpr int DefaultLimit = 20000;
};

} // namespace data
