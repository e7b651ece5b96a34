/*
 * Builds the title label: centred bold text drawn in the highlight colours, at 1.3 times the
 * label's default point size, under the name lblTitulo.
 */
#include "screen_title.h"

#include <QLabel>

namespace forms {

QLabel* makeScreenTitle(const QString& text)
{
    auto* title = new QLabel(text);
    title->setObjectName(QStringLiteral("lblTitulo"));
    title->setAlignment(Qt::AlignCenter);
    title->setMargin(10);
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Highlight);
    title->setForegroundRole(QPalette::HighlightedText);
    QFont font = title->font();
    font.setBold(true);
    // Example: a default size of 9 pt becomes 11.7 pt.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    return title;
}

} // namespace forms
