/*
 * Edits a key column through a code box. Each text change is turned into a key of the column's
 * type. The source table is then queried for that key's name, and the key is stored only when a
 * row is found. display shows a stored key with its name and marks the input valid. The search
 * button opens a search screen and types the chosen key into the box, which then takes the same
 * text-change path. Both handlers run inside runScreenAction, so a failed name query is reported
 * through the message service.
 */
#include "forms/lookup_field.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "forms/screen_action.h"
#include "forms/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace forms {

LookupField::LookupField(data::Dataset& dataset, const QString& column, const QString& label, LookupSource source,
                         SearchScreens* searches, platform::MessageService& messages, FieldOptions options,
                         QWidget* parent)
    : Field(dataset, column, label, options), m_source(std::move(source)), m_searches(searches), m_messages(messages),
      m_editor(new QWidget(parent)), m_code(new QLineEdit), m_name(new QLabel), m_searchButton(new QToolButton)
{
    m_editor->setObjectName(QStringLiteral("lk") + column);
    m_code->setObjectName(QStringLiteral("ed") + column);
    m_code->setFixedWidth(boxWidth(m_code, 8));
    m_searchButton->setObjectName(QStringLiteral("bt") + column);
    m_searchButton->setText(QStringLiteral("..."));
    m_searchButton->setFocusPolicy(Qt::NoFocus);
    // With no search service the button is hidden, and search() returns at once.
    m_searchButton->setVisible(searches != nullptr);
    m_name->setObjectName(QStringLiteral("lbl") + column);
    m_name->setMinimumWidth(boxWidth(m_name, 30));
    auto* row = new QHBoxLayout(m_editor);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_code);
    row->addWidget(m_searchButton);
    // Stretch 1 gives the name label the rest of the row's width.
    row->addWidget(m_name, 1);
    setEditable(true);
    QObject::connect(m_code, &QLineEdit::textChanged, m_code,
                     [this](const QString& text) { runScreenAction(m_messages, [&] { changed(text); }); });
    QObject::connect(m_searchButton, &QToolButton::clicked, m_code,
                     [this] { runScreenAction(m_messages, [this] { search(); }); });
}

QWidget* LookupField::editor() const { return m_editor; }

QWidget* LookupField::focusTarget() const { return m_code; }

QVariant LookupField::keyOf(const QString& text) const
{
    // This is the type of the field's own column in the dataset's table, not of the source table's
    // key column.
    const data::ColumnType type = m_dataset.connection().metadata(m_dataset.table()).typeOf(m_column);
    // Non-integer columns take the trimmed text as the key. For an integer column, "12" gives 12,
    // while "12a" fails toLongLong and gives an invalid QVariant.
    if (type.kind != data::ColumnType::Kind::Integer)
        return text;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok ? QVariant(number) : QVariant();
}

std::optional<QString> LookupField::nameOf(const QVariant& key) const
{
    // Table and column names are spliced in from LookupSource; only the key is bound as a
    // parameter.
    const QVariant name = m_dataset.connection().queryValue(
        QStringLiteral("select %1 from %2 where %3 = ?").arg(m_source.nameColumn, m_source.table, m_source.keyColumn),
        {key});
    if (!name.isValid())
        return std::nullopt;
    return name.toString();
}

void LookupField::display(const QVariant& value)
{
    const bool empty = !value.isValid() || value.isNull();
    loading([&] { m_code->setText(data::DatasetModel::displayText(value)); });
    // A stored value is trusted. Its name is read only when it is not NULL, and a key with no row
    // shows an empty name but still counts as valid.
    m_name->setText(empty ? QString() : nameOf(value).value_or(QString()));
    m_valid = true;
}

void LookupField::changed(const QString& text)
{
    if (isLoading())
        return;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_name->clear();
        m_valid = true;
        store({});
        return;
    }
    const QVariant key = keyOf(trimmed);
    m_valid = false; // until the name is read
    // A text that is no key, such as letters for an integer column, skips the query and ends
    // invalid.
    const std::optional<QString> name = key.isValid() ? nameOf(key) : std::nullopt;
    m_name->setText(name.value_or(QString()));
    // An unknown code leaves the column holding its previous value. saveRow then refuses through
    // hasValidInput until the code is fixed or cleared.
    m_valid = name.has_value();
    if (m_valid)
        store(key);
}

void LookupField::search()
{
    if (!m_searches)
        return;
    if (const std::optional<QVariant> key = m_searches->open(m_source.search, m_editor)) {
        // Setting the text runs changed(), which reads the name and stores the key.
        m_code->setText(key->toString());
        m_code->setFocus();
    }
}

} // namespace forms
