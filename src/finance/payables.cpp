/*
 * Keeps the register of payables in CAP. Every operation passes require first: the module right,
 * the server and, when input is given, checkPayable. add writes one row, or one row per instalment
 * when split. change rewrites one open row. addPlan writes a prepared PayablePlan. remove deletes
 * a row by code. add and addPlan run in one unit of work that holds the cash shift, and reuse a
 * single insert statement for every row they write.
 */
#include "finance/payables.h"

#include "cash/shift_guard.h"
#include "data/connection.h"
#include "data/state_conflict.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "finance/account_settlement.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"

namespace finance {

namespace {

using core::Money;

// The module name every right here is checked against.
const QString Module = QStringLiteral("FCadCAP");

// Wraps Money for binding as a statement value.
QVariant money(Money m) { return QVariant::fromValue(m); }
// Whitespace-only text becomes SQL null; other text is stored trimmed.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

// A new open payable, nothing paid: key, PARCELADO, NRPARCATU, TOTPARC, VLCAP, VLDESC, VLACRES, VLCOBRADO,
// SLDDEV, DESCRCAP, TPDOC, NRDOC, CODFORN, NMFANTFORN, DTVENC, OBS, DTCAD, HRCAD, USUARIO, NRAFCAIXA.
data::Statement newPayable(data::Connection& server)
{
    // PCTDESC, PCTACRES and VLPG are always zero and SITCAP always "ABERTA". The remaining twenty
    // placeholders take values in the order the comment above lists; both callers bind exactly
    // that many.
    return data::Statement(
        server.readTransaction(),
        QStringLiteral("insert into CAP (CODCAP, PARCELADO, NRPARCATU, TOTPARC, VLCAP, PCTDESC, VLDESC, PCTACRES, "
                       "VLACRES, VLCOBRADO, VLPG, SLDDEV, DESCRCAP, TPDOC, NRDOC, CODFORN, NMFANTFORN, SITCAP, DTVENC, "
                       "OBS, DTCAD, HRCAD, USUARIO, NRAFCAIXA) "
                       "values (?, ?, ?, ?, ?, 0, ?, 0, ?, ?, 0, ?, ?, ?, ?, ?, ?, 'ABERTA', ?, ?, ?, ?, ?, ?)"));
}

} // namespace

// Built once on first call and shared afterwards.
const QStringList& payableDocumentKinds()
{
    static const QStringList kinds = {
        QStringLiteral("Boleto Bancário"),   QStringLiteral("Carnê"),
        QStringLiteral("Cartão de Crédito"), QStringLiteral("Cartão de Débito"),
        QStringLiteral("Cheque Pré-Datado"), QStringLiteral("Duplicata"),
        QStringLiteral("Nota Promissória"),  QStringLiteral("Notinha"),
        QStringLiteral("Nº da Compra"),      QStringLiteral("Outros"),
    };
    return kinds;
}

// Reports only the first problem, in this order, with the input that should take focus. The value
// counts as missing when it rounds to zero; the due date when it is absent or invalid.
std::optional<PayableProblem> checkPayable(const PayableInput& input)
{
    using Input = PayableProblem::Input;
    if (input.supplier == 0)
        return PayableProblem{Input::Supplier, QStringLiteral("Código do Fornecedor não informado!")};
    if (input.supplierName.trimmed().isEmpty())
        return PayableProblem{Input::Supplier, QStringLiteral("Nome do Fornecedor não informado!")};
    if (input.documentKind.trimmed().isEmpty())
        return PayableProblem{Input::DocumentKind, QStringLiteral("Tipo de Documento não informado!")};
    if (input.documentNumber.trimmed().isEmpty())
        return PayableProblem{Input::DocumentNumber, QStringLiteral("Número do Documento não informado!")};
    if (input.value.roundedTo2().isZero())
        return PayableProblem{Input::Value, QStringLiteral("Valor da Conta não informado!")};
    if (!input.due || !input.due->isValid())
        return PayableProblem{Input::Due, QStringLiteral("Data de Vencimento não informada!")};
    if (input.instalments <= 0)
        return PayableProblem{Input::Instalments, QStringLiteral("Total de Parcelas não informado!")};
    if (input.history.trimmed().isEmpty())
        return PayableProblem{Input::History, QStringLiteral("Informe a descrição da conta!")};
    return std::nullopt;
}

// Returns nothing when no supplier row has that code; otherwise NMFANT as stored, untrimmed.
std::optional<QString> supplierName(data::Connection& server, int supplier)
{
    data::Statement st(server.readTransaction(), QStringLiteral("select NMFANT from FORNECEDOR where CODFORN = ?"));
    st.bindAll({supplier});
    st.execute();
    if (!st.next())
        return std::nullopt;
    return st.value(0).toString();
}

// An empty clock falls back to the current local time; serverReachable is handed to
// requireAccountsServer.
Payables::Payables(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                   cash::CashRegisterStatus& status, Clock clock, Reachable serverReachable)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_serverReachable(std::move(serverReachable))
{
}

// Rights and server are always checked. A null input skips the field check, as addPlan and remove
// pass.
void Payables::require(platform::RightKind right, const PayableInput* input) const
{
    platform::requireRight(m_rights, right, Module);
    requireAccountsServer(m_session, m_serverReachable, QStringLiteral("registrar contas"));
    if (!input)
        return;
    if (const auto problem = checkPayable(*input))
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"), problem->text);
}

// A count above one splits the account into that many rows, due a month apart. The first row's key
// is returned.
qint64 Payables::add(const PayableInput& input)
{
    require(platform::RightKind::Insert, &input);
    const QDateTime now = m_clock();
    // Whole seconds only, e.g. 09:30:12.480 is stored as 09:30:12.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    const int n = input.instalments;
    // Value 300, no discount or surcharge, three instalments: each row gets VLCAP 100 and
    // VLCOBRADO and SLDDEV 100.
    const Money charged = chargedPerInstalment(input.value, input.discount, input.surcharge, n);
    // With a count of one there is a single row with PARCELADO null and the whole value.
    const bool split = n > 1;
    const Money rowValue = split ? input.value / n : input.value;
    // A split account's notes gain a line recording the original whole value; a single row keeps
    // its notes trimmed.
    const QString notes = split ? splitNotes(input.notes, input.value) : input.notes.trimmed();

    // Everything that can be refused is checked before the transaction opens; the shift is then
    // held for all rows.
    data::UnitOfWork work(m_server);
    const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
    data::Statement insert = newPayable(m_server);
    qint64 first = 0;
    for (int k = 1; k <= (split ? n : 1); ++k) {
        // Each row draws its own key. The first one identifies the account to the caller.
        const qint64 key = m_server.nextKey(QStringLiteral("CAP"));
        if (k == 1)
            first = key;
        insert.bindAll({key,
                        split ? QVariant(QStringLiteral("Sim")) : QVariant(),
                        k,
                        n,
                        money(rowValue),
                        money(input.discount),
                        money(input.surcharge),
                        money(charged),
                        money(charged),
                        input.history.trimmed().left(255),
                        input.documentKind,
                        input.documentNumber.trimmed().left(50),
                        input.supplier,
                        input.supplierName.left(50),
                        instalmentDue(*input.due, k),
                        textOrNull(notes.left(255)),
                        now.date(),
                        time,
                        m_session.login().left(15),
                        shift});
        // Reuses the one prepared insert, rebinding it for each row.
        insert.execute();
    }
    // All instalments commit together or not at all.
    work.commit();
    return first;
}

void Payables::change(qint64 code, const PayableInput& input)
{
    // Charged, discount and surcharge apply to this one row, so the count of one means the charged
    // value is not divided.
    require(platform::RightKind::Change, &input);
    // A registered row's value is already one instalment's.
    const Money charged = chargedPerInstalment(input.value, input.discount, input.surcharge, 1);
    data::UnitOfWork work(m_server);
    try {
        // SLDDEV is recomputed in SQL from what is already paid. Charged 100 with VLPG 40 leaves
        // 60, so an earlier partial payment survives the change. Only an open row is updated; the
        // instalment numbers, registration stamp and shift stay as they were.
        m_server.changeStateOnce(
            QStringLiteral("update CAP set VLCAP = ?, VLDESC = ?, VLACRES = ?, VLCOBRADO = ?, "
                           "SLDDEV = ? - coalesce(VLPG, 0), DESCRCAP = ?, TPDOC = ?, NRDOC = ?, CODFORN = ?, "
                           "NMFANTFORN = ?, DTVENC = ?, OBS = ? where CODCAP = ? and SITCAP = 'ABERTA'"),
            {money(input.value), money(input.discount), money(input.surcharge), money(charged), money(charged),
             input.history.trimmed().left(255), input.documentKind, input.documentNumber.trimmed().left(50),
             input.supplier, input.supplierName.left(50), *input.due, textOrNull(input.notes.left(255)), code});
    } catch (const data::StateConflict&) {
        // Any StateConflict from the guarded update reads as "already paid", deleted rows
        // included.
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Esta conta já foi paga!"));
    }
    // Reached only when the update succeeded; a throw leaves the unit of work uncommitted.
    work.commit();
}

// Needs the Insert right and the server. It does not run checkPayable; it checks only that the
// plan has instalments, a supplier code and a description.
QList<qint64> Payables::addPlan(const PayablePlan& plan)
{
    require(platform::RightKind::Insert);
    if (plan.instalments().isEmpty())
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Nenhuma parcela gerada!"));
    const PayablePlanTerms& t = plan.terms();
    if (t.supplier == 0)
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Código do Fornecedor não informado!"));
    if (t.history.trimmed().isEmpty())
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                       QStringLiteral("Informe a descrição da conta!"));
    // Rows are stamped with the time the plan was generated, not with the clock.
    const QDateTime at = plan.generatedAt();
    const QTime time(at.time().hour(), at.time().minute(), at.time().second());
    QList<qint64> keys;
    data::UnitOfWork work(m_server);
    const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
    data::Statement insert = newPayable(m_server);
    for (const PreparedInstalment& i : plan.instalments()) {
        const qint64 key = m_server.nextKey(QStringLiteral("CAP"));
        // Every row is marked split, carries no discount or surcharge and no notes, and takes its
        // number, count, value, charged amount and due date from the prepared instalment.
        insert.bindAll({key,
                        QStringLiteral("Sim"),
                        i.number,
                        i.count,
                        money(i.value),
                        money(Money()),
                        money(Money()),
                        money(i.charged),
                        money(i.charged),
                        t.history.trimmed().left(255),
                        t.documentKind,
                        t.documentNumber.trimmed().left(50),
                        t.supplier,
                        t.supplierName.left(50),
                        i.due,
                        QVariant(),
                        at.date(),
                        time,
                        m_session.login().left(15),
                        shift});
        insert.execute();
        // Keys are returned in the plan's order.
        keys << key;
    }
    work.commit();
    return keys;
}

// Needs only the Delete right and the server. The delete does not filter by SITCAP, and no
// UnitOfWork wraps it.
void Payables::remove(qint64 code)
{
    require(platform::RightKind::Delete);
    m_server.changeStateOnce(QStringLiteral("delete from CAP where CODCAP = ?"), {code});
}

} // namespace finance
