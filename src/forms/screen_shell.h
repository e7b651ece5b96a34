#pragma once

#include "platform/message_service.h"

#include <QDialog>

#include <functional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace data {
class Dataset;
}

namespace forms {

// The frame of a screen: the title band, a body the subclass fills, a
// separator and a row of buttons. Every button runs its action through
// runScreenAction, so refusals and errors are shown and never escape. Esc
// and closing the window ask "Deseja sair sem salvar as alterações?" while
// the subclass says it has unsaved changes; Enter moves to the next control.
class ScreenShell : public QDialog {
    Q_OBJECT
public:
    // Title band and window caption.
    void setTitle(const QString& title);

public Q_SLOTS:
    // Esc and closing the window come here.
    void reject() override;

protected:
    ScreenShell(platform::MessageService& messages, QWidget* parent);

    platform::MessageService& messages() const { return m_messages; }
    QVBoxLayout* body() const { return m_body; }
    QHBoxLayout* buttonRow() const { return m_buttons; }
    void setSeparatorVisible(bool visible);
    // Sizes the window to what its contents ask for, within the monitor it opens on.
    void fitToScreen();
    // The answer preselected when leaving with unsaved changes ("Sim" by default).
    void setLeaveQuestionDefault(platform::DefaultButton answer) { m_leaveDefault = answer; }

    // A button at the end of the row that runs action.
    QPushButton* addButton(const QString& text, const char* objectName, std::function<void()> action);
    // A button of the row's standard width, not yet placed or connected.
    static QPushButton* makeButton(const QString& text, const char* objectName);
    // First / prior / next / last buttons at the end of the row, moving over
    // the rows of dataset.
    void addRecordNavigator(data::Dataset& dataset);
    // Runs an action as a button would; false when it failed (already shown).
    bool run(const std::function<void()>& action);

    virtual bool hasUnsavedChanges() const { return false; }
    // Drops the unsaved changes once the user agreed to leave without them.
    virtual void discardChanges() {}

private:
    platform::MessageService& m_messages;
    platform::DefaultButton m_leaveDefault = platform::DefaultButton::Yes;
    QLabel* m_title;
    QVBoxLayout* m_body;
    QFrame* m_separator;
    QHBoxLayout* m_buttons;
};

} // namespace forms
