#pragma once

#include <QStringList>

class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;

namespace forms {

// Where a box of fields sits in a register screen's grid of boxes.
struct BoxPlace {
    int row = -1; // -1: below the boxes already in its column
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// A titled box of a register screen's field panel holding its fields in
// several columns: each field is its caption (right-aligned) and its control
// (left-aligned), placed one after the other along each row.
//
// As a table (setTable), the box has a title over each column and a title
// before each row instead: the fields fill each column from the top, their
// own captions hidden (the row title names them).
class FieldBox final {
public:
    FieldBox(const QString& title, int columns);

    QGroupBox* box() const { return m_box; }
    QGridLayout* grid() const { return m_grid; }

    // The next field's place; its caption may be null (a control of its own).
    void place(QLabel* caption, QWidget* control);
    // Leaves the next place empty.
    FieldBox& skip();
    // A control right of `placed` (a control of this box), on its line.
    void addBeside(QWidget* placed, QWidget* control);
    bool holds(QWidget* control) const;
    FieldBox& setTable(const QStringList& columnTitles, const QStringList& rowTitles);

private:
    QGroupBox* m_box;
    QGridLayout* m_grid;
    int m_columns;
    int m_rows = 0; // of a table
    int m_next = 0; // places taken
};

// Puts `beside` right of `control`, on one line with it. When control is
// already on such a line, beside joins it and nothing is returned; else the
// new line is returned, to be placed where control was.
QWidget* lineUp(QWidget* control, QWidget* beside);

} // namespace forms
