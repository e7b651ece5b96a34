/*
 * Paginates a Report over a RowSource into pages of positioned items; nothing is painted. The
 * Paginator constructor measures the page footer to find where the body must stop. run then walks
 * the rows, closing and opening groups on key changes, feeding the aggregates and placing detail
 * bands, then the summary. Page footers are laid out last, once the page count is known. m_y is
 * the cursor shared by every placement; emitFlow and emitDetail start a new page when a band does
 * not fit.
 */
#include "report_layouter.h"

#include "band_layout.h"

#include <algorithm>

namespace reports {

namespace {

constexpr double Epsilon = 1e-6;

class Paginator {
public:
    Paginator(const Report& report, const RowSource& rows, const ReportInputs& inputs)
        : m_report(report), m_rows(rows),
          m_aggregates(report.aggregates), m_context{&rows, &m_aggregates, &inputs,
                                                     inputs.title.isEmpty() ? report.title : inputs.title}
    {
        const QSizeF paper = report.page.paperSize();
        // Measured with row -1, before any page exists. Its height reserves the same bottom space
        // on every page.
        const double footerHeight =
            report.pageFooter.isEmpty() ? 0 : layOutBand(report.pageFooter, Scope(m_context, -1), m_measure).height;
        m_footerTop = paper.height() - report.page.margins.bottom() - footerHeight;
        // Falls back to the layout's name when both the caller's title and the layout's title are
        // empty.
        m_document.title = m_context.title.isEmpty() ? report.name : m_context.title;
        m_document.page = report.page;
    }

    LaidOutDocument run()
    {
        const int rowCount = m_rows.rowCount();
        // With no rows, the first page's headers get row -1.
        startPage(rowCount > 0 ? 0 : -1);
        const int groupCount = static_cast<int>(m_report.groups.size());
        for (int row = 0; row < rowCount; ++row) {
            m_currentRow = row;
            // changed is the outermost group whose key differs from the previous row. Groups from
            // that level inwards are closed innermost first, then reopened outermost first. With
            // groups [store, day], a row that changes only the day gives changed = 1: the day
            // footer for the previous row, then the day header.
            const int changed = row == 0 ? 0 : firstChangedGroup(row);
            if (row > 0) {
                for (int level = groupCount - 1; level >= changed; --level)
                    closeGroup(level, row - 1);
            }
            for (int level = changed; level < groupCount; ++level)
                openGroup(level, row);
            m_aggregates.rowAdded(scope(row));
            emitDetail(row);
        }
        if (rowCount > 0) {
            for (int level = groupCount - 1; level >= 0; --level)
                closeGroup(level, rowCount - 1);
        }
        // Flushes a partly filled row of label columns so the summary starts below it.
        endColumnRow();
        // Uses the last row, or -1 when there are none.
        emitFlow(m_report.summary, rowCount - 1);
        addPageFooters();
        return m_document;
    }

private:
    // The page number is the count of pages so far, which is 1-based for the current page.
    Scope scope(int row) const { return Scope(m_context, row, static_cast<int>(m_document.pages.size())); }

    int firstChangedGroup(int row) const
    {
        for (int level = 0; level < m_report.groups.size(); ++level) {
            const ValueFn& key = m_report.groups[level].key;
            if (key(scope(row)) != key(scope(row - 1)))
                return level;
        }
        // Returns the group count when no key changed, so no group closes or opens.
        return static_cast<int>(m_report.groups.size());
    }

    void openGroup(int level, int row)
    {
        m_aggregates.groupStarted(level);
        emitFlow(m_report.groups[level].header, row);
    }

    void closeGroup(int level, int lastRow)
    {
        m_aggregates.groupEnded(level, scope(lastRow));
        emitFlow(m_report.groups[level].footer, lastRow);
    }

