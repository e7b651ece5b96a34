/*
 * Exports a dataset to an .xlsx workbook with libxlsxwriter. exportToXlsx maps each grid column to
 * a dataset column index and writes into a temporary file beside the destination. It sets widths
 * from table metadata and writes a bold caption row, then writes each record through writeCell,
 * which picks the cell kind and format from the value's type. After workbook_close succeeds the
 * temporary file is renamed over the destination; every failure path removes it and returns a
 * message.
 */
#include "spreadsheet_export.h"

#include "core/money.h"
#include "core/quantity.h"
#include "data/connection.h"
#include "data/dataset.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace reports {

namespace {

using Kind = data::ColumnType::Kind;

// Progress is reported at the start, every 500 rows and at the last row; for example, 1200 rows
// report 0, 500, 1000 and 1200.
constexpr int ProgressStep = 500;

// Created once per workbook and shared by every cell of the same kind.
struct Formats {
    lxw_format* header;
    lxw_format* money;
    lxw_format* quantity;
    lxw_format* date;
    lxw_format* time;
    lxw_format* moment;
};

Formats makeFormats(lxw_workbook* book)
{
    auto numberFormat = [book](const char* pattern) {
        lxw_format* f = workbook_add_format(book);
        format_set_num_format(f, pattern);
        return f;
    };
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    return {header,
            numberFormat("#,##0.00"),
            numberFormat("#,##0.000"),
            numberFormat("dd/mm/yyyy"),
            numberFormat("hh:mm:ss"),
            numberFormat("dd/mm/yyyy hh:mm:ss")};
}

// Width in characters: the caption's or what the column's values take.
double columnWidth(const QString& caption, const data::ColumnType& type)
{
    // Types not listed keep 12, and text uses its declared length clamped to 4..50; a Text column
    // of length 80 captioned "Descrição" gets 50 + 2 = 52.
    int values = 12;
    switch (type.kind) {
    case Kind::Text:
        values = std::clamp(type.length, 4, 50);
        break;
    case Kind::Integer:
        values = 10;
        break;
    case Kind::Decimal:
        values = 14;
        break;
    case Kind::Date:
        values = 11;
        break;
    case Kind::Time:
        values = 9;
        break;
    case Kind::Timestamp:
        values = 19;
        break;
    default:
        break;
    }
    return std::max<int>(values, static_cast<int>(caption.size())) + 2;
}

// An invalid date leaves year, month and day at zero; milliseconds become a fraction of the
// seconds, so 12 s 250 ms becomes 12.25.
lxw_datetime spreadsheetMoment(const QDate& d, const QTime& t)
{
    lxw_datetime m{};
    if (d.isValid()) {
        m.year = d.year();
        m.month = d.month();
        m.day = d.day();
    }
    m.hour = t.hour();
    m.min = t.minute();
    m.sec = t.second() + t.msec() / 1000.0;
    return m;
}

// Cells are numbers in the file format: an exact amount becomes the nearest
// binary number only there.
double asNumber(std::int64_t units) { return static_cast<double>(units) / core::Money::Scale; }

void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const QVariant& value, const Formats& f)
{
    // A null or invalid value leaves the cell empty instead of writing a blank string.
    if (!value.isValid() || value.isNull())
        return;
    const int type = value.metaType().id();
    // Money and Quantity are custom types, so they are matched by id before the switch; both
    // divide their units by core::Money::Scale.
    if (type == qMetaTypeId<core::Money>()) {
        worksheet_write_number(sheet, row, col, asNumber(value.value<core::Money>().units()), f.money);
        return;
    }
    if (type == qMetaTypeId<core::Quantity>()) {
        worksheet_write_number(sheet, row, col, asNumber(value.value<core::Quantity>().units()), f.quantity);
        return;
    }
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        worksheet_write_number(sheet, row, col, static_cast<double>(value.toLongLong()), nullptr);
        return;
    case QMetaType::QDate: {
        // A date is written at midnight, so only its day part is set.
        lxw_datetime d = spreadsheetMoment(value.toDate(), QTime(0, 0));
        worksheet_write_datetime(sheet, row, col, &d, f.date);
        return;
    }
    case QMetaType::QTime: {
        lxw_datetime t = spreadsheetMoment(QDate(), value.toTime());
        worksheet_write_datetime(sheet, row, col, &t, f.time);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        lxw_datetime m = spreadsheetMoment(dt.date(), dt.time());
        worksheet_write_datetime(sheet, row, col, &m, f.moment);
        return;
    }
    default: {
        // Everything else, booleans and floating-point values included, is written as its string
        // form; an empty string leaves the cell empty.
        const QByteArray text = value.toString().toUtf8();
        if (!text.isEmpty())
            worksheet_write_string(sheet, row, col, text.constData(), nullptr);
        return;
    }
    }
}

} // namespace

QString exportToXlsx(data::Dataset& dataset, const QList<data::GridColumn>& columns, const QString& path,
                     const ExportProgress& progress)
{
    const int total = dataset.recordCount();
    const data::TableMetadata meta = dataset.connection().metadata(dataset.table());
    QList<int> sources;
    // sources[c] is the dataset index for columns[c], looked up once instead of once per cell.
    for (const data::GridColumn& c : columns)
        sources << dataset.columnIndex(c.column);

    // Written beside the destination and renamed into place when complete,
    // so a failure never leaves a broken file or destroys an older one.
    QTemporaryFile part(path + QStringLiteral(".XXXXXX.part"));
    // Auto-remove is off because the file must outlive the QTemporaryFile to be renamed; the
    // handle is closed so libxlsxwriter can open the path itself.
    part.setAutoRemove(false);
    if (!part.open())
        return QStringLiteral("Não foi possível gravar o arquivo \"%1\".\r\n%2").arg(path, part.errorString());
    const QString partPath = part.fileName();
    part.close();

    const QByteArray file = QFile::encodeName(partPath);
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    // tmp lives until the function returns, past workbook_close, so this pointer stays valid for
    // as long as the library may use it.
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book) {
        QFile::remove(partPath);
        return QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(path);
    }
    const Formats formats = makeFormats(book);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Planilha1");

    for (int c = 0; c < columns.size(); ++c)
        worksheet_set_column(sheet, c, c, columnWidth(columns[c].caption, meta.typeOf(columns[c].column)), nullptr);
    // The caption row is row 0, so dataset record r lands on row r + 1.
    for (int c = 0; c < columns.size(); ++c)
        worksheet_write_string(sheet, 0, c, columns[c].caption.toUtf8().constData(), formats.header);

    if (progress)
        progress(0, total);
    for (int r = 0; r < total; ++r) {
        for (int c = 0; c < columns.size(); ++c)
            writeCell(sheet, r + 1, c, dataset.valueAt(r, sources[c]), formats);
        if (progress && ((r + 1) % ProgressStep == 0 || r + 1 == total))
            progress(r + 1, total);
    }
    // workbook_close is what writes the file, so only its result tells whether the file is
    // complete.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(partPath);
        return QStringLiteral("Não foi possível gravar o arquivo \"%1\".\r\n%2")
            .arg(path, QString::fromUtf8(lxw_strerror(closed)));
    }
    // The temporary file is moved onto path only after a successful close; if that fails, errno's
    // text becomes the reason.
    if (std::rename(file.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partPath);
        return QStringLiteral("Não foi possível gravar o arquivo \"%1\".\r\n%2").arg(path, reason);
    }
    return {};
}

} // namespace reports
