/*
 * Shows a Dataset as a flat table model. m_rows counts the rows announced to views. Dataset
 * signals grow or shrink it, and cell values are read live from the dataset. Those signals come
 * after the dataset's rows have already moved, so during the begin call of an insert or removal,
 * datasetRow maps model rows to the rows they showed before. Edits run setData, then text parsing
 * by column type, then Dataset::setValue. linkSelection ties the selection's current row to the
 * dataset's current row.
 */
#include "dataset_model.h"

#include "db_error.h"

#include "connection.h"
#include "core/money.h"
#include "core/ptbr.h"
#include "core/quantity.h"
#include "dataset.h"

#include <QItemSelectionModel>

namespace data {

namespace {

bool isNumber(const QVariant& v)
{
    // Money and Quantity values count as numbers for right alignment.
    if (v.metaType() == QMetaType::fromType<core::Money>() || v.metaType() == QMetaType::fromType<core::Quantity>())
        return true;
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isEditing(const Dataset& d) { return d.state() == Dataset::State::Edit || d.state() == Dataset::State::Insert; }

// Typed text read as the column's value: nothing when it is not one.
std::optional<QVariant> valueFromText(const QString& text, const ColumnType& type)
{
    using Kind = ColumnType::Kind;
    // In a non-text column, blank text means null; a text column keeps blank text as typed.
    if (type.kind != Kind::Text && text.trimmed().isEmpty())
        return QVariant();
    switch (type.kind) {
    case Kind::Decimal:
        // Scale 3 reads as a quantity; every other decimal scale reads as money.
        if (type.scale == 3) {
            if (const auto q = core::ptbr::parseQuantity(text))
                return QVariant::fromValue(*q);
        } else if (const auto m = core::ptbr::parseMoney(text)) {
            return QVariant::fromValue(*m);
        }
        return std::nullopt;
    case Kind::Integer: {
        bool ok = false;
        // Example: " 12 " gives 12, while "12a" gives nothing, so setData refuses it.
        const qlonglong n = text.trimmed().toLongLong(&ok);
        return ok ? std::optional<QVariant>(n) : std::nullopt;
    }
    case Kind::Date:
        if (const auto d = core::ptbr::parseDate(text))
            return QVariant(*d);
        return std::nullopt;
    default:
        // Other kinds take the text as typed, untrimmed.
        return QVariant(text);
    }
}

} // namespace

// The model starts with the rows the dataset already holds.
DatasetModel::DatasetModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(std::move(columns)), m_rows(dataset.fetchedCount())
{
    // The dataset signals after its rows have changed; while a view is told
    // about an inserted or removed row, model rows are translated so they
    // still show what they showed before (m_shiftFrom, m_shift).
    connect(&m_dataset, &Dataset::rowsReset, this, [this] {
        beginResetModel();
        m_rows = m_dataset.fetchedCount();
        endResetModel();
        selectCurrentRow();
    });
    connect(&m_dataset, &Dataset::rowsFetched, this, [this](int, int last) {
        // A fetch within rows already announced is ignored. Otherwise the insertion runs from
        // m_rows, not from first, so any gap is announced too. Example: m_rows 100 and
        // rowsFetched(100, 199) inserts 100–199, leaving m_rows at 200.
        if (last < m_rows)
            return;
        beginInsertRows({}, m_rows, last);
        m_rows = last + 1;
        endInsertRows();
    });
    connect(&m_dataset, &Dataset::rowInserted, this, [this](int row) {
        // During beginInsertRows the dataset already holds the new row. Example: with an insert at
        // 3, model row 3 still reads dataset row 4, which is the old row 3.
        m_shiftFrom = row;
        m_shift = 1;
        beginInsertRows({}, row, row);
        m_shiftFrom = -1;
        // The shift ends before endInsertRows, so after it model rows map directly to dataset
        // rows.
        ++m_rows;
        endInsertRows();
    });
    connect(&m_dataset, &Dataset::rowRemoved, this, [this](int row) {
        // During beginRemoveRows the removed model row reads nothing, and later model rows read
        // one dataset row lower.
        m_shiftFrom = row;
        m_shift = -1;
        beginRemoveRows({}, row, row);
        m_shiftFrom = -1;
        --m_rows;
        endRemoveRows();
    });
    connect(&m_dataset, &Dataset::rowChanged, this, [this](int row) {
        // Changes to rows not yet announced are ignored.
        if (row < m_rows)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // Entering or leaving edit shows or drops the current row's pending values.
    connect(&m_dataset, &Dataset::stateChanged, this, [this] {
        const int row = m_dataset.currentRow();
        if (row >= 0 && row < m_rows)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(&m_dataset, &Dataset::currentRowChanged, this, [this] { selectCurrentRow(); });
}

bool DatasetModel::isCell(const QModelIndex& index) const
{
    // Rejects indexes from other models and rows beyond the announced count.
    return index.isValid() && index.model() == this && index.row() < m_rows && index.column() < m_columns.size();
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

int DatasetModel::datasetRow(int row) const
{
    // Outside an insert or removal announcement, model and dataset rows are the same.
    if (m_shiftFrom < 0 || row < m_shiftFrom)
        return row;
    if (m_shift < 0 && row == m_shiftFrom)
        return -1; // the removed row
    return row + (m_shift > 0 ? 1 : -1);
}

QVariant DatasetModel::cellValue(int row, int column) const
{
    const int at = datasetRow(row);
    if (at < 0)
        return {};
    const QString& name = m_columns[column].column;
    // Only in Edit does the current row show pending values. A row being inserted is not among the
    // dataset's rows, so the current row keeps its stored values then.
    if (at == m_dataset.currentRow() && m_dataset.state() == Dataset::State::Edit)
        return m_dataset.value(name);
    return m_dataset.valueAt(at, name);
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!isCell(index))
        return {};
    const GridColumn& column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // Display text is formatted. EditRole hands the editor Money and Quantity as ungrouped
        // text, which valueFromText parses back.
        return displayText(cellValue(index.row(), index.column()));
    case Qt::EditRole: {
        const QVariant v = cellValue(index.row(), index.column());
        if (v.metaType() == QMetaType::fromType<core::Money>())
            return core::ptbr::money(v.value<core::Money>(), core::ptbr::Grouping::None);
        if (v.metaType() == QMetaType::fromType<core::Quantity>())
            return core::ptbr::quantity(v.value<core::Quantity>(), core::ptbr::Grouping::None);
        return v;
    }
    case Qt::TextAlignmentRole: {
        if (column.alignment)
            return static_cast<int>(*column.alignment | Qt::AlignVCenter);
        // Decided per cell from its value, so an empty cell in a number column aligns left.
        const bool right = isNumber(cellValue(index.row(), index.column()));
        return static_cast<int>((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and unknown sections go to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole && m_columns[section].alignment)
        return static_cast<int>(*m_columns[section].alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!isCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Editable only in an editable column, in Edit, and on the cell showing the current row.
    if (m_columns[index.column()].editable && m_dataset.state() == Dataset::State::Edit &&
        datasetRow(index.row()) == m_dataset.currentRow())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Rejects anything flags would not let a view edit.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString& column = m_columns[index.column()].column;
    QVariant stored = value;
    // Typed values are stored as given. Text is parsed by the column's type from the table
    // metadata.
    if (value.typeId() == QMetaType::QString) {
        const auto typed =
            valueFromText(value.toString(), m_dataset.connection().metadata(m_dataset.table()).typeOf(column));
        if (!typed)
            return false;
        stored = *typed;
    }
    m_dataset.setValue(column, stored);
    // The whole row is repainted, because the value-changed hook may have set other columns.
    Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return true;
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    // Only the root has rows.
    return !parent.isValid() && m_dataset.canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    // Called from the view's event handling: an exception must not escape.
    try {
        m_dataset.fetchMore();
    } catch (const DbError& e) {
        // The dataset drops its cursor when a read fails, so canFetchMore becomes false and the
        // view stops asking.
        Q_EMIT fetchFailed(e.text());
    }
}

void DatasetModel::linkSelection(QItemSelectionModel* selection)
{
    // Held by QPointer, so a destroyed selection model turns selectCurrentRow into a no-op.
    m_selection = selection;
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // Ignores moves onto the dataset's own row, such as the echo of selectCurrentRow.
        if (!current.isValid() || current.row() == m_dataset.currentRow())
            return;
        // During an edit the selection is pushed back to the dataset's row; otherwise the dataset
        // follows the selection.
        if (isEditing(m_dataset))
            selectCurrentRow();
        else
            m_dataset.setCurrentRow(current.row());
    });
    selectCurrentRow();
}

void DatasetModel::selectCurrentRow()
{
    if (!m_selection)
        return;
    const int row = m_dataset.currentRow();
    // With no current row, or one not yet announced, the selection is cleared.
    if (row < 0 || row >= m_rows) {
        m_selection->clear();
        return;
    }
    // The view moved there itself: its selection (several rows, perhaps) stands.
    if (m_selection->currentIndex().isValid() && m_selection->currentIndex().row() == row &&
        m_selection->isRowSelected(row))
        return;
    // The cursor keeps its column when it moves to the current row.
    const int column = m_selection->currentIndex().isValid() ? m_selection->currentIndex().column() : 0;
    m_selection->setCurrentIndex(index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString DatasetModel::displayText(const QVariant& value)
{
    // Null and invalid values show as empty text.
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<core::Money>())
        return core::ptbr::money(value.value<core::Money>());
    if (value.metaType() == QMetaType::fromType<core::Quantity>())
        return core::ptbr::quantity(value.value<core::Quantity>());
    switch (value.typeId()) {
    case QMetaType::QDate:
        return core::ptbr::date(value.toDate());
    case QMetaType::QTime:
        return core::ptbr::time(value.toTime());
    case QMetaType::QDateTime:
        return core::ptbr::dateTime(value.toDateTime());
    default:
        // Any other type shows QVariant's own text.
        return value.toString();
    }
}

} // namespace data
