#pragma once

#include "core/quantity.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace data {
class Connection;
}
namespace platform {
class Rights;
}

namespace stock {

// TPMOV of an adjustment: "Entrada" adds the quantity to the stock,
// "Saída" takes it out.
const QString& movementIn();
const QString& movementOut();

// A stock adjustment as typed (an AJESTQ row).
struct StockAdjustmentEntry {
    QString movement; // TPMOV
    std::optional<QDate> date;
    std::optional<int> product; // CODPROD
    QString barcode;            // CODBARRAS
    QString productName;        // NMPROD
    core::Quantity quantity;    // applied as typed, sign included
    QString reason;             // MOTIVO
    QString remarks;            // OBS
    QString document;           // NRDOC
    // The row's key once an attempt drew it: a later attempt that finds the
    // row recorded (the answer to its commit was lost) records nothing more.
    std::optional<qint64> key;
};

// The warning of an adjustment missing a required value ("Movimento:",
// "Data:", the product, or a quantity of zero).
QString requiredFieldsText();
// What is missing, if anything: the column to correct (TPMOV, DATA, NMPROD or QTD).
std::optional<QString> missingField(const StockAdjustmentEntry& entry);

// Records a manual stock movement of one product: the AJESTQ row and the
// change of the product's stock by a relative update, in one transaction,
// so a checkout selling the same product at that moment loses nothing and
// neither does the adjustment. The stock may become negative. Rights are
// those of the module "FAjusEstq" (insert).
class StockAdjustment {
public:
    using Clock = std::function<QDateTime()>;

    StockAdjustment(data::Connection& server, platform::Rights& rights, Clock clock = {});

    // Draws the key (into entry.key) when the entry has none and returns it.
    // Throws platform::OperationError (a right, a missing value, no such
    // product; nothing written) and data::DbError (nothing written, or, when
    // the answer to the commit was lost, the adjustment recorded: recording
    // the same entry again then writes nothing more).
    qint64 record(StockAdjustmentEntry& entry);

    // The product "Localizar produto" chose: its barcode and name.
    struct Product {
        int code = 0;
        QString barcode;
        QString name;
    };
    std::optional<Product> product(int code);

private:
    data::Connection& m_server;
    platform::Rights& m_rights;
    Clock m_clock;
};

} // namespace stock
