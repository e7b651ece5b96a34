#pragma once

#include <QString>

#include <memory>

namespace data {
class DataModule;
class Dataset;
} // namespace data

namespace reports {

// Keeps a 42-column text document as the single CF row 1 of the local
// database (replacing whatever it held), the row the non-fiscal receipt
// layout prints; returns that row.
std::unique_ptr<data::Dataset> storeNonFiscalText(data::DataModule& local, const QString& text);

} // namespace reports
