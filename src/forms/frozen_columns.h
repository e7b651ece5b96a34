#pragma once

#include <QObject>

class QTableView;

namespace forms {

// Keeps the first columns of a grid in place while the rest scroll sideways:
// a second view of the same model and selection laid over the grid's left
// edge, scrolled up and down with it.
class FrozenColumns final : public QObject {
    Q_OBJECT
public:
    explicit FrozenColumns(QTableView* grid);
    ~FrozenColumns() override;

    void setCount(int columns);
    int count() const { return m_count; }
    QTableView* view() const { return m_frozen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QTableView* m_grid;
    QTableView* m_frozen;
    int m_count = 0;
};

} // namespace forms
