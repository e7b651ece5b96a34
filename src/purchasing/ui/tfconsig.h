#pragma once

#include "forms/screen_services.h"
#include "purchasing/consignment_products.h"
#include "purchasing/ui/consignment_screen.h"

#include <QDate>
#include <QHash>
#include <QVariant>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace purchasing {

class ConsignmentRegistry;

// "CONSIGNAÇÃO DE PRODUTO": a consignment's head (type, consignee, dates),
// its items entered one at a time against the stock, the registration
// finished, and the document printed. Every change goes through the
// registry's operations; the screen holds no transaction.
class TFConsig final : public ConsignmentScreen {
    Q_OBJECT
public:
    struct Needs {
        forms::ScreenServices services;
        data::DataModule& server;
        // "Localizar consignação": the search with the tag "Consig".
        std::function<std::optional<qint64>(QWidget* parent)> findConsignment;
        std::function<void(qint64 consignment, QWidget* parent)> print;
        std::function<QDate()> today;
    };

    TFConsig(Needs needs, ConsignmentRegistry& registry, QWidget* parent = nullptr);
    ~TFConsig() override;

    // Shows a consignment with its items.
    void load(qint64 consignment);
    std::optional<qint64> current() const { return m_code; }

public Q_SLOTS:
    void reject() override;

private:
    enum class Mode { Browsing, Head, Item };

    void buildHead();
    void buildItems();
    void setMode(Mode mode);
    void showHead(const QHash<QString, QVariant>& head);
    void showConsignee(const QHash<QString, QVariant>& columns);
    void clearItemFields();
    void showProduct(const std::optional<ConsignableProduct>& product);
    bool settled() const;
    void requireConsignment() const;

    void startNew();
    void findCustomer();
    void save();
    void cancelHead();
    void change();
    void remove();
    void find();
    void finishRegistration();
    void startItem();
    void barcodeLeft();
    void nameLeft();
    void findProduct();
    void quantityLeft();
    void confirmItem();
    void removeItem();

    Needs m_needs;
    ConsignmentRegistry& m_registry;
    Mode m_mode = Mode::Browsing;
    std::optional<qint64> m_code;
    QHash<QString, QVariant> m_head;
    int m_customer = 0;
    std::optional<ConsignableProduct> m_product;

    QLabel* m_codeLabel;
    QComboBox* m_type;
    QLineEdit* m_date;
    QLineEdit* m_due;
    QLabel* m_status;
    QPushButton* m_findCustomer;
    QHash<QString, QLabel*> m_consignee;
    QLineEdit* m_barcode;
    QLineEdit* m_name;
    QPushButton* m_findProduct;
    QLineEdit* m_quantity;
};

} // namespace purchasing
