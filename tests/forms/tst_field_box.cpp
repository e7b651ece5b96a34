// Where a box of fields puts each field: along the rows of its columns, or,
// as a table, down each column under its title with the row titles naming them.
#include "forms/field_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

// Qt Test case that reads a FieldBox's grid layout back to find the cell each placed control lands
// in and where its caption or table titles went.
class TstFieldBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placesEachField_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("table");          // two row titles, three column titles
        QTest::addColumn<QString>("entries");     // F: a field, S: a place left empty
        QTest::addColumn<QList<QPoint>>("cells"); // each field's control, (column, row)

        // With one column every field starts a new row, its caption at grid column 0 and its
        // control at column 1.
        QTest::newRow("one column") << 1 << false << "FFF" << QList<QPoint>{{1, 0}, {1, 1}, {1, 2}};
        // Each field takes two grid columns, caption then control, so with two columns the
        // controls sit at columns 1 and 3 and the third field wraps to row 1.
        QTest::newRow("two columns") << 2 << false << "FFF" << QList<QPoint>{{1, 0}, {3, 0}, {1, 1}};
        // The skipped place uses up the second place of row 0 without a widget, so the second
        // field is pushed to the start of row 1.
        QTest::newRow("a place left empty") << 2 << false << "FSFF" << QList<QPoint>{{1, 0}, {1, 1}, {3, 1}};
        // In a table row 0 holds the column titles and column 0 the row titles; the four fields
        // fill column 1 down rows 1 and 2, then move on to column 2.
        QTest::newRow("table, down each column")
            << 3 << true << "FFFF" << QList<QPoint>{{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    }
    void placesEachField()
    {
        QFETCH(int, columns);
        QFETCH(bool, table);
        QFETCH(QString, entries);
        QFETCH(QList<QPoint>, cells);

        forms::FieldBox box(QStringLiteral("Valores"), columns);
        // The unique_ptr deletes the group box when each data row ends.
        const std::unique_ptr<QGroupBox> owner(box.box());
        if (table)
            box.setTable({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")},
                         {QStringLiteral("Lucro:"), QStringLiteral("Valor:")});
        QList<QLabel*> captions;
        QList<QLineEdit*> controls;
        for (const QChar entry : entries) {
            if (entry == QLatin1Char('S')) {
                box.skip();
                continue;
            }
            // Numbered by controls.size(), so a skipped place takes no number.
            captions << new QLabel(QStringLiteral("Campo %1:").arg(controls.size()));
            controls << new QLineEdit;
            box.place(captions.last(), controls.last());
        }
        // Shown so that isVisible below tells whether a caption itself is hidden; a widget whose
        // window was never shown is never visible.
        owner->show();

        QGridLayout* grid = box.grid();
        for (int i = 0; i < controls.size(); ++i) {
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(controls[i]), &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(QPoint(column, row), cells[i]);
            if (table) {
                QVERIFY(!captions[i]->isVisible()); // the row title names it
                // Row 1 is titled "Lucro:" and row 2 "Valor:", in the order the row titles were
                // given.
                QCOMPARE(qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget())->text(),
                         row == 1 ? QStringLiteral("Lucro:") : QStringLiteral("Valor:"));
            } else {
                // Without a table the caption sits in the cell just left of its control.
                QCOMPARE(grid->itemAtPosition(row, column - 1)->widget(), captions[i]);
                QVERIFY(captions[i]->isVisible());
            }
        }
        // The second column title, "II", is at grid column 2, so the titles start at column 1,
        // above the first column of controls.
        if (table)
            QCOMPARE(qobject_cast<QLabel*>(grid->itemAtPosition(0, 2)->widget())->text(), QStringLiteral("II"));
    }

    // Controls beside a field share its line, in the order added, and the
    // line keeps the field's place.
    void controlsBesideAField()
    {
        forms::FieldBox box(QStringLiteral("Produto"), 1);
        const std::unique_ptr<QGroupBox> owner(box.box());
        auto* field = new QLineEdit;
        box.place(new QLabel(QStringLiteral("Unidade:")), field);
        box.place(new QLabel(QStringLiteral("Cor:")), new QLineEdit);
        auto* first = new QLabel(QStringLiteral("a"));
        auto* second = new QLabel(QStringLiteral("b"));
        box.addBeside(field, first);
        box.addBeside(field, second);
        QVERIFY(box.holds(field));

        // The field now lives inside a line widget, which also takes the controls added beside it.
        QWidget* line = field->parentWidget();
        QCOMPARE(first->parentWidget(), line);
        QCOMPARE(second->parentWidget(), line);
        QCOMPARE(line->layout()->indexOf(field), 0);
        QCOMPARE(line->layout()->indexOf(first), 1);
        QCOMPARE(line->layout()->indexOf(second), 2);
        // The line, not the field, holds the field's cell (0, 1) in the grid.
        QCOMPARE(box.grid()->itemAtPosition(0, 1)->widget(), line);
    }
};

QTEST_MAIN(TstFieldBox)
#include "tst_field_box.moc"
