#pragma once

#include "forms/screen_services.h"
#include "forms/screen_shell.h"
#include "platform/install_root.h"
#include "pos/discount_mode.h"
#include "pos/price_table.h"
#include "pos/sale_payment.h"
#include "returns/presale.h"
#include "reports/ui/report_view.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace data {
class Connection;
class Dataset;
class DatasetModel;
} // namespace data
namespace forms {
class ScreenCatalog;
}

namespace returns {

// What the pre-sale screen works with; the dialogs it opens are reached
// through functions a test can answer (left empty, the screen's own open).
struct PreSaleScreenContext {
    forms::ScreenServices services;
    const forms::ScreenCatalog& screens; // TFLocPreVenda, TFDesconto
    data::Connection& server;
    std::unique_ptr<data::Dataset> rows; // PREVENDA
    platform::InstallRoot root;
    std::function<QDateTime()> clock;
    std::function<std::optional<pos::PriceTable>(QWidget*)> choosePriceTable;
    // The entry ("6,17*1234") a scale label stands for; nothing when none.
    std::function<std::optional<QString>(QWidget*)> readScaleLabel;
    // Shows pprPreVenda; none: the preview.
    reports::ReportViewer showReport;
};

// "PRÉ-VENDA": a quote of items for a customer and a payment kind, taken at
// the counter without touching stock or cash: started under a new number,
// its items entered by code ("QTD*CÓDIGO"), product search or scale label,
// changed, discounted, printed (pprPreVenda) and deleted while open.
class TFCadPreVenda final : public forms::ScreenShell, public pos::DiscountCaller {
    Q_OBJECT
public:
    enum class Mode { Browsing, Adding, Changing };

    explicit TFCadPreVenda(PreSaleScreenContext context, QWidget* parent = nullptr);
    ~TFCadPreVenda() override;

    Mode mode() const { return m_mode; }
    qint32 number() const { return m_number; }
    // The pre-sale chosen in the search ("Localizar") is shown.
    void showPreSale(qint32 number);
    std::unique_ptr<pos::DiscountMode> discountMode() override;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button(const QString& text, const char* name, void (TFCadPreVenda::*action)());
    void newPreSale();
    void save();
    void cancelPreSale();
    void change();
    void find();
    void giveDiscount();
    void removePreSale();
    void print();
    void scaleLabel();

    void customerEdited(QLineEdit* field, const QString& text);
    void walkCustomers(int step);
    void customerLeft(QLineEdit* field);
    void findCustomer();
    void showCustomer(const pos::CustomerCredit& customer);
    void clearCustomer();
    PreSaleCustomer customer() const;
    QString paymentKind() const;

    void entryLeft();
    void enterItem(const QString& entry);
    void findProduct();
    void quantityEdited(const QString& text);
    void quantityLeft();
    void confirmItem();
    void dropItem();
    void removeSelected();

    void reloadRows();
    void showTotals(const PreSaleTotals& totals);
    void setMode(Mode mode);
    void setEntryEnabled(bool enabled);
    void setBrowsing();
    void clearScreen();
    bool isClosed();

    PreSaleScreenContext m_ctx;
    PreSales m_presales;
    Mode m_mode = Mode::Browsing;
    qint32 m_number = 0;
    std::optional<PreSaleItem> m_pending;
    QList<pos::CustomerCredit> m_found;
    int m_foundRow = -1;

    QPushButton* m_new;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_change;
    QPushButton* m_find;
    QPushButton* m_discount;
    QPushButton* m_delete;
    QPushButton* m_print;
    QLineEdit* m_customerCode;
    QLineEdit* m_customerName;
    QLineEdit* m_customerBarcode;
    QPushButton* m_findCustomer;
    QTableWidget* m_customers;
    QComboBox* m_kinds;
    QComboBox* m_searchBy;
    QLineEdit* m_entry;
    QLineEdit* m_quantity;
    QPushButton* m_findProduct;
    QPushButton* m_confirmItem;
    QPushButton* m_dropItem;
    QLabel* m_product;
    QLabel* m_numberLabel;
    QLineEdit* m_subtotal;
    QLineEdit* m_percent;
    QLineEdit* m_discountValue;
    QLineEdit* m_total;
    QTableView* m_grid;
    data::DatasetModel* m_model;
    QLabel* m_itemCount;
    QLabel* m_sumSubtotal;
    QLabel* m_sumDiscount;
    QLabel* m_sumCharged;
    QLabel* m_modeText;
    QLabel* m_tableText;
};

} // namespace returns
