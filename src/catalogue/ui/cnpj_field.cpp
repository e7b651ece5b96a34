/*
 * A dataset field for a CNPJ. A masked QLineEdit shows the punctuation while only the digits are
 * stored, and leaving the box runs the check. Every user edit stores through textEdited, so the
 * value is already in the dataset when left() validates it. A number that fails is warned about,
 * set to NULL in the dataset and reloaded into the box.
 */
#include "catalogue/ui/cnpj_field.h"

#include "catalogue/cnpj.h"
#include "data/dataset.h"
#include "forms/text_field.h"
#include "platform/message_service.h"

#include <QEvent>
#include <QLineEdit>
#include <QScopeGuard>

namespace catalogue {

CnpjField::CnpjField(data::Dataset& dataset, const QString& column, const QString& label,
                     platform::MessageService& messages, forms::FieldOptions options, QWidget* parent)
    : Field(dataset, column, label, options)
    , m_messages(messages)
    , m_edit(new QLineEdit(parent))
{
    m_edit->setObjectName(QStringLiteral("ed") + column);
    // Fourteen required digits, with "_" marking blanks. The dots, slash and dash stay in text(),
    // which is why digits() keeps only the digit characters.
    m_edit->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    m_edit->setFixedWidth(forms::boxWidth(m_edit, 18));
    m_edit->installEventFilter(this);
    setEditable(true);
    QObject::connect(m_edit, &QLineEdit::textEdited, this, [this] {
        // An empty box stores NULL rather than an empty string.
        const QString d = digits();
        store(d.isEmpty() ? QVariant() : QVariant(d));
    });
}

QWidget* CnpjField::editor() const
{
    return m_edit;
}

QString CnpjField::digits() const
{
    QString d;
    for (const QChar c : m_edit->text()) {
        if (c.isDigit())
            d += c;
    }
    return d;
}

void CnpjField::display(const QVariant& value)
{
    // The value is set inside loading(); textEdited is not emitted for setText, so displaying a
    // value never stores it back.
    loading([&] { m_edit->setText(value.isValid() && !value.isNull() ? value.toString() : QString()); });
}

void CnpjField::left()
{
    const auto state = m_dataset.state();
    // Checks only while the dataset is inserting or editing. m_checking blocks the second FocusOut
    // raised when the warning box takes the focus.
    if (m_checking || (state != data::Dataset::State::Insert && state != data::Dataset::State::Edit))
        return;
    const QString d = digits();
    if (d.isEmpty() || isValidCnpj(d))
        return;
    m_checking = true; // the message box takes the focus
    const auto done = qScopeGuard([this] { m_checking = false; });
    m_messages.show(platform::MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("CNPJ inválido!"));
    // Clears the column; load() then shows the NULL value, which empties the box.
    store(QVariant());
    load();
}

bool CnpjField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        left();
    // Never consumes the event, so the edit still handles its own focus change.
    return false;
}

} // namespace catalogue
