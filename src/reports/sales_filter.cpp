/*
 * Validates a sales filter and turns it into the SQL condition, the bound values and the heading
 * lines that the reports use. check throws platform::OperationError with the message to show.
 * condition and params must stay in step: one placeholder per value, in the same order. Both rely
 * on check having passed, so the dates are set unless the filter is by shift.
 */
#include "reports/sales_filter.h"

#include "core/ptbr.h"
#include "platform/operation_error.h"

namespace reports {

namespace {

[[noreturn]] void refuse(platform::MessageIcon icon, const QString& caption, const QString& text)
{
    throw platform::OperationError(icon, caption, text);
}

[[noreturn]] void warn(const QString& text) { refuse(platform::MessageIcon::Warning, QStringLiteral("Atenção"), text); }

std::optional<int> shiftNumber(const QString& typed)
{
    bool ok = false;
    const int number = typed.trimmed().toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

QString period(const SalesFilter& f)
{
    return QStringLiteral("PERÍODO: ") + core::ptbr::date(*f.from) + QStringLiteral(" a ") + core::ptbr::date(*f.to);
}

} // namespace

void SalesFilter::check() const
{
    if (byGroup() && group.trimmed().isEmpty())
        warn(QStringLiteral("Informe o grupo!"));
    // A shift filter skips every date check.
    if (byShift()) {
        if (!shiftNumber(shift))
            warn(kind == Kind::Shift ? QStringLiteral("Informe um valor de pesquisa!")
                                     : QStringLiteral("Informe o turno!"));
        return;
    }
    if (!from)
        warn(QStringLiteral("Data Inicial não informada!"));
    if (!to)
        warn(QStringLiteral("Data Final não informada!"));
    // Reached only when both dates are set, because warn throws.
    if (*from > *to)
        refuse(platform::MessageIcon::Error, QStringLiteral("Erro"),
               QStringLiteral("Data Inicial não pode ser maior que Data Final!"));
}

data::SearchStatement SalesFilter::rowsStatement() const
{
    data::SearchStatement s;
    s.source = QStringLiteral(" from VENDAS where ") + condition();
    // The ordering matches the order analyseProfit's items are sorted in.
    s.select = QStringLiteral("select *") + s.source + QStringLiteral(" order by CODPROD, NRCAD");
    s.count = QStringLiteral("select count(*)") + s.source;
    s.params = params();
    return s;
}

QString SalesFilter::condition(const QString& alias) const
{
    // An alias adds a prefix: "v" gives "v.DTCAD >= ?".
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QStringList parts;
    if (byGroup())
        parts << a + QStringLiteral("NMGRUPO = ?");
    if (byShift())
        parts << a + QStringLiteral("NRAFCAIXA = ?");
    else
        parts << a + QStringLiteral("DTCAD >= ?") << a + QStringLiteral("DTCAD < ?");
    parts << a + QStringLiteral("CANCELADO is null");
    return parts.join(QStringLiteral(" and "));
}

QVariantList SalesFilter::params() const
{
    QVariantList values;
    if (byGroup())
        values << group.trimmed();
    if (byShift())
        values << shiftNumber(shift).value_or(0);
    else
        values << *from << to->addDays(1);
    return values;
}

QStringList SalesFilter::description() const
{
    // Both texts are trimmed, the same way params trims the group value.
    const QString turno = QStringLiteral("TURNO: ") + shift.trimmed();
    const QString grupo = QStringLiteral("GRUPO: ") + group.trimmed();
    switch (kind) {
    case Kind::Shift:
        return {turno};
    case Kind::Period:
        return {period(*this)};
    case Kind::GroupAndShift:
        return {grupo + QLatin1Char(' ') + turno};
    case Kind::GroupAndPeriod:
        return {grupo, period(*this)};
    }
    return {};
}

} // namespace reports
