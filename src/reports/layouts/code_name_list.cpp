/*
 * Builds a generic three-column list (code, name and creation date) for any registry whose rows
 * carry a code column, a name column and DTCAD. The caller chooses the report name, the title, the
 * two column names and the name caption. The summary shows the row count under the aggregate name
 * "total".
 */
#include "code_name_list.h"

#include "reports/standard_bands.h"
#include "reports/table_columns.h"

namespace reports::layouts {

namespace {

const FontSpec Body{Typeface::Sans, 9};
const FontSpec Caption{Typeface::Sans, 8.5, true};

} // namespace

Report codeNameList(const QString& name, const QString& title, const QString& codeColumn, const QString& nameCaption,
                    const QString& nameColumn)
{
    Report r;
    r.name = name;
    r.title = title;
    r.page = PageSetup::a4Portrait();
    const double width = r.page.contentWidth();
    r.pageHeader = companyPageHeader(width);
    r.pageFooter = pageNumberFooter(width);

    // The code is right-aligned in 0 to 22 and the name takes 30 to 140. The date takes 145 to
    // 175, so every x plus width stays below the next x.
    const QList<TableColumn> columns{
        {QStringLiteral("CÓDIGO"), 0, 22, columnValue(codeColumn), Format::integer(), Qt::AlignRight},
        {nameCaption, 30, 110, columnValue(nameColumn)},
        {QStringLiteral("CADASTRO"), 145, 30, columnValue(QStringLiteral("DTCAD")), Format::date()},
    };
    // The captions and values use the same y and height, 0.5 and 4.5, so the header row and the
    // detail rows line up in height as well as in x.
    r.columnHeader.add(captionRow(columns, 0.5, 4.5, Caption));
    r.columnHeader.add(horizontalLine(5.5, 0, width, 0.3));
    r.columnHeader.height = 6.5;

    r.detail.add(valueRow(columns, 0.5, 4.5, Body));
    r.detail.height = 5.5;

    r.aggregates = {Aggregate::count(QStringLiteral("total"))};
    r.summary.add(horizontalLine(1, 0, width, 0.3));
    // The caption and the count share one font, a 9.5 size of the caption font; the count is
    // left-aligned right after the caption.
    r.summary.add(label(QRectF(0, 2.5, 20, 5), QStringLiteral("TOTAL:"), Caption.withSize(9.5)));
    r.summary.add(total(QRectF(20, 2.5, 20, 5), QStringLiteral("total"), Format::integer(), Caption.withSize(9.5),
                        Qt::AlignLeft));
    r.summary.height = 8.5;
    return r;
}

} // namespace reports::layouts
