/*
 * A name box that looks up rows of another table as the user types, and copies the chosen row's
 * key and name into the product's own columns. Each edit queries up to ListedRows names containing
 * the text and shows them in a list under the box. Arrow keys move the list's current row and copy
 * it at once, a click copies the clicked row, and focus out settles the value. Copies happen only
 * while the dataset is inserting or editing.
 */
#include "catalogue/ui/inline_list_field.h"

#include "catalogue/product_references.h"
#include "data/dataset.h"
#include "forms/text_field.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace catalogue {

namespace {

// The most rows fetched by one query.
constexpr int ListedRows = 50;

ReferencedTable referencedTable(const InlineListSource& source)
{
    return {source.table, source.keyColumn, source.nameColumn};
}

} // namespace

InlineListField::InlineListField(data::Dataset& dataset, const QString& column, const QString& label,
                                 InlineListSource source, forms::FieldOptions options, QWidget* parent)
    : Field(dataset, column, label, options), m_source(std::move(source)), m_edit(new QLineEdit(parent)),
      m_list(new QListWidget(parent ? parent->window() : nullptr))
{
    m_edit->setObjectName(QStringLiteral("ed") + column);
    m_edit->setFixedWidth(forms::boxWidth(m_edit, 30));
    m_list->setObjectName(QStringLiteral("lst") + column);
    // Clicking the list does not take the focus from the edit, so it does not trigger left() and
    // hide the list.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->hide();
    m_edit->installEventFilter(this);
    setEditable(true);
    QObject::connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Marks that the box text no longer matches the dataset, so left() must resolve it.
        m_typed = true;
        requery(text);
        showList();
    });
    QObject::connect(m_list, &QListWidget::itemClicked, this, [this] { copyCurrent(); });
    // Since the list is not a child of the edit, it is deleted explicitly when the edit is
    // destroyed.
    QObject::connect(m_edit, &QObject::destroyed, m_list, [list = m_list] { delete list; });
}

QWidget* InlineListField::editor() const { return m_edit; }

void InlineListField::display(const QVariant& value)
{
    loading([&] { m_edit->setText(value.isValid() && !value.isNull() ? value.toString() : QString()); });
}

void InlineListField::requery(const QString& text)
{
    const QList<Reference> found =
        referencesContaining(m_dataset.connection(), referencedTable(m_source), text, ListedRows);
    m_list->clear();
    for (const Reference& r : found) {
        auto* item = new QListWidgetItem(r.name, m_list);
        item->setData(Qt::UserRole, r.key);
    }
    // Preselects the first match, so leaving after typing copies it. With no match the current row
    // is -1, and left() reloads the product's value instead.
    m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
}

void InlineListField::showList()
{
    QWidget* window = m_edit->window();
    if (m_list->parentWidget() != window)
        m_list->setParent(window);
    const QPoint at = m_edit->mapTo(window, QPoint(0, m_edit->height()));
    // Placed right under the edit, at the same width and eight text lines tall.
    m_list->setGeometry(at.x(), at.y(), m_edit->width(), m_edit->fontMetrics().height() * 8);
    m_list->show();
    m_list->raise();
}

void InlineListField::move(int step)
{
    // An arrow key pressed before anything is listed queries the current text first; if that still
    // finds nothing, nothing moves.
    if (m_list->count() == 0)
        requery(m_edit->text());
    if (m_list->count() == 0)
        return;
    // Clamped at both ends: Up on row 0 stays on row 0, and with 5 rows, Down on row 4 stays on
    // row 4.
    const int row = qBound(0, m_list->currentRow() + step, m_list->count() - 1);
    m_list->setCurrentRow(row);
    copyCurrent();
}

void InlineListField::copyCurrent()
{
    const QListWidgetItem* item = m_list->currentItem();
    if (item)
        copy(item->data(Qt::UserRole), item->text());
}

void InlineListField::copy(const QVariant& key, const QString& name)
{
    const auto state = m_dataset.state();
    if (state != data::Dataset::State::Insert && state != data::Dataset::State::Edit)
        return;
    // The key goes into the product's key column and the name into this field's column, with an
    // empty name stored as NULL.
    m_dataset.setValue(m_source.productKeyColumn, key);
    m_dataset.setValue(m_column, name.isEmpty() ? QVariant() : QVariant(name));
    load();
}

void InlineListField::choose(const QVariant& key)
{
    // A key with no row in the source table is ignored, leaving the product unchanged.
    if (const std::optional<QString> name = referenceName(m_dataset.connection(), referencedTable(m_source), key))
        copy(key, *name);
}

void InlineListField::left()
{
    m_list->hide();
    // Leaving without having typed only hides the list.
    if (!m_typed)
        return;
    m_typed = false;
    // Text made only of spaces counts as empty and clears both columns.
    if (m_edit->text().trimmed().isEmpty())
        copy(QVariant(), QString());
    else if (m_list->currentItem())
        copyCurrent();
    else
        load();
}

bool InlineListField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return false;
    if (event->type() == QEvent::FocusOut) {
        left();
    } else if (event->type() == QEvent::KeyPress && !m_edit->text().isEmpty()) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            move(1);
            showList();
            // Consumed, so the caret does not move as well.
            return true;
        case Qt::Key_Up:
        case Qt::Key_Left:
            move(-1);
            showList();
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace catalogue
