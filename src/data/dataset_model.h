#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <optional>

class QItemSelectionModel;

namespace data {

class Dataset;

// One grid column as a screen chooses it.
struct GridColumn {
    QString column;  // dataset column
    QString caption; // header text
    // Unset: numbers to the right, everything else to the left.
    std::optional<Qt::Alignment> alignment = std::nullopt;
    // Editable on the current row while the dataset is in edit.
    bool editable = false;
};

// The rows of a dataset as a grid: fetched block by block as the view scrolls
// (never all at once), following the dataset's resets, fetches, inserts,
// removals and changes. Values are shown as pt-BR text: money with two
// decimals, quantities with three, dates dd/MM/yyyy, times HH:mm:ss.
class DatasetModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes through Dataset::setValue; text is read as pt-BR for number and
    // date columns. False when the cell is not editable or the text is not a value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Keeps the dataset's current row and the selection's current row the
    // same, both ways. While the dataset is being edited the selection
    // cannot move it.
    void linkSelection(QItemSelectionModel* selection);

    // The pt-BR text a grid shows for a dataset value.
    static QString displayText(const QVariant& value);

Q_SIGNALS:
    // Reading more rows failed (e.g. the server went away); the view keeps
    // the rows it has.
    void fetchFailed(const QString& databaseText);

private:
    bool isCell(const QModelIndex& index) const;
    // The dataset row a model row shows (-1: none).
    int datasetRow(int row) const;
    QVariant cellValue(int row, int column) const;
    void selectCurrentRow();

    Dataset& m_dataset;
    QList<GridColumn> m_columns;
    int m_rows = 0; // rows announced to the views so far
    int m_shiftFrom = -1;
    int m_shift = 0;
    QPointer<QItemSelectionModel> m_selection;
};

} // namespace data
