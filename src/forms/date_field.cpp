/*
 * Date boxes and date-and-time boxes in the pt-BR day/month/year form. The constructor sets the
 * placeholder and width by kind. format renders the stored value through core::ptbr, and parse
 * turns typed text back into a QDate or QDateTime, or gives no value when the text is not one.
 */
#include "forms/date_field.h"

#include "core/ptbr.h"
#include "forms/text_field.h"

#include <QDateTime>
#include <QLineEdit>

namespace forms {

QLineEdit* periodDateEdit(const char* objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    // The mask takes eight digits with the slashes fixed; places not yet filled show as
    // underscores.
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    // As wide as one character more than a full date, plus 16 pixels of room.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return edit;
}

DateField::DateField(data::Dataset& dataset, const QString& column, const QString& label, Kind kind,
                     FieldOptions options, QWidget* parent)
    : ParsedField(dataset, column, label, options, parent), m_kind(kind)
{
    lineEdit()->setPlaceholderText(kind == Kind::Date ? QStringLiteral("dd/mm/aaaa")
                                                      : QStringLiteral("dd/mm/aaaa hh:mm:ss"));
    // Ten characters fit "dd/mm/aaaa"; nineteen fit "dd/mm/aaaa hh:mm:ss".
    lineEdit()->setFixedWidth(boxWidth(lineEdit(), kind == Kind::Date ? 10 : 19));
}

QString DateField::format(const QVariant& value) const
{
    return m_kind == Kind::Date ? core::ptbr::date(value.toDate()) : core::ptbr::dateTime(value.toDateTime());
}

std::optional<QVariant> DateField::parse(const QString& text) const
{
    if (m_kind == Kind::Date) {
        const auto date = core::ptbr::parseDate(text);
        return date ? std::optional<QVariant>(*date) : std::nullopt;
    }
    // The form with seconds is tried first. Text without seconds fails it and is read by the
    // second form, with the seconds set to zero.
    for (const QString& format : {QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm")}) {
        const QDateTime moment = QDateTime::fromString(text, format);
        if (moment.isValid())
            return QVariant(moment);
    }
    // Neither form matched, so nothing is written and the input stays invalid.
    return std::nullopt;
}

} // namespace forms
