#pragma once

#include "font_spec.h"
#include "page_setup.h"

#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

#include <variant>

namespace reports {

// What a report looks like once laid out: positioned items per page, in
// millimetres from the paper's top-left corner. Painting only draws these.

struct TextItem {
    QRectF rect; // one line of text, rect.height() is the line height
    QString text;
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct LineItem {
    QLineF line;
    double width = 0.2;
};

struct BoxItem {
    QRectF rect;
    double penWidth = 0.2;
    bool shaded = false; // light grey fill behind the content
};

struct ImageItem {
    QRectF rect;
    QImage image; // stretched to rect
};

struct BarcodeItem {
    QRectF rect;
    QString data;
    QList<QRectF> bars;
};

using PageItem = std::variant<TextItem, LineItem, BoxItem, ImageItem, BarcodeItem>;

QRectF boundsOf(const PageItem& item);
PageItem translated(const PageItem& item, QPointF offset);

struct LaidOutPage {
    QList<PageItem> items;
};

struct LaidOutDocument {
    QString title; // document name for the print job and PDF
    PageSetup page;
    QList<LaidOutPage> pages;
};

} // namespace reports
