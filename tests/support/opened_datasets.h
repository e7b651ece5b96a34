#pragma once

#include "data/data_module.h"
#include "data/dataset.h"

#include <QString>

#include <map>
#include <memory>

// The datasets a test works with: each table's own dataset, opened the first
// time it is asked for; clear() disposes of them before the data module goes.
class OpenedDatasets {
public:
    data::Dataset& of(data::DataModule& module, const QString& table)
    {
        std::unique_ptr<data::Dataset>& dataset = m_datasets[table];
        if (!dataset) {
            dataset = module.dataset(table);
            dataset->open();
        }
        return *dataset;
    }
    void clear() { m_datasets.clear(); }

private:
    std::map<QString, std::unique_ptr<data::Dataset>> m_datasets;
};
