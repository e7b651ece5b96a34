/*
 * Builds, reads and fills amount boxes in the pt-BR format of core::ptbr. moneyBox() creates a
 * box, showMoney() writes to it, moneyIn() reads leniently and typedMoney() reads strictly,
 * throwing an OperationError.
 */
#include "pos/ui/money_box.h"

#include "core/ptbr.h"
#include "platform/operation_error.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace pos {

QLineEdit* moneyBox(const char* objectName, bool readOnly)
{
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(objectName));
    box->setAlignment(Qt::AlignRight);
    box->setReadOnly(readOnly);
    if (readOnly)
        box->setFocusPolicy(Qt::NoFocus);
    else
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,18}(,[0-9]{0,2})?")), box));
    // Every box starts showing a default-constructed Money, formatted.
    showMoney(box, {});
    return box;
}

core::Money moneyIn(const QLineEdit* box)
{
    return core::ptbr::parseMoney(box->text().trimmed()).value_or(core::Money());
}

core::Money typedMoney(const QLineEdit* box, const QString& caption)
{
    // The ceiling is parsed once, on first use.
    static const core::Money largest = *core::ptbr::parseMoney(u"999999999999,99");
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return {};
    const std::optional<core::Money> m = core::ptbr::parseMoney(text);
    // Both unreadable text and amounts above the ceiling are refused with one message naming the
    // box's caption.
    if (!m || *m > largest)
        throw platform::OperationError(
            platform::MessageIcon::Warning, QStringLiteral("Atenção"),
            QStringLiteral("Valor inválido em %1: %2\r\rInforme no máximo 12 dígitos antes da "
                           "vírgula.")
                .arg(caption, text));
    return *m;
}

void showMoney(QLineEdit* box, core::Money value) { box->setText(core::ptbr::money(value)); }

} // namespace pos
