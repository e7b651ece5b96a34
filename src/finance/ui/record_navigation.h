#pragma once

#include <QList>

#include <functional>

class QPushButton;

namespace data {
class Dataset;
}

namespace finance {

// The buttons "|<", "<", ">" and ">|" that walk the rows of a dataset, each
// narrow and handed to `place` with its action (which places and connects
// it, as the screen runs its actions). Returns them in that order.
using PlaceNavigationButton =
    std::function<QPushButton*(const QString& text, const char* objectName, std::function<void()> move)>;
QList<QPushButton*> addRecordNavigation(data::Dataset& rows, const PlaceNavigationButton& place);

} // namespace finance
