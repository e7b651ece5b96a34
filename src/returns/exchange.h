#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "pos/sale_product.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform {
class OperationError;
}

namespace returns {

// An item row of the earlier sale (VENDAS on the server), as the exchange
// returns it.
struct SoldItem {
    qint64 row = 0; // VENDAS.NRCAD
    qint32 sale = 0;
    QString barcode;
    int product = 0;
    QString name;
    QString unit;
    QVariant groupCode;
    QString groupName;
    QVariant makerCode;
    QString makerName;
    core::Quantity quantity;  // QTD
    core::Quantity exchanged; // TROCADO
    core::Money price;        // VLPROD
    core::Money subtotal;
    core::Money unitSurcharge;
    core::Money surchargePercent;
    core::Money unitDiscount;
    core::Money discountPercent;
    core::Money totalDiscount;
    core::Money charged; // VLTOTALCOBRADO
    QVariant history;    // CODHIST
    QDate date;
};

// The earlier sale as the top box of the exchange shows it.
struct EarlierSale {
    qint32 number = 0;
    core::Money total; // sum of VLTOTALCOBRADO
    QString payment;   // TPPGTO
    QString seller;    // USUARIO
    QDate date;
    QList<SoldItem> items; // the rows not cancelled
};

// An item given back (a DEVOLUCOES row): its sale row and the quantity.
struct ReturnedItem {
    SoldItem item;
    core::Quantity quantity;

    core::Money subtotal() const { return (item.price * quantity).roundedTo2(); }
    core::Money totalSurcharge() const { return (item.unitSurcharge * quantity).roundedTo2(); }
    core::Money totalDiscount() const { return (item.unitDiscount * quantity).roundedTo2(); }
    core::Money charged() const { return subtotal() + totalSurcharge() - totalDiscount(); }
};

// A product taken in exchange (a TROCA row), which is also the new sale's
// item of the same identity.
struct TakenProduct {
    int id = 0; // this exchange's own numbering of its taken rows
    pos::SaleProduct product;
    core::Money price; // of the price table in use
    core::Quantity quantity;
    core::Money discountPercent;

    core::Money subtotal() const { return (price * quantity).roundedTo2(); }
    core::Money unitDiscount() const { return price * discountPercent / core::Money::fromInt(100); }
    core::Money totalDiscount() const { return (unitDiscount() * quantity).roundedTo2(); }
    core::Money charged() const { return subtotal() - totalDiscount(); }
};

// What the finishing screen starts from.
struct ExchangeCharge {
    core::Money account;         // Total Levado
    core::Money discount;        // Total Devolvido
    core::Money discountPercent; // discount × 100 / account, two decimals
    core::Money charged;         // account − discount
};

// The exchange in progress on this terminal: its numbers, the earlier sale,
// the items given back and the products taken, with the rules that refuse
// them (platform::OperationError with the operator's message).
class Exchange {
public:
    Exchange() = default;
    Exchange(qint32 number, qint32 saleNumber) : m_number(number), m_saleNumber(saleNumber) {}

    bool isOpen() const { return m_number != 0; }
    qint32 number() const { return m_number; }         // NRTROCA
    qint32 saleNumber() const { return m_saleNumber; } // the new sale

    // The earlier sale can change only while no item is given back.
    bool canChooseSale() const { return m_returned.isEmpty(); }
    void chooseSale(const EarlierSale& sale);
    bool hasSale() const { return m_sale.date.isValid(); }
    const EarlierSale& sale() const { return m_sale; }
    // Throws "O número da venda não foi informado!" without a sale.
    void requireSale() const;

    // The first item of the sale with the barcode; "Item não localizado!".
    const SoldItem& itemWithBarcode(const QString& barcode) const;
    // Refuses an item given back entirely or already among the returned.
    void checkReturnable(const SoldItem& item) const;
    // Refuses a quantity above the quantity sold or above what is still
    // not given back.
    static void checkReturnedQuantity(const SoldItem& item, core::Quantity quantity);
    void addReturned(const SoldItem& item, core::Quantity quantity);
    void removeReturned(int index);
    const QList<ReturnedItem>& returned() const { return m_returned; }

    // Returns the taken row's id.
    int addTaken(const pos::SaleProduct& product, core::Money price, core::Quantity quantity,
                 core::Money discountPercent);
    void removeTaken(int id);
    const QList<TakenProduct>& taken() const { return m_taken; }

    core::Money returnedTotal() const; // Total Devolvido
    core::Money takenTotal() const;    // Total Levado
    core::Money difference() const { return takenTotal() - returnedTotal(); }
    core::Quantity takenQuantity() const;

    // The checks of "Finalizar (F7)".
    void checkFinish() const;
    ExchangeCharge charge() const;

private:
    qint32 m_number = 0;
    qint32 m_saleNumber = 0;
    EarlierSale m_sale;
    QList<ReturnedItem> m_returned;
    QList<TakenProduct> m_taken;
    int m_lastTakenId = 0;
};

// The new sale's item of a taken product once the exchange's discount is
// spread over every taken product (the finishing's percentage replaces any
// typed on the exchange screen); the item charging most takes the cents the
// two-decimal percentage leaves, so the items charge exactly the charge's
// total (what the cash entry or the receivables hold).
struct NewSaleItem {
    const TakenProduct* taken = nullptr;
    core::Money discountPercent;
    core::Money unitDiscount;
    core::Money totalDiscount;
    core::Money charged;
};
QList<NewSaleItem> spreadDiscount(const QList<TakenProduct>& taken, const ExchangeCharge& charge);

} // namespace returns
