#pragma once

#include "core/quantity.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace data {
class Connection;
}
namespace platform {
class Session;
class Rights;
} // namespace platform

namespace purchasing {

// TPCONSIG of a consignment of goods to a customer, the one kind there is
// ("Interna (Saída de mercadoria)" in the registry's list).
const QString& internalConsignment();

// A consignment's head as the registry types it.
struct ConsignmentInput {
    QString type;              // TPCONSIG
    int customer = 0;          // CODCLI, from the customer search
    std::optional<QDate> date; // DTCAD
    std::optional<QDate> due;  // VENCIMENTO
};

// A product to consign.
struct ConsignmentItemInput {
    qint64 consignment = 0; // 0: none chosen yet
    int product = 0;        // CODPROD
    core::Quantity quantity;
    // The item's key once an attempt drew it: an attempt that finds the item
    // recorded (the answer to its commit was lost) records nothing more.
    std::optional<qint64> key;
};

// The warning a requested quantity gets against the product's stock, if any.
std::optional<QString> unavailableText(core::Quantity stock, core::Quantity requested);

// The consignment registry: consignments of goods to customers and their
// items. The stock leaves as each item is confirmed; finishing the
// registration writes the items' "Saída" to the stock trail; an item taken
// back returns its quantity. Each operation is one transaction, stock and
// totals change by relative updates, and a settled consignment is refused
// ("Consignação finalizada!"). Rights are those of the module "FConsig".
// Throws platform::OperationError (refused, nothing written) and
// data::DbError.
class ConsignmentRegistry {
public:
    using Clock = std::function<QDateTime()>;

    ConsignmentRegistry(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                        Clock clock = {});

    // "Gravar consignação" of a new consignment: the customer's name and
    // address copied, VLCOBRADO 0, registration not finished. Its code.
    qint64 create(const ConsignmentInput& input);
    // "Gravar consignação" after "Alterar".
    void change(qint64 consignment, const ConsignmentInput& input);
    // Deletes the consignment with its items; the quantities consigned are
    // not returned to stock.
    void remove(qint64 consignment);

    // "Confirmar produto": the item at the product's price of table I, the
    // product's stock lowered by the quantity (refused when the stock no
    // longer holds it) and the consignment's total raised. On a consignment
    // whose registration is finished the item's "Saída" is written at once.
    // Returns the item's key (drawn into input.key).
    qint64 addItem(ConsignmentItemInput& input);
    // "Excluir item": the quantity back to stock (with its "Cancelamento de
    // Item" entry when its leaving was recorded) and the total lowered.
    void removeItem(qint64 item);
    // "Finalizar o cadastro da consignação": the "Saída" of every item not
    // yet recorded, then CADFINALIZD "Sim". Finishing again changes nothing.
    void finishRegistration(qint64 consignment);

    // The product's stock; nothing when it is not registered.
    std::optional<core::Quantity> stockOf(int product);

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    platform::Rights& m_rights;
    Clock m_clock;
};

} // namespace purchasing
