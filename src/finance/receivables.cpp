/*
 * Registers, changes and deletes CAR rows. add checks the right, the server and the input, then in
 * one unit of work holds the open shift, adds the account's whole charge to the customer's credit
 * used and inserts one row per instalment. change rewrites the typed fields of one row, computing
 * VLCOBRADO and SLDDEV again for that row alone. remove deletes the row.
 */
#include "finance/receivables.h"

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

const QString Module = QStringLiteral("FCadCAR");

QVariant money(Money m) { return QVariant::fromValue(m); }
// Blank text becomes null, anything else its trimmed form; callers cut to the column size before
// trimming.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

void requireSound(const ReceivableInput& input)
{
    // Only the first problem is raised, as a warning with the checker's text.
    if (const auto problem = checkReceivable(input))
        throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"), problem->text);
}

} // namespace

const QStringList& receivableDocumentKinds()
{
    // Built once on first call and returned by reference thereafter.
    static const QStringList kinds = {
        QStringLiteral("Boleto Bancário"),   QStringLiteral("Carnê"),
        QStringLiteral("Cartão de Crédito"), QStringLiteral("Cartão de Débito"),
        QStringLiteral("Cheque Pré-Datado"), QStringLiteral("Duplicata"),
        QStringLiteral("Nota Promissória"),  QStringLiteral("Notinha"),
        QStringLiteral("Nº da Venda"),       QStringLiteral("Outros"),
    };
    return kinds;
}

std::optional<ReceivableProblem> checkReceivable(const ReceivableInput& input)
{
    using Input = ReceivableProblem::Input;
    // Checks stop at the first failure: a customer code of 0 with an empty name reports only the
    // missing code. The value is rounded first, so 0.004 counts as missing, and a due date must be
    // present and valid.
    if (input.customer == 0)
        return ReceivableProblem{Input::Customer, QStringLiteral("Código do Cliente não informado!")};
    if (input.customerName.trimmed().isEmpty())
        return ReceivableProblem{Input::Customer, QStringLiteral("Nome do Cliente não informado!")};
    if (input.documentKind.trimmed().isEmpty())
        return ReceivableProblem{Input::DocumentKind, QStringLiteral("Tipo de Documento não informado!")};
    if (input.documentNumber.trimmed().isEmpty())
        return ReceivableProblem{Input::DocumentNumber, QStringLiteral("Número do Documento não informado!")};
    if (input.value.roundedTo2().isZero())
        return ReceivableProblem{Input::Value, QStringLiteral("Valor da Conta não informado!")};
    if (!input.due || !input.due->isValid())
        return ReceivableProblem{Input::Due, QStringLiteral("Data do Vencimento não informado!")};
    if (input.instalment <= 0)
        return ReceivableProblem{Input::Instalment, QStringLiteral("Parcela Atual não informada!")};
    if (input.instalments <= 0)
        return ReceivableProblem{Input::Instalments, QStringLiteral("Total de Parcelas não informado!")};
    if (input.history.trimmed().isEmpty())
        return ReceivableProblem{Input::History, QStringLiteral("Descrição da Conta não informado!")};
    return std::nullopt;
}

Receivables::Receivables(data::Connection& server, const platform::Session& session, platform::Rights& rights,
                         cash::CashRegisterStatus& status, Clock clock, Reachable serverReachable)
    : m_server(server), m_session(session), m_rights(rights), m_status(status),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_serverReachable(std::move(serverReachable))
{
}

void Receivables::requireServer() const
{
    requireAccountsServer(m_session, m_serverReachable, QStringLiteral("registrar contas"));
}

