#include "finance/receivable_settlement.h"

#include "cash/shift_guard.h"
#include "data/connection.h"
#include "data/lock_conflict_retry.h"
#include "data/state_conflict.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "data/values.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "users/access_rights.h"

namespace finance {

namespace {

using core::Money;
using platform::MessageIcon;
using platform::OperationError;

const QString Module = QStringLiteral("FBxCAR");
const QString AccountDocument = QStringLiteral("Nº da Conta");
const QString CardSale = QStringLiteral("VENDA CARTÃO");
constexpr int TrailLength = 255;

QVariant money(Money m) { return QVariant::fromValue(m); }
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }
OperationError warning(const QString& text) { return {MessageIcon::Warning, QStringLiteral("Atenção"), text}; }
OperationError error(const QString& text) { return {MessageIcon::Error, QStringLiteral("Erro"), text}; }

// A receivable as it stands, locked until the transaction ends.
struct Stored {
    qint64 code = 0;
    Money value;   // VLCAR
    Money charged; // VLCOBRADO
    Money paid;    // VLPG
    Money due;     // SLDDEV
    QString state;
    bool cancelled = false;
    std::optional<int> customer;
    QString history;
    QString trail;
};

Stored lock(data::Connection& server, qint64 code)
{
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select VLCAR, VLCOBRADO, VLPG, SLDDEV, SITCAR, CANCELADO, CODCLI, DESCRCAR, "
                                      "CODLANCCAIXA from CAR where CODCAR = ? with lock"));
    st.bindAll({code});
    st.execute();
    if (!st.next())
        throw warning(QStringLiteral("A conta nº %1 foi excluída em outro terminal!").arg(code));
    Stored s;
    s.code = code;
    s.value = data::moneyOf(st.value(0));
    s.charged = data::moneyOf(st.value(1));
    s.paid = data::moneyOf(st.value(2));
    s.due = data::moneyOf(st.value(3));
    s.state = st.value(4).toString().trimmed();
    s.cancelled = !st.isNull(5) && st.value(5).toInt() == 1;
    if (!st.isNull(6))
        s.customer = st.value(6).toInt();
    s.history = st.value(7).toString();
    s.trail = st.value(8).toString();
    return s;
}

struct Account {
    QVariant id, bank, number, agency;
};

Account readAccount(data::Connection& server, qint64 id)
{
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select NM_BANCO, NR_CONTA, AGENCIA from CB where ID_CONTA = ?"));
    st.bindAll({id});
    st.execute();
    if (!st.next())
        throw warning(QStringLiteral("A conta bancária selecionada não está mais cadastrada!"));
    return {id, st.value(0), st.value(1), st.value(2)};
}

} // namespace

std::optional<QString> checkSettlement(const SettlementOrder& order)
{
    const bool cash = order.target == SettlementTarget::CashRegister;
    if (order.kind == SettlementKind::Total) {
        if (cash && order.cash.roundedTo2().isZero())
            return QStringLiteral("Dinheiro não informado!");
        if (!cash && !order.account)
            return QStringLiteral("Conta bancária não informada!");
        return std::nullopt;
    }
    if (cash) {
        if (order.amount.roundedTo2().isZero())
            return QStringLiteral("Valor a pagar não informado!");
        if (order.cash.roundedTo2().isZero())
            return QStringLiteral("Dinheiro não informado!");
        return std::nullopt;
    }
    if (!order.account)
        return QStringLiteral("Conta bancária não informada!");
    if (order.amount.roundedTo2().isZero())
        return QStringLiteral("Valor a pagar não informado!");
    return std::nullopt;
}

QString extendedTrail(const QString& trail, const QString& piece)
{
    return trail.trimmed().isEmpty() ? piece : trail.trimmed() + QLatin1Char('-') + piece;
}

ReceivableSettlement::ReceivableSettlement(data::Connection& server, const platform::Session& session,
                                           users::Rights& rights, cash::CashRegisterStatus& status, Clock clock,
                                           Reachable serverReachable)
    : m_server(server)
    , m_session(session)
    , m_rights(rights)
    , m_status(status)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_serverReachable(std::move(serverReachable))
{
}

