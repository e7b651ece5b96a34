#pragma once

#include "data/dataset.h"
#include "data/dataset_model.h"
#include "forms/screen_services.h"
#include "reports/ui/report_view.h"

#include <QDate>
#include <QDialog>
#include <QSet>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QTableView;
class QVBoxLayout;

namespace data {
class DataModule;
}
namespace platform {
class SettingsStore;
}

namespace shop {

// The reminders of the day: open payables and receivables due today or
// earlier with their totals, and the monitored products at or below their
// minimum stock, whose list can be printed and whose monitoring can be
// switched off and on again. Kept on top of the other windows, not modal.
class TFLembrete final : public QDialog {
    Q_OBJECT
public:
    TFLembrete(const forms::ScreenServices& services, data::DataModule& server, platform::SettingsStore& settings,
               reports::ReportViewer viewReport, QDate today, QWidget* parent = nullptr);
    ~TFLembrete() override;

    QLabel* header() const { return m_header; }
    QLabel* payablesTitle() const { return m_payablesTitle; }
    QLabel* receivablesTitle() const { return m_receivablesTitle; }
    QTableView* payablesGrid() const { return m_payablesGrid; }
    QTableView* receivablesGrid() const { return m_receivablesGrid; }
    QTableView* productsGrid() const { return m_productsGrid; }
    QMenu* productsMenu() const { return m_productsMenu; }
    QCheckBox* dontShow() const { return m_dontShow; }
    data::Dataset& products() const { return *m_products; }

    // The entries of the products grid's menu, on its current row.
    void printLowStock();
    void setCurrentMonitored(bool monitored);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableView* addBand(QVBoxLayout* layout, QLabel*& title, data::Dataset& rows, QList<data::GridColumn> columns,
                        const QString& colour, const char* name);
    void load();
    void updateMenu();

    forms::ScreenServices m_services;
    data::DataModule& m_server;
    platform::SettingsStore& m_settings;
    reports::ReportViewer m_viewReport; // none: the preview
    QDate m_today;
    std::unique_ptr<data::Dataset> m_payables;
    std::unique_ptr<data::Dataset> m_receivables;
    std::unique_ptr<data::Dataset> m_products;
    QSet<qint64> m_unmonitored; // switched off on this screen

    QLabel* m_header;
    QLabel* m_payablesTitle = nullptr;
    QLabel* m_receivablesTitle = nullptr;
    QLabel* m_productsTitle = nullptr;
    QTableView* m_payablesGrid;
    QTableView* m_receivablesGrid;
    QTableView* m_productsGrid;
    QMenu* m_productsMenu;
    QAction* m_stopMonitoring;
    QAction* m_startMonitoring;
    QCheckBox* m_dontShow;
};

} // namespace shop
