#pragma once

#include "core/money.h"
#include "core/quantity.h"
#include "data/statement_cache.h"
#include "pos/price_table.h"
#include "pos/sale_item.h"
#include "pos/sale_product.h"
#include "platform/install_root.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

namespace cash {
class CashRegisterStatus;
}
namespace data {
class Statement;
}
namespace platform {
class OperationError;
class Session;
} // namespace platform

namespace pos {

class SaleDatabases;
struct ScaleLayout;
enum class SaleChange;

// The sale this terminal has open: its number and shift, its items in
// VENDASTMP of the terminal's database, and the stock each item holds
// reserved in the product database. Every item row and its reservation go
// together. Stock in this terminal's database is reserved (a relative update
// that never takes it below zero) in the transaction that writes the row.
// Stock on the server is reserved first, in one server transaction with its
// entry in RESERVAS_ESTQ under the item's id; the row follows in the
// terminal's database. Removal returns the entry's quantity and deletes it in
// one server transaction, then deletes the row. Whatever a lost answer or an
// ended program leaves between the two databases, settle() puts right.
// Refusals throw platform::OperationError with the operator's message;
// database failures throw data::DbError.
//
// Finishing a sale must delete its entries in RESERVAS_ESTQ in the server
// transaction that books it, or settling would give its stock back. A sale
// finished while the server was away keeps its entries until it is handed
// back; settling leaves the entries of items in this terminal's VENDAS alone.
class SaleInProgress {
public:
    using Clock = std::function<QDateTime()>;

    SaleInProgress(SaleDatabases& databases, const platform::Session& session, const cash::CashRegisterStatus& cash,
                   platform::InstallRoot root, Clock clock);

    bool isOpen() const { return m_number != 0; }
    qint32 number() const { return m_number; }
    qint64 shift() const { return m_shift; }

    PriceTable priceTable() const { return m_priceTable; }
    void setPriceTable(PriceTable table) { m_priceTable = table; }

    // Draws the next sale number from the terminal's counter (skipping
    // numbers already used by a finished sale) and writes nrVenda.ini.
    void start();
    // Takes up the sale left in VENDASTMP (the program ended mid-sale): its
    // number and shift come back from its rows. False when there is none.
    // Items of a sale already recorded (the program ended between recording
    // it and removing them) are removed instead.
    // Settles the reservations first (see settle()); when the server cannot
    // be reached the next entry or removal does it.
    bool resume();

    // Brings the stock this terminal holds on the server in line with its
    // items: an entry without its row is given back, an entry holding more
    // than its row gives back the difference, and a row whose entry is gone
    // (its removal had returned the stock) is deleted. Repeating it changes
    // nothing. Does nothing while a client terminal is offline.
    void settle();

    struct Added {
        qint64 row = 0;
        bool merged = false; // the product was already in the sale
        SaleItem item;       // its row as it stands now
    };
    // The quantity the product found is sold in instead of the entry's (the
    // counter scale's weight); nothing keeps the entry's.
    using QuantityFor = std::function<std::optional<core::Quantity>(const SaleProduct&)>;
    // Nothing when no product has the code. A second entry of a product adds
    // to its row.
    std::optional<Added> addItem(const QString& quantityText, const QString& code, LookupKey key,
                                 const QuantityFor& quantityFor = {});
    std::optional<Added> addItem(core::Quantity quantity, const QString& code, LookupKey key,
                                 const QuantityFor& quantityFor = {});
    // Removes a row and returns its quantity to the stock it was reserved in.
    void removeItem(qint64 row);
    // Returns every item's stock, empties the sale and deletes nrVenda.ini.
    void cancel();
    // Closes the sale once it was recorded (its items left with the
    // recording): no sale is open any more and nrVenda.ini is deleted.
    void finish();
    // The last sale started or resumed was recorded and closed by finish().
    bool finished() const { return m_finished; }
    // Starts a sale with the items of open pre-sale `preSale` (server or
    // online client only). The pre-sale is marked as taken by this
    // terminal's sale in the server transaction that reserves the stock of
    // its items, by an update that must find it open and free: a pre-sale
    // another terminal took, or a closed one, is refused. The items follow
    // in the terminal's database. Whatever a failure leaves between the two,
    // settle() puts right (stock given back, the pre-sale free again).
    void loadPreSale(qint32 preSale);
    // The pre-sale this sale was loaded from, as the server holds it now;
    // nothing for a sale entered by hand, or on a client that is offline.
    struct PreSaleTerms {
        qint32 number = 0;
        QString paymentKind; // TPPGTO
        int customerCode = 0;
        QString customerName;
    };
    std::optional<PreSaleTerms> preSale();

