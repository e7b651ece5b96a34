/*
 * Checks that a settlement of accounts may go ahead and books its money. requireSettleable and
 * requireAccountsServer refuse by throwing an OperationError warning. A SettlementBook, built once
 * per settlement, turns each account's amount into one CAIXA or LANCCB row and returns that
 * account's trail with the entry added. The book fixes the date and the time to the second when it
 * is built, and for a bank target also the account's bank, number and agency, so every entry of
 * one settlement shares them. It writes through the caller's connection and commits nothing
 * itself.
 */
#include "finance/account_settlement.h"

#include "data/connection.h"
#include "data/statement.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "shop/bank_balance.h"

namespace finance {

namespace {

// The longest trail book accepts; an entry whose extended trail would be longer is refused.
constexpr int TrailLength = 255;

platform::OperationError warning(const QString& text)
{
    return {platform::MessageIcon::Warning, QStringLiteral("Atenção"), text};
}
// Blank or all-space text becomes NULL; any other text is stored trimmed.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

} // namespace

// Joins with a hyphen after trimming: trail " CX12 " and piece "CB7" give "CX12-CB7", and a blank
// trail gives just "CB7".
QString extendedTrail(const QString& trail, const QString& piece)
{
    return trail.trimmed().isEmpty() ? piece : trail.trimmed() + QLatin1Char('-') + piece;
}

// The checks run in a fixed order and the first refusal wins: no accounts, then the dialog's
// problem, then a partial payment of two or more accounts.
void requireSettleable(qsizetype accounts, SettlementKind kind, const std::optional<QString>& problem)
{
    if (accounts == 0)
        throw warning(QStringLiteral("Selecione ao menos uma conta para continuar!"));
    if (problem)
        throw warning(*problem);
    if (accounts > 1 && kind == SettlementKind::Partial)
        throw warning(QStringLiteral("O pagamento parcial é feito em uma conta de cada vez."));
}

void requireAccountsServer(const platform::Session& session, const std::function<bool()>& serverReachable,
                           const QString& action)
{
    // Only client installations are checked, and only when a reachability function was given; an
    // empty function counts as reachable.
    if (session.installationMode() == platform::InstallationMode::Client && serverReachable && !serverReachable())
        throw warning(
            QStringLiteral("Sem conexão com o Servidor.\r\nAguarde a conexão com o Servidor para %1.").arg(action));
}

SettlementBook::SettlementBook(data::Connection& server, const platform::Session& session, qint64 shift,
                               const QDateTime& now, Terms terms)
    : m_server(server), m_session(session), m_shift(shift), m_day(now.date()),
      m_time(now.time().hour(), now.time().minute(), now.time().second()), m_terms(std::move(terms))
{
    // Cash entries carry no account details, so nothing is read for them.
    if (m_terms.target != SettlementTarget::BankAccount)
        return;
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select NM_BANCO, NR_CONTA, AGENCIA from CB where ID_CONTA = ?"));
    // With no account the bound NULL matches no row, so the book is refused just as if the account
    // had been deleted.
    st.bindAll({m_terms.account ? QVariant(*m_terms.account) : QVariant()});
    st.execute();
    if (!st.next())
        throw warning(QStringLiteral("A conta bancária selecionada não está mais cadastrada!"));
    // These three are copied into the NM_BANCO, NR_CONTA and AGENCIA of each bank entry.
    m_bank = st.value(0);
    m_number = st.value(1);
    m_agency = st.value(2);
}

QString SettlementBook::book(qint64 code, const QString& trail, core::Money amount, const QString& document)
{
    const bool toCash = m_terms.target == SettlementTarget::CashRegister;
    // The key is drawn before the length check, and its number names the entry in the trail. For
    // example, key 12 on a cash book gives "CX12".
    const qint64 entry = m_server.nextKey(toCash ? QStringLiteral("CAIXA") : QStringLiteral("LANCCB"));
    const QString extended =
        extendedTrail(trail, (toCash ? QStringLiteral("CX") : QStringLiteral("CB")) + QString::number(entry));
    // Checked before any money moves: the trail must keep every entry.
    if (extended.size() > TrailLength)
        throw warning(m_terms.trailFull.arg(code));
    const QVariant value = QVariant::fromValue(amount);
    // The login is cut to 15 characters, and so is the register name in the cash insert.
    const QString user = m_session.login().left(15);
    // An empty document falls back to the account's code: code 345 is stored as "345".
    const QString number = document.isEmpty() ? QString::number(code) : document;
    if (toCash)
        m_server.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, TPDOC, NRDOC, OBS, "
                                        "DTCAD, HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {entry, m_terms.direction, value, m_terms.history.trimmed().left(255), m_terms.documentKind,
                          number, textOrNull(m_terms.notes.left(255)), m_day, m_time, user, m_shift,
                          m_session.cashRegisterName().left(15)});
    else
        m_server.execute(QStringLiteral("insert into LANCCB (ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, "
                                        "OBS, DTCAD, HRCAD, USUARIO, NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, "
                                        "AGENCIA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {entry, m_terms.direction, value, m_terms.history.trimmed().left(255), m_terms.documentKind,
                          number, textOrNull(m_terms.notes.left(255)), m_day, m_time, user, m_shift, *m_terms.account,
                          m_bank, m_number, m_agency});
    // Only bank entries move a stored balance; a cash entry is the CAIXA row alone.
    if (!toCash)
        shop::addToBankBalance(m_server, *m_terms.account, shop::bankBalanceEffect(m_terms.direction, amount));
    return extended;
}

} // namespace finance