qint64 Receivables::add(const ReceivableInput& input)
{
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    requireServer();
    requireSound(input);
    const QDateTime now = m_clock();
    // The registration time drops milliseconds.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    // USUARIO keeps at most 15 characters of the login.
    const QString user = m_session.login().left(15);
    const int n = input.instalments;
    // What one instalment is charged, derived from the whole account's value, discount and
    // surcharge and the instalment count.
    const Money charged = chargedPerInstalment(input.value, input.discount, input.surcharge, n);
    const bool split = n > 1;
    // Value 300 in 3 instalments puts 300 / 3 = 100 in each row's VLCAR; a single instalment keeps
    // the whole value.
    const Money rowValue = split ? input.value / n : input.value;
    const QString notes = split ? splitNotes(input.notes, input.value) : input.notes.trimmed();

    data::UnitOfWork work(m_server);
    // The shift is held before any write and its number goes into NRAFCAIXA. The credit update
    // then adds charged × n, the whole account, and only for a customer whose LIMCRED is above
    // zero.
    const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
    // CREDREST is computed from the values before this update.
    m_server.execute(QStringLiteral("update CLIENTE set CREDUS = coalesce(CREDUS, 0) + ?, "
                                    "CREDREST = LIMCRED - (coalesce(CREDUS, 0) + ?) where CODCLI = ? and LIMCRED > 0"),
                     {money(charged * n), money(charged * n), input.customer});
    // Prepared once and rebound for each row. PCTDESC, PCTACRES and VLPG are fixed at 0, SITCAR at
    // ABERTA, and VLCOBRADO and SLDDEV both start at the per-instalment charge.
    data::Statement insert(
        m_server.readTransaction(),
        QStringLiteral(
            "insert into CAR (CODCAR, PARCELADO, NRPARC, QTDPARC, VLCAR, PCTDESC, VLDESC, PCTACRES, VLACRES, "
            "VLCOBRADO, VLPG, SLDDEV, DESCRCAR, TPDOC, NRDOC, CODCLI, NMCLI, SITCAR, DTVENC, OBS, DTCAD, HRCAD, "
            "USUARIO, NRAFCAIXA, CODBANDCARTAO, NMBANDCARTAO, NRCARTAOCREDITO) "
            "values (?, ?, ?, ?, ?, 0, ?, 0, ?, ?, 0, ?, ?, ?, ?, ?, ?, 'ABERTA', ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 first = 0;
    // An unsplit account inserts one row; a split one inserts n.
    for (int k = 1; k <= (split ? n : 1); ++k) {
        // Each row takes its own key; only the first is returned.
        const qint64 key = m_server.nextKey(QStringLiteral("CAR"));
        if (k == 1)
            first = key;
        // PARCELADO is "Sim" only on split rows. The first row keeps the typed NRPARC and later
        // rows take k, with DTVENC from instalmentDue for that k.
        insert.bindAll({key,
                        split ? QVariant(QStringLiteral("Sim")) : QVariant(),
                        k == 1 ? input.instalment : k,
                        n,
                        money(rowValue),
                        money(input.discount),
                        money(input.surcharge),
                        money(charged),
                        money(charged),
                        input.history.trimmed().left(255),
                        input.documentKind,
                        input.documentNumber.trimmed().left(50),
                        input.customer,
                        input.customerName.left(50),
                        instalmentDue(*input.due, k),
                        textOrNull(notes.left(255)),
                        now.date(),
                        time,
                        user,
                        shift,
                        input.cardOperator ? QVariant(*input.cardOperator) : QVariant(),
                        textOrNull(input.cardOperatorName.left(50)),
                        textOrNull(input.cardNumber.left(30))});
        insert.execute();
    }
    work.commit();
    return first;
}

void Receivables::change(qint64 code, const ReceivableInput& input)
{
    // No shift is held and the customer's credit is left as it was.
    platform::requireRight(m_rights, platform::RightKind::Change, Module);
    requireServer();
    requireSound(input);
    // A registered row's value is already one instalment's (a split account
    // holds value / n in each row): dividing it again would shrink what is owed.
    const Money charged = chargedPerInstalment(input.value, input.discount, input.surcharge, 1);
    data::UnitOfWork work(m_server);
    // Keyed on CODCAR alone. SLDDEV is worked out in SQL from the stored VLPG: charged 80 with 30
    // already paid leaves 50.
    m_server.changeStateOnce(
        QStringLiteral(
            "update CAR set VLCAR = ?, VLDESC = ?, VLACRES = ?, VLCOBRADO = ?, SLDDEV = ? - coalesce(VLPG, 0), "
            "DESCRCAR = ?, TPDOC = ?, NRDOC = ?, CODCLI = ?, NMCLI = ?, DTVENC = ?, NRPARC = ?, QTDPARC = ?, "
            "OBS = ?, CODBANDCARTAO = ?, NMBANDCARTAO = ?, NRCARTAOCREDITO = ? where CODCAR = ?"),
        {money(input.value), money(input.discount), money(input.surcharge), money(charged), money(charged),
         input.history.trimmed().left(255), input.documentKind, input.documentNumber.trimmed().left(50), input.customer,
         input.customerName.left(50), *input.due, input.instalment, input.instalments,
         textOrNull(input.notes.left(255)), input.cardOperator ? QVariant(*input.cardOperator) : QVariant(),
         textOrNull(input.cardOperatorName.left(50)), textOrNull(input.cardNumber.left(30)), code});
    work.commit();
}

void Receivables::remove(qint64 code)
{
    platform::requireRight(m_rights, platform::RightKind::Delete, Module);
    // The right and the server are checked first; the delete runs without a UnitOfWork of its own.
    requireServer();
    m_server.changeStateOnce(QStringLiteral("delete from CAR where CODCAR = ?"), {code});
}

} // namespace finance