    void startPage(int row)
    {
        m_document.pages.append(LaidOutPage{});
        m_y = m_report.page.margins.top();
        place(layOutBand(m_report.pageHeader, scope(row), m_measure));
        place(layOutBand(m_report.columnHeader, scope(row), m_measure));
        m_bodyTop = m_y;
    }

    void place(const BandInstance& band, double x = 0)
    {
        placeAt(band, x);
        m_y += band.height;
    }

    void placeAt(const BandInstance& band, double x)
    {
        const QPointF origin(m_report.page.margins.left() + x, m_y);
        for (const PageItem& item : band.items)
            m_document.pages.last().items.append(translated(item, origin));
    }

    double room() const { return m_footerTop - m_y; }
    // A fresh page has nothing placed in its body. A band that does not fit on a fresh page is cut
    // rather than moved to yet another page.
    bool pageIsFresh() const { return m_y <= m_bodyTop + Epsilon; }

    // A band in the flow: on this page if it fits, else on the next; a band
    // taller than a whole page is cut between its lines.
    void emitFlow(const Band& band, int row)
    {
        if (band.isEmpty())
            return;
        endColumnRow();
        BandInstance instance = layOutBand(band, scope(row), m_measure);
        // Example: with 40 mm of room and a 55 mm band on a page that already holds rows, a new
        // page starts. On a fresh page, the band is split at splitPoint(room) and the rest
        // continues on later pages.
        if (instance.height > room() + Epsilon && !pageIsFresh())
            startPage(row);
        while (instance.height > room() + Epsilon) {
            const double cut = instance.splitPoint(room());
            if (cut <= 0)
                break; // nothing to cut at: let it run over the bottom
            place(instance.above(cut));
            instance = instance.below(cut);
            startPage(row);
        }
        place(instance);
    }

    // With two or more column offsets, details are placed side by side without moving m_y. The
    // row's height is the tallest detail in it. With one offset or none, the detail goes through
    // the normal flow and the offset is ignored.
    void emitDetail(int row)
    {
        const QList<double>& columns = m_report.detailColumns;
        if (columns.size() < 2) {
            emitFlow(m_report.detail, row);
            return;
        }
        const BandInstance instance = layOutBand(m_report.detail, scope(row), m_measure);
        // Only the first cell of a column row may start a new page, so the cells of one row stay
        // on the same page.
        if (m_column == 0 && instance.height > room() + Epsilon && !pageIsFresh())
            startPage(row);
        placeAt(instance, columns[m_column]);
        m_columnRowHeight = std::max(m_columnRowHeight, instance.height);
        if (++m_column == columns.size())
            endColumnRow();
    }

    void endColumnRow()
    {
        if (m_column == 0)
            return;
        m_y += m_columnRowHeight;
        m_column = 0;
        m_columnRowHeight = 0;
    }

    // Each page gets its footer at m_footerTop, laid out with its 1-based number and the final
    // page count. The scope row is the last row processed.
    void addPageFooters()
    {
        if (m_report.pageFooter.isEmpty())
            return;
        const int pageCount = static_cast<int>(m_document.pages.size());
        const QPointF origin(m_report.page.margins.left(), m_footerTop);
        for (int page = 0; page < pageCount; ++page) {
            const BandInstance footer =
                layOutBand(m_report.pageFooter, Scope(m_context, m_currentRow, page + 1, pageCount), m_measure);
            for (const PageItem& item : footer.items)
                m_document.pages[page].items.append(translated(item, origin));
        }
    }

    const Report& m_report;
    const RowSource& m_rows;
    AggregateSet m_aggregates;
    Scope::Context m_context;
    TextMeasure m_measure;
    LaidOutDocument m_document;
    double m_footerTop = 0;
    double m_bodyTop = 0;
    double m_y = 0;
    int m_currentRow = -1;
    int m_column = 0;
    double m_columnRowHeight = 0;
};

} // namespace

LaidOutDocument layOutReport(const Report& report, const RowSource& rows, const ReportInputs& inputs)
{
    return Paginator(report, rows, inputs).run();
}

} // namespace reports
