/*
 * Sizes and wires a line edit for one dataset column: the column's metadata sets its length limit
 * and width. Displayed values are written without being stored back, and typed text is put in
 * letter case when the options ask for it, then stored.
 */
#include "forms/text_field.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "forms/letter_case.h"

#include <QLineEdit>

namespace forms {

int widthInCharacters(data::Dataset& dataset, const QString& column)
{
    const data::ColumnType type = dataset.connection().metadata(dataset.table()).typeOf(column);
    switch (type.kind) {
    case data::ColumnType::Kind::Text:
        // A text column's width follows its declared length, kept within 4 to 50, so a
        // 120-character column gets a 50-character box.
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

int boxWidth(const QWidget* box, int characters)
{
    const int m = box->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // Three quarters of an M per character plus two M of margin: with an M 8 pixels wide, 10
    // characters give 8*10*3/4+16 = 76 pixels.
    return m * characters * 3 / 4 + m * 2;
}

TextField::TextField(data::Dataset& dataset, const QString& column, const QString& label, FieldOptions options,
                     QWidget* parent)
    : Field(dataset, column, label, options), m_edit(new QLineEdit(parent))
{
    m_edit->setObjectName(QStringLiteral("ed") + column);
    const data::ColumnType type = dataset.connection().metadata(dataset.table()).typeOf(column);
    if (type.kind == data::ColumnType::Kind::Text && type.length > 0)
        m_edit->setMaxLength(type.length);
    m_edit->setFixedWidth(boxWidth(m_edit, widthInCharacters(dataset, column)));
    setEditable(true);
    QObject::connect(m_edit, &QLineEdit::textChanged, m_edit, [this](const QString& text) { changed(text); });
}

QWidget* TextField::editor() const { return m_edit; }

void TextField::display(const QVariant& value)
{
    // Inside loading, changed returns at once, so showing a value does not store it.
    loading([&] {
        m_edit->setText(data::DatasetModel::displayText(value));
        m_edit->setCursorPosition(0);
    });
}

void TextField::changed(const QString& text)
{
    if (isLoading())
        return;
    // A text put in its letter case comes back here.
    if (m_options.testFlag(FieldOption::UpperCase) && putInLetterCase(m_edit, LetterCase::Upper))
        return;
    if (m_options.testFlag(FieldOption::LowerCase) && putInLetterCase(m_edit, LetterCase::Lower))
        return;
    // An empty box stores a null value rather than an empty string.
    store(text.isEmpty() ? QVariant() : QVariant(text));
}

} // namespace forms
