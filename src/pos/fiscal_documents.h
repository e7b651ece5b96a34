#pragma once

#include <QtGlobal>

namespace platform {
class MessageService;
}

namespace pos {

// Where an electronic fiscal receipt emitter plugs in. It is told of a sale
// once the sale is recorded (committed) and of a recorded sale once its
// cancellation is committed, by the sale's number; it reads what it needs
// from the sales database itself. It must not hold the till: what it cannot
// transmit at once it keeps and sends later (contingency), and returns.
// Whatever it throws is shown to the operator; the sale stays as recorded or
// cancelled.
class FiscalDocuments {
public:
    virtual ~FiscalDocuments() = default;
    virtual void saleRecorded(qint32 sale) = 0;
    virtual void saleCancelled(qint32 sale) = 0;
};

// The shop issues no electronic fiscal receipt from this program.
class NoFiscalDocuments final : public FiscalDocuments {
public:
    void saleRecorded(qint32) override {}
    void saleCancelled(qint32) override {}
};

enum class FiscalEvent { SaleRecorded, SaleCancelled };

// Tells `documents` of a committed sale or cancellation: whatever they
// throw becomes a warning to the operator and goes no further, so the
// caller carries on with the sale as committed.
void tellFiscalDocuments(FiscalDocuments& documents, platform::MessageService& messages, FiscalEvent event,
                         qint32 sale);

} // namespace pos
