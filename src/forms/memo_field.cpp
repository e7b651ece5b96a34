/*
 * Edits a text column through a multi-line box about 30 'M' glyphs wide and 4 lines high. Each
 * change stores the whole text, or NULL when it is empty. For a Text column, the text is cut to
 * the column's declared length.
 */
#include "forms/memo_field.h"

#include "data/connection.h"
#include "data/dataset.h"

#include <QPlainTextEdit>

namespace forms {

MemoField::MemoField(data::Dataset& dataset, const QString& column, const QString& label, FieldOptions options,
                     QWidget* parent)
    : Field(dataset, column, label, options), m_edit(new QPlainTextEdit(parent))
{
    m_edit->setObjectName(QStringLiteral("mm") + column);
    // Tab moves focus to the next control instead of typing a tab character.
    m_edit->setTabChangesFocus(true);
    const data::ColumnType type = dataset.connection().metadata(dataset.table()).typeOf(column);
    // Only Text columns take a limit; other kinds keep 0, so nothing is cut.
    if (type.kind == data::ColumnType::Kind::Text)
        m_maxLength = type.length;
    const QFontMetrics metrics = m_edit->fontMetrics();
    m_edit->setFixedSize(metrics.horizontalAdvance(QLatin1Char('M')) * 30, metrics.lineSpacing() * 4 + 12);
    setEditable(true);
    QObject::connect(m_edit, &QPlainTextEdit::textChanged, m_edit, [this] { changed(); });
}

QWidget* MemoField::editor() const { return m_edit; }

void MemoField::display(const QVariant& value)
{
    loading([&] { m_edit->setPlainText(value.isValid() && !value.isNull() ? value.toString() : QString()); });
}

void MemoField::changed()
{
    if (isLoading())
        return;
    QString text = m_edit->toPlainText();
    // With a limit of 10, pasting 14 characters cuts the text to 10 and rewrites the box. The
    // rewrite happens inside loading(), so the nested textChanged call stops at isLoading(). The
    // cursor goes to the end, because setPlainText leaves it at the start.
    if (m_maxLength > 0 && text.size() > m_maxLength) {
        text.truncate(m_maxLength);
        loading([&] {
            m_edit->setPlainText(text);
            m_edit->moveCursor(QTextCursor::End);
        });
    }
    store(text.isEmpty() ? QVariant() : QVariant(text));
}

} // namespace forms
