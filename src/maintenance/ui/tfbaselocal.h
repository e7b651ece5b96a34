#pragma once

#include "forms/screen_shell.h"

#include <memory>

class QListWidget;
class QTableView;

namespace data {
class DataModule;
class Dataset;
class DatasetModel;
} // namespace data

namespace maintenance {

// The local database browser, a maintenance aid: the local data module's
// data sources by name; choosing one shows its table in the grid, read only,
// with a navigator.
class TFBaseLocal final : public forms::ScreenShell {
    Q_OBJECT
public:
    TFBaseLocal(platform::MessageService& messages, data::DataModule& local, QWidget* parent = nullptr);
    ~TFBaseLocal() override;

    // "ds" and the table's name: dsEmpresa, dsAfcaixa_TMP.
    static QString dataSourceName(const QString& table);
    void showTable(const QString& table);

    QListWidget* sourceList() const { return m_sources; }
    QTableView* grid() const { return m_grid; }

private:
    void move(bool (*step)(data::Dataset&));

    data::DataModule& m_local;
    QListWidget* m_sources;
    QTableView* m_grid;
    std::unique_ptr<data::Dataset> m_dataset;
    data::DatasetModel* m_model = nullptr;
};

} // namespace maintenance
