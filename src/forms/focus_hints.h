#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

namespace forms {

// The hints of a screen's controls: each shown while its control has the
// focus, through `show`, which gets an empty text when the control is left.
class FocusHints final : public QObject {
    Q_OBJECT
public:
    using Show = std::function<void(const QString& hint)>;

    FocusHints(Show show, QObject* parent);
    void add(QWidget* control, const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Show m_show;
    QHash<QObject*, QString> m_hints; // by control
};

} // namespace forms
