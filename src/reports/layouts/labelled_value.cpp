/*
 * Helpers used here by the product and price-history layouts: one places a caption-and-value pair
 * on a band, and two build value functions that join row columns into one text.
 */
#include "labelled_value.h"

namespace reports::layouts {

void addLabelled(Band& band, double x, double y, double captionWidth, double valueWidth, const QString& caption,
                 ValueFn value, Format format, FontSpec font, Qt::Alignment alignment)
{
    // Caption and value share one 4.2-high line, and the value starts exactly where captionWidth
    // ends.
    band.add(label(QRectF(x, y, captionWidth, 4.2), caption, font.asBold()));
    band.add(computed(QRectF(x + captionWidth, y, valueWidth, 4.2), std::move(value), format, font, alignment));
}

ValueFn codeAndName(const QString& codeColumn, const QString& nameColumn)
{
    return [codeColumn, nameColumn](const Scope& s) {
        const QString code = s.text(codeColumn);
        const QString name = s.text(nameColumn);
        // Only when both are empty is the value empty; a code with no name still gives "12 - ".
        if (code.isEmpty() && name.isEmpty())
            return QVariant(QString());
        return QVariant(code + QStringLiteral(" - ") + name);
    };
}

ValueFn addressAndNumber()
{
    return [](const Scope& s) {
        const QString number = s.text(QStringLiteral("NUMERO"));
        // With an empty address and a number, the result is ", 10".
        return QVariant(s.text(QStringLiteral("ENDERECO")) +
                        (number.isEmpty() ? QString() : QStringLiteral(", ") + number));
    };
}

} // namespace reports::layouts
