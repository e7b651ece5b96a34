#pragma once

namespace data {

class Dataset;
class DataModule;

// The values new rows start with, values derived from others, and computed
// columns of the shared datasets.
void installDatasetRules(Dataset& dataset, DataModule& module);

} // namespace data
