#pragma once

namespace data {

class Dataset;
class DataModule;

// The values new rows start with, values derived from others, and computed
// columns, installed on every new dataset of a table.
void installDatasetRules(Dataset& dataset, DataModule& module);

} // namespace data
