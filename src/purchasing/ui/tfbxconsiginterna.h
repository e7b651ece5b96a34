#pragma once

#include "forms/screen_services.h"
#include "purchasing/ui/consignment_screen.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace purchasing {

class ConsignmentSettlement;

// "FINALIZAR CONSIGNAÇÃO EXTERNA": the consignment chosen in the search,
// read-only, the quantity the customer sold of each item with its discount,
// and the settlement ("Finalizar consignação") with its document.
class TFBxConsigInterna final : public ConsignmentScreen {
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
    std::optional<qint64> m_code;
    QHash<QString, QVariant> m_head;
    bool m_editing = false;

    QHash<QString, QLabel*> m_fields;
    QLineEdit* m_barcode;
    QLineEdit* m_sold;
    QLineEdit* m_discount;
    QLabel* m_soldValue;
};

} // namespace purchasing
