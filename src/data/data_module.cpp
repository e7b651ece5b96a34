/*
 * Owns one connection and builds datasets from its role's table definitions, installing the
 * dataset rules on each before handing it over.
 */
#include "data_module.h"

#include "dataset_rules.h"
#include "db_error.h"

namespace data {

DataModule::DataModule(Role role) : m_connection(role) {}

DataModule::~DataModule() { disconnect(); }

void DataModule::connect(const ConnectionParams& params)
{
    // Connecting again first closes the current attachment.
    disconnect();
    m_connection.open(params);
}

void DataModule::disconnect() { m_connection.close(); }

std::unique_ptr<Dataset> DataModule::dataset(const QString& table)
{
    for (const TableDefinition& def : tableDefinitions(role())) {
        // Only the requested name is upper-cased before the comparison. A table with no definition
        // for this role throws DbError.
        if (def.table == table.toUpper()) {
            auto dataset = std::make_unique<Dataset>(m_connection, def);
            installDatasetRules(*dataset, *this);
            return dataset;
        }
    }
    throw DbError(QStringLiteral("Não há conjunto de dados para a tabela %1.").arg(table));
}

} // namespace data
