/*
 * Generalises the masked-number field. A DigitsFormat supplies the input mask, the box width in
 * characters, an optional check and that check's message, and four factories give the CNPJ, CPF,
 * phone and mobile variants. Every user edit stores the digits of the text, or NULL when there are
 * none. When the format has a check, leaving the box while the dataset is inserting or editing
 * validates the digits; on failure it shows the warning, clears the column and reloads the box.
 */
#include "catalogue/ui/digits_field.h"

#include "core/cnpj.h"
#include "core/cpf.h"
#include "data/dataset.h"
#include "forms/text_field.h"
#include "platform/message_service.h"

#include <QEvent>
#include <QLineEdit>
#include <QScopeGuard>

namespace catalogue {

DigitsFormat cnpjFormat()
{
    // Width 18 matches the 18 characters of the masked text "##.###.###/####-##"; likewise CPF is
    // 14, phone is 13 and mobile is 14.
    return {QStringLiteral("99.999.999/9999-99;_"), 18, [](QStringView d) { return core::cnpj::isValid(d); },
            QStringLiteral("CNPJ inválido!")};
}

DigitsFormat cpfFormat()
{
    return {QStringLiteral("999.999.999-99;_"), 14, [](QStringView d) { return core::cpf::isValid(d); },
            QStringLiteral("CPF inválido!")};
}

// No check and no message: the empty std::function makes left() return at once, so any digits
// typed are kept.
DigitsFormat phoneFormat() { return {QStringLiteral("(99)9999-9999;_"), 13, {}, {}}; }

DigitsFormat mobileFormat() { return {QStringLiteral("(99)99999-9999;_"), 14, {}, {}}; }

DigitsField::DigitsField(data::Dataset& dataset, const QString& column, const QString& label, DigitsFormat format,
                         platform::MessageService& messages, forms::FieldOptions options, QWidget* parent)
    : Field(dataset, column, label, options), m_format(std::move(format)), m_messages(messages),
      m_edit(new QLineEdit(parent))
{
    m_edit->setObjectName(QStringLiteral("ed") + column);
    m_edit->setInputMask(m_format.inputMask);
    m_edit->setFixedWidth(forms::boxWidth(m_edit, m_format.characters));
    m_edit->installEventFilter(this);
    setEditable(true);
    QObject::connect(m_edit, &QLineEdit::textEdited, this, [this] {
        const QString d = digits();
        store(d.isEmpty() ? QVariant() : QVariant(d));
    });
}

QWidget* DigitsField::editor() const { return m_edit; }

// Every format, CPF and phones included, takes its stored digits from core::cnpj::digitsOf.
QString DigitsField::digits() const { return core::cnpj::digitsOf(m_edit->text()); }

void DigitsField::display(const QVariant& value)
{
    loading([&] { m_edit->setText(value.isValid() && !value.isNull() ? value.toString() : QString()); });
}

void DigitsField::left()
{
    const auto state = m_dataset.state();
    // An empty isValid (phone, mobile) skips the check entirely. m_checking stops the nested
    // FocusOut caused by the message box.
    if (!m_format.isValid || m_checking ||
        (state != data::Dataset::State::Insert && state != data::Dataset::State::Edit))
        return;
    const QString d = digits();
    // Partly typed numbers also reach isValid; for example, a CPF with 9 of its 11 digits is
    // passed in, and the check decides whether it fails.
    if (d.isEmpty() || m_format.isValid(d))
        return;
    m_checking = true; // the message box takes the focus
    const auto done = qScopeGuard([this] { m_checking = false; });
    m_messages.show(platform::MessageIcon::Warning, QStringLiteral("Atenção"), m_format.invalidText);
    // The column becomes NULL and load() displays that, emptying the box.
    store(QVariant());
    load();
}

bool DigitsField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        left();
    // Returns false so the line edit still processes the event.
    return false;
}

} // namespace catalogue
