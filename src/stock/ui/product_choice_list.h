#pragma once

#include "stock/price_adjustment.h"

#include <QTableWidget>

namespace stock {

// The products matching what is typed into a barcode or name box, dropped
// down under the boxes over whatever lies below: barcode, name and
// reference, one row each, never taking the focus.
class ProductChoiceList final : public QTableWidget {
    Q_OBJECT
public:
    explicit ProductChoiceList(QWidget* parent);

    // Lists the choices under `barcode`, as wide as to the right edge of
    // `name` (ten rows in view at most), the first one chosen.
    void showChoices(const QList<ProductChoice>& choices, QWidget* barcode, QWidget* name);
    // Moves the chosen row by step within the rows listed; returns it (-1 when none).
    int moveBy(int step);
};

} // namespace stock
