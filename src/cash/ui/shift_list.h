#pragma once

#include "cash/shift_history.h"
#include "data/dataset_model.h"

class QComboBox;
class QTableView;

namespace data {
class Dataset;
}

namespace cash {

// The closed shifts of the history's searches, in a grid over their dataset.
// The list shows in the order given, under these captions.
QList<data::GridColumn> shiftColumns(const QStringList& captions);
QTableView* shiftGrid(data::Dataset& shifts, const QList<data::GridColumn>& columns, QObject* modelParent);

// A picker of the registered cash registers, none chosen.
QComboBox* cashRegisterPicker(const QStringList& names);

// Shows the shifts a query lists, every row read; returns how many.
qlonglong showShifts(data::Dataset& shifts, const ShiftQuery& query);

} // namespace cash
