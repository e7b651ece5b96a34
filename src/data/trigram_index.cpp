#include "data/trigram_index.h"

#include "data/connection.h"

namespace data {

TrigramIndex TrigramIndex::productNames()
{
    return {QStringLiteral("PRODUTO"), QStringLiteral("CODPROD"), QStringLiteral("NMPROD"),
            QStringLiteral("PRODUTO_TRIGRAMA")};
}

std::optional<TrigramIndex> TrigramIndex::of(const QString& table)
{
    TrigramIndex names = productNames();
    if (table.compare(names.table, Qt::CaseInsensitive) == 0)
        return names;
    return std::nullopt;
}

QStringList TrigramIndex::trigramsOf(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    QStringList pieces;
    for (qsizetype i = 0; i + 3 <= points.size(); ++i) {
        const QString piece = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + i), 3);
        if (!pieces.contains(piece))
            pieces.append(piece);
    }
    return pieces;
}

std::optional<QString> TrigramIndex::rarestPiece(Connection& connection, const QString& text, int limit) const
{
    const QStringList all = trigramsOf(text);
    // Counting stops at a bound, raised only while every piece reaches it, so
    // a text with one rare piece costs little however common the others are.
    const QString count =
        QStringLiteral("select count(*) from (select first ? TRIGRAMA from %1 where TRIGRAMA = ?)").arg(pieces);
    for (const int bound : {256, 4096, limit}) {
        std::optional<QString> rarest;
        qlonglong fewest = qMin(bound, limit);
        for (const QString& piece : all) {
            const qlonglong n = connection.queryValue(count, {fewest, piece}).toLongLong();
            if (n < fewest) {
                rarest = piece;
                fewest = n;
                if (n == 0)
                    return rarest;
            }
        }
        if (rarest || bound >= limit)
            return rarest;
    }
    return std::nullopt;
}

QString TrigramIndex::joinedSource() const
{
    // "distinct" keeps the keys a stream of their own that the engine reads
    // first, then the table by its key; merged into the join, the engine may
    // walk the whole table instead (it does with index statistics of an
    // index created empty).
    return QStringLiteral("%1 join (select distinct %2 as TRIGRAMA_CHAVE from %3 where TRIGRAMA = ?) TRIGRAMAS "
                          "on %1.%2 = TRIGRAMAS.TRIGRAMA_CHAVE")
        .arg(table, key, pieces);
}

} // namespace data
