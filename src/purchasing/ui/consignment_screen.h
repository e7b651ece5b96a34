#pragma once

#include "forms/screen_shell.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QBoxLayout;
class QLabel;
class QPushButton;
class QTableView;

namespace data {
class DataModule;
class Dataset;
class DatasetModel;
} // namespace data

namespace purchasing {

// What the registry and the settlement screens share: one consignment's
// items in a grid over the screen's own dataset, a bold total under it, and
// rows of buttons sized to their captions.
class ConsignmentScreen : public forms::ScreenShell {
    Q_OBJECT
protected:
    // An entry of a button row: object name, caption and action.
    struct ButtonEntry {
        const char* name;
        const char* caption;
        std::function<void()> action;
    };

    ConsignmentScreen(platform::MessageService& messages, data::DataModule& server, QWidget* parent);
    ~ConsignmentScreen() override;

    // The grid of the items with these columns (dataset column, caption)
    // and, under it, totalCaption with the label totalName at the right.
    void addItemsGrid(QBoxLayout* layout, const QList<std::pair<const char*, const char*>>& columns,
                      const QString& totalCaption, const char* totalName);
    // A row of buttons running their actions as the screen's buttons do,
    // then kept by name in buttons().
    void addButtonRow(QBoxLayout* layout, const QList<ButtonEntry>& entries);
    QPushButton* button(const char* name) const { return m_buttons.value(QLatin1String(name)); }

    // Shows the items of a consignment (none: no items).
    void showItems(std::optional<qint64> consignment);

    data::Dataset& items() const { return *m_items; }
    QTableView* grid() const { return m_grid; }
    QLabel* total() const { return m_total; }

private:
    data::DataModule& m_server;
    std::unique_ptr<data::Dataset> m_items;
    data::DatasetModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_total = nullptr;
    QHash<QString, QPushButton*> m_buttons;
};

} // namespace purchasing
