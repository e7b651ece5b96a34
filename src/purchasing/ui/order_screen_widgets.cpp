/*
 * Builds the widgets that both purchase-order screens make alike. These are line edits named for
 * tests, and a four-button navigation strip whose buttons only report a step to the caller's move
 * function.
 */
#include "purchasing/ui/order_screen_widgets.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace purchasing {

QLineEdit* orderTextBox(const char* name, bool readOnly)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QList<QPushButton*> addNavigation(QBoxLayout* row, const std::function<void(int step)>& move)
{
    // ±1 means one row. ±2 stands for first and last, and the caller's move interprets it that
    // way.
    const std::tuple<const char*, const char*, int> moves[] = {
        {"|<", "btPrimeiro", -2}, {"<", "btAnterior", -1}, {">", "btProximo", 1}, {">|", "btUltimo", 2}};
    QList<QPushButton*> buttons;
    for (const auto& [text, name, step] : moves) {
        auto* b = new QPushButton(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(name));
        // Every button gets the width of the widest caption, ">|", plus a margin, so all four are
        // equal.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 24);
        const int s = step;
        QObject::connect(b, &QPushButton::clicked, b, [move, s] { move(s); });
        row->addWidget(b);
        buttons << b;
    }
    return buttons;
}

} // namespace purchasing
