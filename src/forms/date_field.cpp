#include "forms/date_field.h"

#include "core/ptbr.h"
#include "data/dataset.h"
#include "forms/text_field.h"

#include <QDateTime>
#include <QLineEdit>

namespace forms {

DateField::DateField(data::Dataset& dataset, const QString& column, const QString& label, Kind kind,
                     FieldOptions options, QWidget* parent)
    : Field(dataset, column, label, options)
    , m_edit(new QLineEdit(parent))
    , m_kind(kind)
{
    m_edit->setObjectName(QStringLiteral("ed") + column);
    m_edit->setPlaceholderText(kind == Kind::Date ? QStringLiteral("dd/mm/aaaa") : QStringLiteral("dd/mm/aaaa hh:mm:ss"));
    m_edit->setFixedWidth(boxWidth(m_edit, kind == Kind::Date ? 10 : 19));
    setEditable(true);
    QObject::connect(m_edit, &QLineEdit::textChanged, m_edit, [this](const QString& text) { changed(text); });
}

QWidget* DateField::editor() const
{
    return m_edit;
}

void DateField::display(const QVariant& value)
{
    QString text;
    if (value.isValid() && !value.isNull())
        text = m_kind == Kind::Date ? core::ptbr::date(value.toDate()) : core::ptbr::dateTime(value.toDateTime());
    loading([&] { m_edit->setText(text); });
    m_valid = true;
}

QVariant DateField::parse(const QString& text) const
{
    if (m_kind == Kind::Date) {
        const auto date = core::ptbr::parseDate(text);
        return date ? QVariant(*date) : QVariant();
    }
    for (const QString& format : {QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm")}) {
        const QDateTime moment = QDateTime::fromString(text, format);
        if (moment.isValid())
            return moment;
    }
    return {};
}

void DateField::changed(const QString& text)
{
    if (isLoading())
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_valid = true;
        store({});
        return;
    }
    const QVariant value = parse(trimmed);
    m_valid = value.isValid();
    if (m_valid)
        store(value);
}

} // namespace forms