void ReceivableSettlement::settle(const SettlementOrder& order)
{
    users::requireRight(m_rights, users::RightKind::Access, Module);
    // Accounts live on the server only: a terminal without it cannot settle.
    if (m_session.installationMode() == platform::InstallationMode::Client && m_serverReachable && !m_serverReachable())
        throw warning(QStringLiteral("Sem conexão com o Servidor.\r\nAguarde a conexão com o Servidor para receber "
                                     "contas."));
    if (order.receivables.isEmpty())
        throw warning(QStringLiteral("Selecione ao menos uma conta para continuar!"));
    if (const auto problem = checkSettlement(order))
        throw warning(*problem);
    const bool several = order.receivables.size() > 1;
    if (several && order.kind == SettlementKind::Partial)
        throw warning(QStringLiteral("O pagamento parcial é feito em uma conta de cada vez."));
    const QDateTime now = m_clock();
    const QDate today = now.date();
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    const QString user = m_session.login().left(15);
    const bool toCash = order.target == SettlementTarget::CashRegister;

    data::retryOnLockConflict([&] {
        data::UnitOfWork work(m_server);
        const qint64 shift = cash::ShiftGuard(m_server, m_status).hold();
        const std::optional<Account> account =
            toCash ? std::nullopt : std::optional<Account>(readAccount(m_server, *order.account));
        for (const qint64 code : order.receivables) {
            const Stored r = lock(m_server, code);
            if (r.cancelled || r.state == QLatin1String("CANCELADA"))
                throw several ? error(QStringLiteral("Existem contas canceladas entre as selecionadas."))
                              : warning(QStringLiteral("Esta conta foi cancelada!"));
            if (r.state == QLatin1String("FECHADA"))
                throw several ? error(QStringLiteral("Existem contas fechadas entre as selecionadas."))
                              : warning(QStringLiteral("Esta conta já foi paga!"));
            const Money amount = order.kind == SettlementKind::Partial ? order.amount.roundedTo2() : r.due;
            if (amount > r.due)
                throw error(QStringLiteral("Valor informado maior que saldo devedor!"));

            const qint64 entry = m_server.nextKey(toCash ? QStringLiteral("CAIXA") : QStringLiteral("LANCCB"));
            const QString trail = extendedTrail(r.trail, (toCash ? QStringLiteral("CX") : QStringLiteral("CB")) +
                                                             QString::number(entry));
            // Checked before any money moves: the trail must keep every entry.
            if (trail.size() > TrailLength)
                throw warning(QStringLiteral("A conta nº %1 já recebeu pagamentos demais para registrar mais um.\r\n"
                                             "Receba o restante em uma nova conta.")
                                  .arg(code));
            if (toCash)
                m_server.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, OBS, "
                                                "DTCAD, HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) "
                                                "values (?, 'Entrada', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {entry, money(amount), order.history.trimmed().left(255), AccountDocument,
                                  QString::number(code), textOrNull(order.notes.left(255)), today, time, user, shift,
                                  m_session.cashRegisterName().left(15)});
            else
                m_server.execute(QStringLiteral("insert into LANCCB (ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, "
                                                "OBS, DTCAD, HRCAD, USUARIO, NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, "
                                                "AGENCIA) values (?, 'Entrada', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 {entry, money(amount), order.history.trimmed().left(255), AccountDocument,
                                  QString::number(code), textOrNull(order.notes.left(255)), today, time, user, shift,
                                  account->id, account->bank, account->number, account->agency});

            const Money paid = r.paid + amount;
            const Money due = r.charged - paid;
            const bool closed = due <= Money();
            // Changed only as it was read: paid by nobody else meanwhile.
            m_server.changeStateOnce(
                QStringLiteral("update CAR set VLPG = ?, SLDDEV = ?, SITCAR = ?, DTPGTO = ?, CODLANCCAIXA = ? "
                               "where CODCAR = ? and SITCAR = 'ABERTA' and CANCELADO is null and coalesce(VLPG, 0) = ?"),
                {money(paid), money(due), closed ? QStringLiteral("FECHADA") : QStringLiteral("ABERTA"),
                 closed ? QVariant(today) : QVariant(), trail, code, money(r.paid)});

            if (r.customer) {
                const Money returned = r.history.trimmed() == CardSale ? r.value : amount;
                // CREDREST is computed from the values before this update.
                m_server.execute(QStringLiteral("update CLIENTE set CREDUS = CREDUS - ?, "
                                                "CREDREST = coalesce(LIMCRED, 0) - (CREDUS - ?) "
                                                "where CODCLI = ? and CREDUS > 0"),
                                 {money(returned), money(returned), *r.customer});
            }
        }
        work.commit();
    });
}

} // namespace finance
