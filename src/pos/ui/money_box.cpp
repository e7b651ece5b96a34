#include "pos/ui/money_box.h"

#include "core/ptbr.h"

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
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,18}(,[0-9]{0,2})?")), box));
    showMoney(box, {});
    return box;
}

core::Money moneyIn(const QLineEdit* box)
{
    return core::ptbr::parseMoney(box->text().trimmed()).value_or(core::Money());
}

void showMoney(QLineEdit* box, core::Money value)
{
    box->setText(core::ptbr::money(value));
}

} // namespace pos
