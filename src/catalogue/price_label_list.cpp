/*
 * Keeps the terminal's price-label list in ETQPROD_TMP and expands it into ETQPROD, one row per
 * label. productValues writes a product in ProductColumns order and productAt reads it back in the
 * same order, so the two must change together. Every write runs inside retryOnLockConflict, which
 * repeats the whole lambda. generateLabels deletes and refills ETQPROD under one UnitOfWork and
 * reports each step through an optional Progress callback.
 */
#include "catalogue/price_label_list.h"

#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"

namespace catalogue {

QString printedLabelsStatement() { return QStringLiteral("select * from ETQPROD order by NRCAD"); }

namespace {

// The order here must match productValues and productAt, which bind and read by position.
const QString ProductColumns =
    QStringLiteral("CODPROD, CODBARRAS, CODBARRAS_INTERNO, NMPROD, UNIDMED, TAMANHO, COR, REFERENCIA, VLVENDA");

// Empty texts are stored as NULL; reading back, toString on a NULL gives an empty text again.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

QVariantList productValues(const LabelProduct& p)
{
    // Code, name and unit are stored as given, and only the price is rounded to two places.
    return {p.code,
            textOrNull(p.barcode),
            textOrNull(p.internalBarcode),
            p.name,
            p.unit,
            textOrNull(p.size),
            textOrNull(p.colour),
            textOrNull(p.reference),
            QVariant::fromValue(p.price.roundedTo2())};
}

// first is the index of CODPROD in the row; the eight other columns follow it in ProductColumns
// order.
LabelProduct productAt(const data::Statement& st, int first)
{
    LabelProduct p;
    p.code = st.value(first).toLongLong();
    p.barcode = st.value(first + 1).toString();
    p.internalBarcode = st.value(first + 2).toString();
    p.name = st.value(first + 3).toString();
    p.unit = st.value(first + 4).toString();
    p.size = st.value(first + 5).toString();
    p.colour = st.value(first + 6).toString();
    p.reference = st.value(first + 7).toString();
    p.price = data::moneyOf(st.value(first + 8));
    return p;
}

} // namespace

PriceLabelList::PriceLabelList(data::Connection& local) : m_local(local) {}

QList<LabelListItem> PriceLabelList::items()
{
    QList<LabelListItem> list;
    data::Statement st(m_local.readTransaction(), QStringLiteral("select NRCAD, QTD, ") + ProductColumns +
                                                      QStringLiteral(" from ETQPROD_TMP order by NRCAD"));
    st.execute();
    while (st.next()) {
        LabelListItem item;
        item.key = st.value(0).toLongLong();
        // A NULL QTD leaves count empty, which generateLabels treats as no labels.
        if (!st.isNull(1))
            item.count = st.value(1).toInt();
        item.product = productAt(st, 2);
        list.append(item);
    }
    return list;
}

bool PriceLabelList::isEmpty()
{
    // queryValue gives an invalid value when no row comes back, so an invalid value means the list
    // is empty.
    return !m_local.queryValue(QStringLiteral("select first 1 1 from ETQPROD_TMP")).isValid();
}

qint64 PriceLabelList::add(const LabelProduct& product)
{
    // The key is taken before the retry, so a repeated insert reuses the same NRCAD.
    const qint64 key = m_local.nextKey(QStringLiteral("ETQPROD_TMP"));
    QVariantList values{key};
    values << productValues(product);
    data::retryOnLockConflict([&] {
        m_local.execute(QStringLiteral("insert into ETQPROD_TMP (NRCAD, ") + ProductColumns +
                            QStringLiteral(", QTD) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                        values);
    });
    return key;
}

void PriceLabelList::setCount(qint64 key, std::optional<int> count)
{
    data::retryOnLockConflict([&] {
        // An empty count stores NULL, which items() reads back as no count.
        m_local.execute(QStringLiteral("update ETQPROD_TMP set QTD = ? where NRCAD = ?"),
                        {count ? QVariant(*count) : QVariant(), key});
    });
}

void PriceLabelList::setCountOfAll(int count)
{
    // Sets every row, rows with no count included.
    data::retryOnLockConflict([&] { m_local.execute(QStringLiteral("update ETQPROD_TMP set QTD = ?"), {count}); });
}

void PriceLabelList::remove(qint64 key)
{
    data::retryOnLockConflict(
        [&] { m_local.execute(QStringLiteral("delete from ETQPROD_TMP where NRCAD = ?"), {key}); });
}

int PriceLabelList::generateLabels(const Progress& progress)
{
    const auto report = [&](const QString& step, const QString& product, int labels) {
        if (progress)
            progress(step, product, labels);
    };
    // The list is read once, outside the retry, so a retried attempt rebuilds from the same rows
    // and reports the deleting step again.
    const QList<LabelListItem> list = items();
    return data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_local);
        const qint64 previous = m_local.queryValue(QStringLiteral("select count(*) from ETQPROD")).toLongLong();
        report(QStringLiteral("Excluindo itens anteriores... ") + QString::number(previous), {}, 0);
        m_local.execute(QStringLiteral("delete from ETQPROD"));
        report(QStringLiteral("Gerando novas etiquetas..."), {}, 0);
        data::Statement insert(work.transaction(), QStringLiteral("insert into ETQPROD (NRCAD, ") + ProductColumns +
                                                       QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        int labels = 0;
        for (const LabelListItem& item : list) {
            const QVariantList values = productValues(item.product);
            // A row with count 3 gives three ETQPROD rows; an empty, zero or negative count gives
            // none.
            for (int i = 0; i < item.count.value_or(0); ++i) {
                // Each label gets its own NRCAD, and printedLabelsStatement orders the printed
                // labels by that key.
                insert.bind(0, m_local.nextKey(QStringLiteral("ETQPROD")));
                for (int v = 0; v < values.size(); ++v)
                    insert.bind(v + 1, values[v]);
                insert.execute();
                ++labels;
            }
            // labels is cumulative, so after rows of 3 and 2 the second report says 5.
            report(QStringLiteral("Gerando novas etiquetas..."), item.product.name, labels);
        }
        // The returned count is the number of inserts made in this attempt.
        work.commit();
        report(QStringLiteral("Concluído..."), {}, labels);
        return labels;
    });
}

} // namespace catalogue
