/*
 * Builds the pieces of the shift searches: a grid over a shift dataset, a cash-register picker,
 * and the runner that loads a query into the dataset.
 */
#include "cash/ui/shift_list.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "forms/grid_columns.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace cash {

QList<data::GridColumn> shiftColumns(const QStringList& captions)
{
    static const char* const columns[] = {"NM_CAIXA", "COD_AFCAIXA", "DT_ABERT", "HR_ABERT",
                                          "VL_ABERT", "DT_FECH",     "HR_FECH",  "VL_FECH"};
    QList<data::GridColumn> grid;
    // Captions are matched to the field names by position: the first caption heads NM_CAIXA, the
    // second COD_AFCAIXA, and so on.
    for (int i = 0; i < captions.size(); ++i)
        grid.append({QString::fromLatin1(columns[i]), captions[i]});
    return grid;
}

QTableView* shiftGrid(data::Dataset& shifts, const QList<data::GridColumn>& columns, QObject* modelParent)
{
    auto* grid = new QTableView;
    grid->setObjectName(QStringLiteral("dbgAfCaixa"));
    // The model belongs to modelParent; the grid has no parent until the caller places it.
    auto* model = new data::DatasetModel(shifts, columns, modelParent);
    grid->setModel(model);
    // Linked after setModel, because that call is what gives the grid its selection model.
    model->linkSelection(grid->selectionModel());
    forms::setUpRowGrid(grid);
    const int width = forms::fitGridColumns(grid, columns, shifts.connection().metadata(shifts.table()));
    // The width is the fitted columns plus the scroll bar and the frame on both sides, capped at
    // 1300 pixels; the height fits ten rows.
    grid->setMinimumWidth(qMin(width + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth(), 1300));
    grid->setMinimumHeight(grid->verticalHeader()->defaultSectionSize() * 10);
    return grid;
}

QComboBox* cashRegisterPicker(const QStringList& names)
{
    auto* picker = new QComboBox;
    picker->setObjectName(QStringLiteral("cbNmCaixa"));
    picker->addItems(names);
    picker->setCurrentIndex(-1);
    picker->setMinimumContentsLength(15);
    return picker;
}

qlonglong showShifts(data::Dataset& shifts, const ShiftQuery& query)
{
    shifts.setQuery(query.select, query.params);
    // The count is taken after the query is set, so it reflects the new rows.
    return shifts.recordCount();
}

} // namespace cash
