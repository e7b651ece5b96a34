/*
 * Builds the dialog frame from top to bottom: the title band, a body layout that takes the spare
 * height, a separator line and a button row. Buttons made through addButton run their actions
 * through run, and run goes to runScreenAction. reject asks the subclass hasUnsavedChanges before
 * it closes and calls discardChanges once the user agrees. fitToScreen sizes the window from its
 * size hints, within the monitor's free area, and centres it over the window it was opened from.
 */
#include "forms/screen_shell.h"

#include "forms/record_navigator.h"
#include "forms/screen_action.h"
#include "forms/screen_title.h"
#include "platform/message_service.h"
#include "platform/ui/enter_navigation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace forms {

ScreenShell::ScreenShell(platform::MessageService& messages, QWidget* parent) : QDialog(parent), m_messages(messages)
{
    auto* root = new QVBoxLayout(this);
    // There is no top margin, so the title band meets the top edge. Only the bottom gets 12 px.
    root->setContentsMargins(0, 0, 0, 12);
    root->setSpacing(10);

    m_title = makeScreenTitle();
    root->addWidget(m_title);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(12, 0, 12, 0);
    m_body->setSpacing(8);
    // Stretch 1 gives the body all the extra height, so the title, the separator and the buttons
    // keep their natural size.
    root->addLayout(m_body, 1);

    m_separator = new QFrame;
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    root->addWidget(m_separator);

    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(12, 0, 12, 0);
    root->addLayout(m_buttons);

    platform::EnterNavigation::install(this);

    // F1 presses the screen's help button, on the screens that have a page.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // With this context, F1 fires only while the focus is inside this dialog, so a screen opened
    // over another does not press the other's help button.
    help->setContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        // The button is looked up by name at each press, so a btAjuda added later by a subclass is
        // found. With no such button, or a disabled one, F1 does nothing.
        if (auto* button = findChild<QPushButton*>(QStringLiteral("btAjuda")); button && button->isEnabled())
            button->click();
    });
}

void ScreenShell::setTitle(const QString& title)
{
    setWindowTitle(title);
    m_title->setText(title);
}

void ScreenShell::setSeparatorVisible(bool visible) { m_separator->setVisible(visible); }

void ScreenShell::fitToScreen()
{
    // Room for the window's title bar, which the available area still counts.
    constexpr int TitleBar = 32;
    // The host is the top-level window of the parent; without a parent the dialog places itself
    // against its own geometry.
    const QWidget* host = parentWidget() ? parentWidget()->window() : this;
    const QScreen* monitor = host->screen();
    // The start is the preferred size, but never smaller than the minimum size hint.
    QSize wanted = sizeHint().expandedTo(minimumSizeHint());
    if (!monitor) {
        resize(wanted);
        return;
    }
    const QRect room = monitor->availableGeometry().adjusted(0, TitleBar, 0, 0);
    // The size is bounded to the free area, then raised back to the minimum. Example: wanted
    // 1200x900 on a 1366x728 free area gives a room of 1366x696, so the window becomes 1200x696,
    // unless the minimum height is more than 696.
    wanted = wanted.boundedTo(room.size()).expandedTo(minimumSizeHint());
    resize(wanted);
    // Over the window it was opened from, as a dialog opens, but whole on the monitor.
    QRect placed(QPoint(), wanted);
    placed.moveCenter(host->geometry().center());
    // The left edge is kept between room.left and room.right+1-width. Example: with a room from 0
    // to 1365 and a width of 1200, the left edge stays in 0..166. qMax pins a window wider than
    // the room to the left edge.
    placed.moveLeft(qBound(room.left(), placed.left(), qMax(room.left(), room.right() + 1 - wanted.width())));
    placed.moveTop(qBound(room.top(), placed.top(), qMax(room.top(), room.bottom() + 1 - wanted.height())));
    // A dialog with no parent is sized but left where the window system puts it.
    if (host != this)
        move(placed.topLeft());
}

QPushButton* ScreenShell::makeButton(const QString& text, const char* objectName)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(objectName));
    const QFontMetrics metrics = button->fontMetrics();
    // The width is the wider of the text and the word "Localizar", plus 32 px. Standard buttons
    // with short captions therefore all share one width.
    button->setMinimumWidth(
        qMax(metrics.horizontalAdvance(QStringLiteral("Localizar")), metrics.horizontalAdvance(text)) + 32);
    return button;
}

QPushButton* ScreenShell::addButton(const QString& text, const char* objectName, std::function<void()> action)
{
    QPushButton* button = makeButton(text, objectName);
    m_buttons->addWidget(button);
    // The action is moved into the lambda, and every click goes through run, so an exception never
    // reaches the event loop.
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] { run(action); });
    return button;
}

bool ScreenShell::run(const std::function<void()>& action) { return runScreenAction(m_messages, action); }

void ScreenShell::reject()
{
    // When there are changes, answering no keeps the dialog open. Answering yes drops the changes
    // before the dialog closes.
    if (hasUnsavedChanges()) {
        if (!m_messages.ask(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                            QStringLiteral("Deseja sair sem salvar as alterações?"), m_leaveDefault))
            return;
        discardChanges();
    }
    QDialog::reject();
}

void ScreenShell::addRecordNavigator(data::Dataset& dataset)
{
    // The navigator has this dialog as its Qt parent, so it is deleted with the dialog.
    auto* navigator = new RecordNavigator(dataset, m_messages, this);
    // The navigator buttons take no focus, so Tab and Enter never stop on them.
    for (QPushButton* b : navigator->buttons()) {
        b->setFocusPolicy(Qt::NoFocus);
        m_buttons->addWidget(b);
    }
}

} // namespace forms
