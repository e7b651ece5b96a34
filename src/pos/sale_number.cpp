/*
 * Makes the sale number from the machine number, the cash register's record number and the
 * terminal's counter. drawSaleNumber looks the register up by name in the products database. It
 * then loops: it bumps the local NRVENDA counter in its own transaction and composes a candidate
 * with composeSaleNumber. It keeps the candidate only if no VENDAS row holds it locally or, when
 * products live on the server, there.
 */
#include "pos/sale_number.h"

#include "data/connection.h"
#include "data/db_error.h"
#include "data/unit_of_work.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "pos/sale_databases.h"

#include <limits>

namespace pos {

std::optional<qint32> composeSaleNumber(const QString& machine, qint64 cashRegister, qint64 counter)
{
    const QString m = machine.trimmed();
    if (m.isEmpty() || cashRegister < 0 || counter < 0)
        return std::nullopt;
    for (QChar c : m)
        if (!c.isDigit() || c.unicode() >= 128)
            return std::nullopt;
    const QString digits = m + QString::number(cashRegister) + QString::number(counter);
    // Ten digits is the width of the 32-bit maximum. Longer strings are refused before parsing,
    // and ten-digit ones are compared below: machine 9, register 9 and counter 99999999 give
    // 9999999999, above 2147483647.
    if (digits.size() > 10)
        return std::nullopt;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

qint32 drawSaleNumber(SaleDatabases& databases, const platform::Session& session)
{
    const auto error = [](const QString& text) {
        return platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"), text);
    };
    QVariant cashRegister;
    try {
        cashRegister = databases.products().queryValue(QStringLiteral("select NRCAD from CADCAIXAS where NM_CAIXA = ?"),
                                                       {session.cashRegisterName()});
    } catch (const data::DbError&) {
        // A lost connection on a client that should reach the server becomes an operator message;
        // any other database failure goes up unchanged.
        if (databases.clientInstall() && !databases.clientOffline())
            throw error(QStringLiteral(
                "Não foi possível realizar esta operação.\r\nVerifique o status da conexão com o Servidor!"));
        throw;
    }
    if (!cashRegister.isValid())
        throw error(QStringLiteral("O caixa \"%1\" não está cadastrado.").arg(session.cashRegisterName()));

    data::Connection& local = databases.local();
    qint32 number = 0;
    // A counter that was reset would hand out numbers of finished sales
    // again: those are passed over, the counter moving on.
    for (int attempt = 0; attempt < 10000 && number == 0; ++attempt) {
        data::UnitOfWork work(local);
        // No row is updated while the table is empty, so the first draw inserts 1.
        if (local.execute(QStringLiteral("update NRVENDA set NRVENDA = NRVENDA + 1")) == 0)
            local.execute(QStringLiteral("insert into NRVENDA (NRVENDA) values (1)"));
        const qint64 counter = local.queryValue(QStringLiteral("select max(NRVENDA) from NRVENDA")).toLongLong();
        const std::optional<qint32> composed =
            composeSaleNumber(session.machineNumber(), cashRegister.toLongLong(), counter);
        if (!composed)
            throw error(QStringLiteral("O número da venda (máquina %1, caixa %2, contador %3) ultrapassa o limite de "
                                       "2147483647.\r\nNenhuma venda foi iniciada: reinicie o contador de vendas do "
                                       "terminal ou use números de máquina e de caixa menores.")
                            .arg(session.machineNumber())
                            .arg(cashRegister.toLongLong())
                            .arg(counter));
        const QString used = QStringLiteral("select first 1 1 from VENDAS where NRVENDA = ?");
        bool taken = local.queryValue(used, {*composed}).isValid();
        if (!taken && databases.productsRole() == data::Role::Server)
            taken = databases.products().queryValue(used, {*composed}).isValid();
        // The increment is committed even when the number is taken, so the next attempt moves past
        // it.
        work.commit();
        if (!taken)
            number = *composed;
    }
    if (number == 0)
        throw error(QStringLiteral("Não foi possível obter um número de venda livre."));
    return number;
}

} // namespace pos
