/*
 * Shows an account's party as two read-only boxes and a search button inside one editor widget,
 * bound to the name column through forms::Field. display fills the name from the field's own value
 * and the code from codeColumn of the same dataset row. The button runs the find callback the
 * owner supplies, and it is the only part that takes focus.
 */
#include "finance/ui/party_field.h"

#include "data/dataset.h"
#include "forms/text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace finance {

PartyField::PartyField(data::Dataset& dataset, const QString& column, const QString& label, QString codeColumn,
                       Names names, std::function<void()> find, QWidget* parent)
    : Field(dataset, column, label, forms::FieldOptions()), m_codeColumn(std::move(codeColumn)),
      m_editor(new QWidget(parent)), m_code(new QLineEdit), m_name(new QLineEdit),
      m_find(new QPushButton(QStringLiteral("...")))
{
    m_code->setObjectName(QString::fromLatin1(names.code));
    m_name->setObjectName(QString::fromLatin1(names.name));
    // Both boxes are only written by display, so they take no typing and no focus.
    for (QLineEdit* box : {m_code, m_name}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    m_code->setFixedWidth(forms::boxWidth(m_code, 8));
    m_name->setFixedWidth(forms::boxWidth(m_name, 40));
    m_find->setObjectName(QString::fromLatin1(names.button));
    m_find->setToolTip(names.hint);
    // The button is sized to its three dots plus 24 pixels of padding.
    m_find->setFixedWidth(m_find->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    m_editor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(m_editor);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_code);
    row->addWidget(m_name);
    row->addWidget(m_find);
    row->addStretch();
    // The editor is the connection's context, so the find callback is dropped along with the
    // editor widget.
    QObject::connect(m_find, &QPushButton::clicked, m_editor, std::move(find));
}

QWidget* PartyField::focusTarget() const { return m_find; }

void PartyField::display(const QVariant& value)
{
    // The code shows when either the name or the code column holds a value, so a row with a code
    // but no name still shows its code; when both are invalid both boxes clear.
    const bool shown = value.isValid() || m_dataset.value(m_codeColumn).isValid();
    m_name->setText(value.toString());
    m_code->setText(shown ? m_dataset.value(m_codeColumn).toString() : QString());
}

} // namespace finance
