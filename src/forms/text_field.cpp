#include "forms/text_field.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/dataset_model.h"

#include <QLineEdit>

namespace forms {

namespace {

// Characters a column needs on screen.
int widthInCharacters(const data::ColumnType& type)
{
    switch (type.kind) {
    case data::ColumnType::Kind::Text:
        return qBound(4, type.length, 50);
    case data::ColumnType::Kind::Date:
    case data::ColumnType::Kind::Time:
        return 10;
    case data::ColumnType::Kind::Timestamp:
        return 19;
    case data::ColumnType::Kind::Integer:
        return 8;
    default:
        return 14;
    }
}

} // namespace

TextField::TextField(data::Dataset& dataset, const QString& column, const QString& label, FieldOptions options,
                     QWidget* parent)
    : Field(dataset, column, label, options)
    , m_edit(new QLineEdit(parent))
{
    m_edit->setObjectName(QStringLiteral("ed") + column);
    const data::ColumnType type = dataset.connection().metadata(dataset.table()).typeOf(column);
    if (type.kind == data::ColumnType::Kind::Text && type.length > 0)
        m_edit->setMaxLength(type.length);
    const QFontMetrics metrics = m_edit->fontMetrics();
    m_edit->setFixedWidth(metrics.horizontalAdvance(QLatin1Char('M')) * widthInCharacters(type) * 3 / 4
                          + metrics.horizontalAdvance(QLatin1Char('M')) * 2);
    if (isReadOnly())
        m_edit->setEnabled(false); // stays disabled when the panel is enabled
    QObject::connect(m_edit, &QLineEdit::textEdited, m_edit, [this](const QString& text) { typed(text); });
}

QWidget* TextField::editor() const
{
    return m_edit;
}

void TextField::load()
{
    m_edit->setText(data::DatasetModel::displayText(m_dataset.value(m_column)));
    m_edit->setCursorPosition(0);
}

void TextField::typed(const QString& text)
{
    QString value = text;
    if (m_options.testFlag(FieldOption::UpperCase))
        value = value.toUpper();
    if (value != text) {
        const int cursor = m_edit->cursorPosition();
        m_edit->setText(value);
        m_edit->setCursorPosition(cursor);
    }
    m_dataset.setValue(m_column, value.isEmpty() ? QVariant() : QVariant(value));
}

} // namespace forms
