/*
 * Makes the four record-navigation buttons from a table of caption, object name and Dataset
 * member, and leaves their placement and wiring to the caller's place function.
 */
#include "finance/ui/record_navigation.h"

#include "data/dataset.h"

#include <QPushButton>

#include <tuple>

namespace finance {

QList<QPushButton*> addRecordNavigation(data::Dataset& rows, const PlaceNavigationButton& place)
{
    const std::tuple<const char*, const char*, bool (data::Dataset::*)()> moves[] = {
        {"|<", "btPrimeiro", &data::Dataset::first},
        {"<", "btAnterior", &data::Dataset::prior},
        {">", "btProximo", &data::Dataset::next},
        {">|", "btUltimo", &data::Dataset::last},
    };
    QList<QPushButton*> buttons;
    for (const auto& [text, objectName, move] : moves) {
        // The member pointer is copied into step so the lambda holds its own copy after the loop
        // ends.
        auto step = move;
        QPushButton* b = place(QString::fromLatin1(text), objectName, [&rows, step] { (rows.*step)(); });
        b->setMinimumWidth(0);
        // Every button gets the width of ">|" plus 24 pixels, so all four come out the same size
        // whatever their caption.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 24);
        buttons << b;
    }
    return buttons;
}

} // namespace finance
