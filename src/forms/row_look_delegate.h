#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

namespace data {
class Dataset;
}

namespace forms {

// How a grid draws one row: its text colour and whether it is struck through.
struct RowLook {
    QColor colour; // invalid: the grid's own
    bool struck = false;
};

// Draws every cell of a row as the screen's rule for that row says (grey
// and struck through for cancelled rows, red for exchanged ones, …).
class RowLookDelegate final : public QStyledItemDelegate {
public:
    using Rule = std::function<RowLook(int row)>;

    RowLookDelegate(Rule rule, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Rule m_rule;
};

// Draws the rows of a dataset whose CANCELADO is 1 grey and struck through.
RowLookDelegate* cancelledRowsLook(const data::Dataset& rows, QObject* parent);

} // namespace forms
