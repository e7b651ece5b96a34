#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace data {
class Connection;
}
namespace platform {
class Session;
}

namespace finance {

// "Pagamento:": the whole balance, or part of it (one account only).
enum class SettlementKind { Total, Partial };
// "Efetuar Lançamento:": where the money goes.
enum class SettlementTarget { CashRegister, BankAccount };

// The settlement trail once `piece` ("CX12", "CB7") is added.
QString extendedTrail(const QString& trail, const QString& piece);

// Refuses a settlement of no account, one its payment dialog refuses
// (`problem`), or a partial payment of several accounts.
void requireSettleable(qsizetype accounts, SettlementKind kind, const std::optional<QString>& problem);

// Accounts live on the server only: a client terminal that does not reach it
// now (serverReachable, none: always) is refused "… para <action>.".
void requireAccountsServer(const platform::Session& session, const std::function<bool()>& serverReachable,
                           const QString& action);

// The money of the accounts one settlement pays or receives, booked in the
// caller's unit of work: a cash entry of the held shift or an entry of the
// chosen bank account, one per account, its document the account's code
// under "Nº da Conta" unless the terms name another.
class SettlementBook {
public:
    struct Terms {
        QString direction; // "Entrada" (received) or "Saída" (paid)
        SettlementTarget target = SettlementTarget::CashRegister;
        std::optional<qint64> account; // CB.ID_CONTA, for a bank entry
        QString history;
        QString notes;
        // The refusal of an account whose trail holds no further entry ("%1": its code).
        QString trailFull;
        QString documentKind = QStringLiteral("Nº da Conta"); // TPDOC, TP_DOC of the entries
    };

    // Reads the bank account (refused when it is gone). Throws
    // platform::OperationError and data::DbError.
    SettlementBook(data::Connection& server, const platform::Session& session, qint64 shift, const QDateTime& now,
                   Terms terms);

    // Books `amount` for account `code` and returns its trail with the entry
    // added; refuses before anything is booked when the trail cannot hold it.
    // document: the entry's document number (NRDOC, NR_DOC); the code when empty.
    QString book(qint64 code, const QString& trail, core::Money amount, const QString& document = {});

private:
    data::Connection& m_server;
    const platform::Session& m_session;
    qint64 m_shift;
    QDate m_day;
    QTime m_time;
    Terms m_terms;
    QVariant m_bank, m_number, m_agency;
};

} // namespace finance
