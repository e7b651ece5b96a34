/*
 * Base for single-line fields whose text is parsed into a column value; subclasses supply format()
 * and parse(). Each text change stores the parsed value, or NULL for blank text. Text that parse()
 * refuses stores nothing and only marks the input invalid. display formats a stored value into the
 * box and clears any invalid mark.
 */
#include "forms/parsed_field.h"

#include <QLineEdit>

namespace forms {

ParsedField::ParsedField(data::Dataset& dataset, const QString& column, const QString& label, FieldOptions options,
                         QWidget* parent)
    : Field(dataset, column, label, options), m_edit(new QLineEdit(parent))
{
    m_edit->setObjectName(QStringLiteral("ed") + column);
    setEditable(true);
    QObject::connect(m_edit, &QLineEdit::textChanged, m_edit, [this](const QString& text) { changed(text); });
}

QWidget* ParsedField::editor() const { return m_edit; }

void ParsedField::display(const QVariant& value)
{
    const QString text = value.isValid() && !value.isNull() ? format(value) : QString();
    loading([&] { m_edit->setText(text); });
    // A value read from the row is valid by definition, so this undoes an earlier failed parse.
    m_valid = true;
}

void ParsedField::changed(const QString& text)
{
    if (isLoading())
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_valid = true;
        store({});
        return;
    }
    const std::optional<QVariant> value = parse(trimmed);
    // Refused text leaves the column with its last stored value. hasValidInput stays false until
    // the text parses or is blanked.
    m_valid = value.has_value();
    if (m_valid)
        store(*value);
}

} // namespace forms
