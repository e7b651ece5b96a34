#pragma once

#include "forms/screen_shell.h"
#include "purchasing/supplier_invoice_import.h"
#include "purchasing/ui/order_screen_context.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace purchasing {

// "IMPORTAR NF-e DE COMPRA": a supplier's invoice file chosen, its items
// reviewed (matched, to match, new; the shop's units in each of the
// supplier's), then "Receber": one purchase order created and received, the
// payment booked as the order receipt does, the invoice's instalments
// proposed in the payable plan.
class TFImportaNFe final : public forms::ScreenShell {
    Q_OBJECT
public:
    explicit TFImportaNFe(OrderScreenContext context, QWidget* parent = nullptr);

    const std::optional<InvoiceReview>& review() const { return m_review; }

protected:
    bool hasUnsavedChanges() const override { return m_review.has_value(); }
    void discardChanges() override { m_review.reset(); }

private:
    void chooseFile();
    void itemSelected();
    void matchProduct();
    void markNew();
    void applyItem();
    void receive();

    void showInvoice();
    void showItem(int row);
    ReviewedItem* currentItem();
    void updateControls();

    OrderScreenContext m_ctx;
    SupplierInvoiceImport m_import;
    std::optional<InvoiceReview> m_review;

    QLineEdit* m_file;
    QLabel* m_invoice;
    QLabel* m_supplier;
    QLabel* m_totals;
    QLabel* m_instalments;
    QTableWidget* m_grid;
    QLineEdit* m_factor;
    QLineEdit* m_newName;
    QLineEdit* m_newUnit;
    QLineEdit* m_salePrice;
    QPushButton* m_match;
    QPushButton* m_new;
    QPushButton* m_apply;
    QDateEdit* m_delivery;
    QComboBox* m_payment;
    QPushButton* m_receive;
};

} // namespace purchasing
