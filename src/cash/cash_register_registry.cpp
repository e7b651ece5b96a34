/*
 * Adds and renames cash registers in CADCAIXAS. Both operations check the user's right on the
 * FCadCaixas module, trim the name and refuse an empty one. A rename runs in a unit of work and is
 * refused when the register is gone, when it has an open shift, or when its old name appears in
 * any shift or entry row, because those rows refer to it by name. Adding does no duplicate check;
 * the database's unique constraint refuses a second equal name.
 */
#include "cash/cash_register_registry.h"

#include "cash/cash_register_state.h"
#include "data/connection.h"
#include "data/unit_of_work.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"

namespace cash {

using platform::MessageIcon;
using platform::OperationError;

namespace {

const QString Module = QStringLiteral("FCadCaixas");

// The tables whose rows carry a cash register's name.
bool nameInUse(data::Connection& server, const QString& name)
{
    // Selects from the single-row RDB$DATABASE table, so one row comes back when any of the three
    // exists and none otherwise, leaving an invalid value. The name is bound once for each of the
    // three placeholders.
    return server
        .queryValue(QStringLiteral("select first 1 1 from RDB$DATABASE where "
                                   "exists (select 1 from AFCAIXA where NM_CAIXA = ?) "
                                   "or exists (select 1 from AFCAIXA_ULT where NM_CAIXA = ?) "
                                   "or exists (select 1 from CAIXA where NM_CADCAIXAS = ?)"),
                    {name, name, name})
        .isValid();
}

} // namespace

CashRegisterRegistry::CashRegisterRegistry(data::Connection& server, platform::Rights& rights)
    : m_server(server), m_rights(rights)
{
}

QString CashRegisterRegistry::checkedName(const QString& name)
{
    // Example: "  Caixa 1 " becomes "Caixa 1"; a name of only spaces throws.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("Identificação do Caixa não informada!"));
    return trimmed;
}

qint64 CashRegisterRegistry::add(const QString& name)
{
    platform::requireRight(m_rights, platform::RightKind::Insert, Module);
    const QString checked = checkedName(name);
    // There is no uniqueness test here, so a duplicate name fails at the insert with a database
    // error.
    const qint64 code = m_server.nextKey(QStringLiteral("CADCAIXAS"));
    m_server.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (?, ?)"), {code, checked});
    return code;
}

void CashRegisterRegistry::rename(qint64 code, const QString& name)
{
    platform::requireRight(m_rights, platform::RightKind::Change, Module);
    const QString checked = checkedName(name);
    data::UnitOfWork work(m_server);
    const QVariant current =
        m_server.queryValue(QStringLiteral("select NM_CAIXA from CADCAIXAS where NRCAD = ?"), {code});
    if (!current.isValid())
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("O caixa não está mais cadastrado."));
    const QString old = current.toString();
    // A name equal to the current one after trimming returns before the usage checks and writes
    // nothing.
    if (old == checked)
        return;
    // The open shift is checked before the history, so this case gets the message naming the shift
    // number.
    if (const std::optional<OpenShift> open = readOpenShift(m_server, old))
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("O caixa \"%1\" está aberto (Turno: %2).\r\n"
                                            "Não é possível alterar a identificação de um caixa aberto.")
                                 .arg(old)
                                 .arg(open->number));
    // Any shift, last-closing or entry row under the old name blocks the rename, however old that
    // row is.
    if (nameInUse(m_server, old))
        throw OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                             QStringLiteral("O caixa \"%1\" possui turnos ou lançamentos registrados com esta "
                                            "identificação.\r\nA alteração os deixaria sem caixa e não foi realizada.")
                                 .arg(old));
    m_server.execute(QStringLiteral("update CADCAIXAS set NM_CAIXA = ? where NRCAD = ?"), {checked, code});
    work.commit();
}

} // namespace cash
