/*
 * Parses the sale screen's code field and sale quantities, and builds the messages for refused
 * entries. parseEntryPair sorts the field into an EntryResult. entryPairError turns a result other
 * than Valid into an OperationError with the usage explanation. parseSaleQuantity turns the
 * quantity text into a Quantity, and shortQuantityText formats a Quantity back to text.
 */
#include "pos/entry_pair.h"

#include "platform/operation_error.h"

#include <QRegularExpression>

namespace pos {

namespace {

// Explanation ends every entry error; SingleUnit is added only when one side of the star is
// missing.
const QString Explanation = QStringLiteral(
    "\r\n\r\nPara inserir uma quantidade maior que 1 do mesmo\r\nitem, informe de acordo com a seguinte estrutura:"
    "\r\n\r\nQUANTIDADE*CÓDIGO DO PRODUTO\r\n\r\nEx.: 5*55946525");
const QString SingleUnit = QStringLiteral("\r\n\r\nPara inserir uma unidade do item, basta informar o código.");

} // namespace

EntryPair parseEntryPair(const QString& field)
{
    const QString text = field.trimmed();
    if (text.isEmpty())
        return {};
    // The star count decides the form: "2*3*4" is MalformedStars, and "55946525" is Valid with
    // quantity "1".
    const qsizetype stars = text.count(QLatin1Char('*'));
    if (stars >= 2)
        return {EntryResult::MalformedStars, {}, {}};
    if (stars == 0)
        return {EntryResult::Valid, QStringLiteral("1"), text};
    const qsizetype at = text.indexOf(QLatin1Char('*'));
    // The field is already trimmed, so "*123" is QuantityMissing and "5 * " is CodeMissing. Past
    // these checks both sides of the star hold text.
    if (at == 0)
        return {EntryResult::QuantityMissing, {}, {}};
    if (at == text.size() - 1)
        return {EntryResult::CodeMissing, {}, {}};
    return {EntryResult::Valid, text.left(at).trimmed(), text.mid(at + 1).trimmed()};
}

platform::OperationError entryPairError(EntryResult result)
{
    using platform::MessageIcon;
    switch (result) {
    case EntryResult::Empty:
        return {MessageIcon::Warning, QStringLiteral("Atenção"),
                QStringLiteral("Nenhum código informado!") + Explanation};
    case EntryResult::MalformedStars:
        return {MessageIcon::Error, QStringLiteral("Erro"),
                QStringLiteral("Estrutura de inclusão inválida!") + Explanation};
    case EntryResult::QuantityMissing:
        return {MessageIcon::Error, QStringLiteral("Erro"),
                QStringLiteral("Quantidade não informada!") + Explanation + SingleUnit};
    case EntryResult::CodeMissing:
        return {MessageIcon::Error, QStringLiteral("Erro"),
                QStringLiteral("Código não informado!") + Explanation + SingleUnit};
    case EntryResult::Valid:
        break;
    }
    // Valid and any value outside the enum give the generic invalid-quantity message.
    return invalidQuantityError();
}

std::optional<core::Quantity> parseSaleQuantity(const QString& text)
{
    // Nine whole digits keep every amount computed from it far inside the
    // limits of the stored columns.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})(?:,(\\d{1,3}))?$"));
    // Matches "3" and "2,5" but refuses "2.5", "-1", ",5" and a fourth decimal.
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString decimals = m.captured(2);
    const qint64 whole = m.captured(1).toLongLong();
    const int places = int(decimals.size());
    const qint64 fraction = places ? decimals.toLongLong() : 0;
    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    // E.g. "2,5" gives whole 2, fraction 5 and one place, so the scaled value is 2 * 10 + 5 = 25
    // with 1 place.
    const core::Quantity q = core::Quantity::fromScaled(whole * scale + fraction, places);
    // Zero is refused after scaling, so "0" and "0,000" both return nothing.
    if (q.units() <= 0)
        return std::nullopt;
    return q;
}

platform::OperationError invalidQuantityError()
{
    return {platform::MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Quantidade inválida!")};
}

QString shortQuantityText(core::Quantity quantity)
{
    // Works on the magnitude so that / and % give non-negative parts; the sign is put back at the
    // end.
    qint64 units = quantity.units();
    const bool negative = units < 0;
    if (negative)
        units = -units;
    QString text = QString::number(units / core::Quantity::Scale);
    // The remainder is padded to four digits before trailing zeros are dropped: a remainder of
    // 5000 gives "5", 50 gives "005", 0 gives no fraction.
    QString fraction = QStringLiteral("%1").arg(units % core::Quantity::Scale, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char(',') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace pos
