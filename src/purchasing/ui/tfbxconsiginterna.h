#pragma once

#include "forms/screen_services.h"
#include "forms/screen_shell.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace data {
class DataModule;
class Dataset;
class DatasetModel;
} // namespace data

namespace purchasing {

class ConsignmentSettlement;

// "FINALIZAR CONSIGNAÇÃO EXTERNA": the consignment chosen in the search,
// read-only, the quantity the customer sold of each item with its discount,
// and the settlement ("Finalizar consignação") with its document.
class TFBxConsigInterna final : public forms::ScreenShell {
    Q_OBJECT
public:
    struct Needs {
        forms::ScreenServices services;
        data::DataModule& server;
        // "Localizar consignação": the search with the tag "BxConsigInterna".
        std::function<std::optional<qint64>(QWidget* parent)> findConsignment;
        std::function<void(qint64 consignment, QWidget* parent)> print;
    };

    TFBxConsigInterna(Needs needs, ConsignmentSettlement& settlement, QWidget* parent = nullptr);
    ~TFBxConsigInterna() override;

    void load(qint64 consignment);

protected:
    bool hasUnsavedChanges() const override { return m_editing; }
    void discardChanges() override { cancelItem(); }

private:
    void reloadItems();
    void showHead();
    bool settled() const;
    void requireConsignment() const;
    void locateBarcode();
    void startItem();
    void soldLeft();
    void showSoldValue();
    void saveItem();
    void cancelItem();
    void settle();

    Needs m_needs;
    ConsignmentSettlement& m_settlement;
    std::unique_ptr<data::Dataset> m_items;
    data::DatasetModel* m_model = nullptr;
    std::optional<qint64> m_code;
    QHash<QString, QVariant> m_head;
    bool m_editing = false;

    QHash<QString, QLabel*> m_fields;
    QLineEdit* m_barcode;
    QLineEdit* m_sold;
    QLineEdit* m_discount;
    QLabel* m_soldValue;
    QTableView* m_grid;
    QLabel* m_total;
    QHash<QString, QPushButton*> m_buttons;
};

} // namespace purchasing
