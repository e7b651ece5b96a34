#pragma once

#include <QObject>

class QWidget;

namespace platform {

// Makes Enter/Return act as Tab on a form: in a line edit, spin box, date edit,
// combo box, check box or radio button it moves the focus to the next control
// in tab order instead of reaching the dialog's default button; on a push
// button it clicks that button. Multi-line text editors keep Enter as a line
// break; anywhere else Enter works as Qt makes it work.
//
// It acts on the Enter presses the focused control leaves unhandled, which Qt
// hands on to the form, so it is installed once on the form:
//     platform::EnterNavigation::install(this);
class EnterNavigation final : public QObject {
    Q_OBJECT
public:
    // Installs a filter owned by form.
    static void install(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterNavigation(QWidget* form);

    QWidget* m_form;
};

} // namespace platform
