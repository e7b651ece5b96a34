#include "forms/decimal_field.h"

#include "core/ptbr.h"
#include "data/dataset.h"
#include "data/values.h"
#include "forms/text_field.h"

#include <QLineEdit>

namespace forms {

DecimalField::DecimalField(data::Dataset& dataset, const QString& column, const QString& label, DecimalKind kind,
                           FieldOptions options, QWidget* parent)
    : Field(dataset, column, label, options)
    , m_edit(new QLineEdit(parent))
    , m_kind(kind)
{
    m_edit->setObjectName(QStringLiteral("ed") + column);
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->setFixedWidth(boxWidth(m_edit, 14));
    setEditable(true);
    QObject::connect(m_edit, &QLineEdit::textChanged, m_edit, [this](const QString& text) { changed(text); });
}

QWidget* DecimalField::editor() const
{
    return m_edit;
}

int DecimalField::decimals() const
{
    return m_kind == DecimalKind::Quantity ? 3 : 2;
}

void DecimalField::display(const QVariant& value)
{
    const auto units = data::numericUnits(value);
    loading([&] { m_edit->setText(units ? core::ptbr::formatDecimal(*units, decimals()) : QString()); });
    m_valid = true;
}

void DecimalField::changed(const QString& text)
{
    if (isLoading())
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_valid = true;
        store({});
        return;
    }
    const qsizetype comma = trimmed.indexOf(QLatin1Char(','));
    const auto units = core::ptbr::parseDecimalUnits(trimmed);
    m_valid = units && (comma < 0 || trimmed.size() - comma - 1 <= decimals());
    if (!m_valid)
        return;
    if (m_kind == DecimalKind::Quantity)
        store(QVariant::fromValue(core::Quantity::fromUnits(*units)));
    else
        store(QVariant::fromValue(core::Money::fromUnits(*units)));
}

} // namespace forms
