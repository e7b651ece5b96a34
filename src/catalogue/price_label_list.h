#pragma once

#include "core/money.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace data {
class Connection;
}

namespace catalogue {

// What a label shows of a product, copied when it joins the list.
struct LabelProduct {
    qint64 code = 0;
    QString barcode;
    QString internalBarcode;
    QString name;
    QString unit;
    QString size;
    QString colour;
    QString reference;
    core::Money price; // table I
};

// A row of the label list: the product and how many labels it gets
// (nothing: none).
struct LabelListItem {
    qint64 key = 0;
    LabelProduct product;
    std::optional<int> count;
};

// The terminal's price-label list (ETQPROD_TMP in the local database): kept
// between uses, one row per product added with its label count. Generating
// rebuilds the labels to print (ETQPROD, one row per label) from the list in
// one transaction, the list itself untouched.
// The labels generated for printing (ETQPROD), in their order.
QString printedLabelsStatement();

class PriceLabelList {
public:
    // step: a status text; product and count: the row being generated.
    using Progress = std::function<void(const QString& step, const QString& product, int labels)>;

    explicit PriceLabelList(data::Connection& local);

    QList<LabelListItem> items();
    bool isEmpty();
    // Appends the product with one label; returns the row's key.
    qint64 add(const LabelProduct& product);
    void setCount(qint64 key, std::optional<int> count);
    void setCountOfAll(int count);
    void remove(qint64 key);

    // Replaces the labels to print by QTD copies of each list row, in the
    // list's order (rows with no count or 0 give none); returns how many.
    int generateLabels(const Progress& progress = {});

private:
    data::Connection& m_local;
};

} // namespace catalogue
