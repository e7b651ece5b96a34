/*
 * Implements the message service with a modal QMessageBox built on the stack for each call.
 * prepare sets the icon, title and plain-text body that show and ask share, so the two differ only
 * in their buttons and result. Each call blocks in exec until the box is closed.
 */
#include "platform/ui/widget_message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the enum, which then shows no icon.
    return QMessageBox::NoIcon;
}

void prepare(QMessageBox& box, MessageIcon icon, const QString& caption, const QString& text)
{
    box.setIcon(toQt(icon));
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(withPlainLineBreaks(text));
}

} // namespace

void WidgetMessageService::show(MessageIcon icon, const QString& caption, const QString& text)
{
    QMessageBox box(QApplication::activeWindow());
    prepare(box, icon, caption, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool WidgetMessageService::ask(MessageIcon icon, const QString& caption, const QString& text,
                               DefaultButton defaultButton)
{
    QMessageBox box(QApplication::activeWindow());
    prepare(box, icon, caption, text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // The labels are set here, so they read Sim and Não whether or not Qt's translations are
    // loaded.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    box.setDefaultButton(defaultButton == DefaultButton::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Escape or closing the box counts as No, so only an explicit Yes makes ask return true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace platform
