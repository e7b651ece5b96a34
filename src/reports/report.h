#pragma once

#include "aggregates.h"
#include "elements.h"
#include "page_setup.h"

#include <QList>
#include <QString>

namespace reports {

struct Band {
    double height = 0; // mm; stretching elements can make it taller
    QList<Element> elements;

    bool isEmpty() const { return height <= 0 && elements.isEmpty(); }
    void add(Element e) { elements.append(std::move(e)); }
    void add(const QList<Element>& es) { elements.append(es); }
};

// Rows with equal keys in a run form a group; a change of key in the rows'
// order closes the group (footer) and opens the next (header).
struct Group {
    ValueFn key;
    Band header; // laid out with the group's first row
    Band footer; // laid out with the group's last row
};

// A layout declared in code. Bands, top to bottom on each page: page header,
// column header, then the flow of group headers, details, group footers and
// the summary; the page footer sits at the bottom margin.
struct Report {
    QString name;  // the layout's name in the program, e.g. "pprVendas"
    QString title; // what Scope::title() gives unless the caller supplies one
    PageSetup page;
    Band pageHeader;     // every page; its Scope row is the row the page starts with
    Band columnHeader;   // every page, under the page header
    QList<Group> groups; // outermost first
    Band detail;
    Band summary;    // once, after the last row (also with no rows)
    Band pageFooter; // every page, with the page number and page count known
    QList<Aggregate> aggregates;
    // Side-by-side detail bands (label sheets): left offsets from the left
    // margin, filled left to right, then downward. Empty: one column.
    QList<double> detailColumns;
};

} // namespace reports