    // Refuses (platform::OperationError, nothing changed) to cancel or alter
    // a sale sent to the server for recording without an answer, until the
    // server says whether it holds it (see checkSentSale()); a sale found
    // recorded there is closed. Adding, removing and cancelling hold it
    // themselves.
    void requireChangeable(SaleChange change);

    QList<SaleItem> items();
    // One item by its row (of this sale or any other), read by its key.
    std::optional<SaleItem> item(qint64 row);
    // The quantity of a product already in the sale (0 when absent).
    core::Quantity quantityInSale(int productCode);
    core::Money total();
    core::Money subtotal();

    // "VENDA Nº" and the start of the sale as nrVenda.ini keeps them (the
    // current number and now when the file has none).
    QString receiptNumber() const;
    QString receiptStart() const;
    // The customer of the header's "CLIENTE:" line as nrVenda.ini keeps it
    // (empty until the sale is confirmed for a customer).
    QString receiptCustomer() const;

    // The code-field entry ("6,17*1234") a scale label stands for. The label
    // is matched against barcodes; a price label is divided by the product's
    // price in the active table.
    QString scaleEntry(const ScaleLayout& layout, const QString& label);

    // Refuses a quantity of `product` that the sale cannot take: a fraction
    // of a product sold whole, or more than the stock read with it.
    static void checkQuantity(const SaleProduct& product, core::Quantity quantity);
    static platform::OperationError stockShortage(const QString& productName, core::Quantity stock);

private:
    bool reserve(data::Role where, int productCode, core::Quantity quantity);
    void giveBack(data::Role where, int productCode, core::Quantity quantity);
    // `held`: the sale holds the product under id already (a new id has no entry).
    bool reserveOnServer(qint64 id, bool held, int productCode, core::Quantity quantity);
    void settleEntry(qint32 sale, qint64 id, core::Quantity keep);
    void settleAfterFailure();
    // Frees the pre-sales this terminal took for sales it no longer has in
    // progress nor recorded.
    void releasePreSales();
    void abandonStart();
    // Removes an item and gives its stock back, the sale already found
    // changeable.
    void removeRow(qint64 row);
    void requireChangeable(qint32 sale, SaleChange change);
    int machine() const;
    // Prepares the statements a scan runs, kept while the screen is open, so
    // the sale's first scan costs what the others do.
    void prepareScan();
    // `merge`: the sale may hold the product's row already, to be added to.
    Added postItem(const SaleProduct& product, core::Quantity quantity, data::Role where, std::optional<qint64> id,
                   bool merge);
    core::Money sum(const char* column);
    // The item in the current row of a query of SaleItemColumns and RESERVA_ESTQ.
    SaleItem itemAt(const data::Statement& st) const;

    SaleDatabases& m_db;
    // A scan runs the same few statements on both databases: they stay
    // prepared for as long as the sale screen is open.
    data::KeptStatements m_keptOnServer;
    data::KeptStatements m_keptHere;
    const platform::Session& m_session;
    const cash::CashRegisterStatus& m_cash;
    platform::InstallRoot m_root;
    Clock m_clock;
    qint32 m_number = 0;
    qint64 m_shift = 0;
    // A step between the two databases failed and was not settled yet.
    bool m_unsettled = false;
    bool m_finished = false;
    PriceTable m_priceTable = PriceTable::I;
};

} // namespace pos
