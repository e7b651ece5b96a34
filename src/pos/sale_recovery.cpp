/*
 * Works out whether a sale whose items are still in the local VENDASTMP was already recorded in
 * VENDAS, either locally or on the server when the products role is the server. saleRecordedIn is
 * the shared check. clearRecordedLeftovers applies it to every sale number in progress, and
 * checkSentSale applies it to one sale marked by GRAVANDO. A recorded sale has its items deleted.
 * One the server shows as unrecorded has its GRAVANDO mark cleared, so a later check reports it
 * not sent. sentSaleRefusal turns the resulting state into the operator's warning.
 */
#include "pos/sale_recovery.h"

#include "data/connection.h"
#include "data/db_error.h"
#include "data/statement.h"
#include "platform/operation_error.h"
#include "pos/sale_databases.h"

namespace pos {

using data::Role;

namespace {

platform::OperationError warning(const QString& text)
{
    return {platform::MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

} // namespace

// A row counts as this terminal's when its NRMAQ is null or equals machine, or when machine is 0.
// For example, machine 3 with only NRMAQ 5 rows gives a count of 1 and a max of 0, so it throws.
// With no rows it returns false without looking at NRMAQ.
bool saleRecordedIn(data::Connection& c, qint32 number, int machine)
{
    data::Statement st(
        c.readTransaction(),
        QStringLiteral("select count(*), max(case when NRMAQ is null or NRMAQ = ? or ? = 0 then 1 else 0 end) "
                       "from VENDAS where NRVENDA = ?"));
    st.bindAll({machine, machine, number});
    st.execute();
    st.next();
    if (st.value(0).toInt() == 0)
        return false;
    if (st.value(1).toInt() == 1)
        return true;
    throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                   QStringLiteral("O nº de venda %1 já foi usado por outro terminal.\r\n"
                                                  "Cancele esta venda e registre os itens em uma nova venda.")
                                       .arg(number));
}

void removeSaleItems(data::Connection& local, qint32 number)
{
    local.execute(QStringLiteral("delete from VENDASTMP where NRVENDA = ?"), {number});
}

// Returns how many sale numbers had their items deleted. All numbers are read first, and the block
// closes the reading statement before the loop writes. The local check runs first, so the server
// is asked only about numbers the local VENDAS lacks.
int clearRecordedLeftovers(SaleDatabases& databases)
{
    data::Connection& local = databases.local();
    QList<qint32> numbers;
    {
        data::Statement st(local.readTransaction(), QStringLiteral("select distinct NRVENDA from VENDASTMP"));
        st.execute();
        while (st.next())
            numbers.append(st.value(0).toInt());
    }
    // The server can be asked only when products come from it. Only then can a missing sale be
    // taken as never recorded and its mark cleared.
    const bool serverReachable = databases.productsRole() == Role::Server;
    const int machine = databases.machine();
    int cleared = 0;
    for (qint32 number : numbers) {
        bool recorded = false;
        try {
            recorded = saleRecordedIn(local, number, machine) ||
                       (serverReachable && saleRecordedIn(databases.connection(Role::Server), number, machine));
        } catch (const platform::OperationError&) {
            // Another terminal's sale of the same number: these items stay
            // for the operator, whom finishing tells.
            continue;
        }
        if (recorded) {
            removeSaleItems(local, number);
            ++cleared;
        } else if (serverReachable) {
            // Not on the server: the booking never happened.
            local.execute(
                QStringLiteral("update VENDASTMP set GRAVANDO = null where NRVENDA = ? and GRAVANDO is not null"),
                {number});
        }
    }
    return cleared;
}

// Only a sale with a GRAVANDO mark counts as sent; without one the answer is NotSent and VENDAS is
// not read. Unanswered means the server could not be asked, and the mark is kept for a later
// check.
SentSale checkSentSale(SaleDatabases& databases, qint32 number)
{
    data::Connection& local = databases.local();
    if (!local
             .queryValue(QStringLiteral("select first 1 1 from VENDASTMP where NRVENDA = ? and GRAVANDO is not null"),
                         {number})
             .isValid())
        return SentSale::NotSent;
    const int machine = databases.machine();
    bool recorded = saleRecordedIn(local, number, machine);
    if (!recorded) {
        if (databases.productsRole() != Role::Server)
            return SentSale::Unanswered;
        try {
            recorded = saleRecordedIn(databases.connection(Role::Server), number, machine);
        } catch (const data::DbError&) {
            return SentSale::Unanswered;
        } catch (const platform::OperationError&) {
            // The number holds another terminal's sale there: not this one.
        }
    }
    if (recorded) {
        removeSaleItems(local, number);
        return SentSale::Recorded;
    }
    local.execute(QStringLiteral("update VENDASTMP set GRAVANDO = null where NRVENDA = ? and GRAVANDO is not null"),
                  {number});
    return SentSale::NotRecorded;
}

// A Recorded state gives a final refusal. Any other state asks the operator to wait for the
// server, using the cancel or change verb chosen by change.
platform::OperationError sentSaleRefusal(SentSale state, qint32 number, SaleChange change)
{
    if (state == SentSale::Recorded)
        return warning(
            QStringLiteral("A venda nº %1 já foi gravada no Servidor e não pode mais ser cancelada nem alterada.\r\n"
                           "O cupom pode ser impresso pela 2ª Via de Cupom Não Fiscal.")
                .arg(number));
    return warning(QStringLiteral("A venda nº %1 pode já ter sido gravada no Servidor.\r\n"
                                  "Aguarde a conexão com o Servidor para %2.")
                       .arg(number)
                       .arg(change == SaleChange::Cancel ? QStringLiteral("cancelá-la") : QStringLiteral("alterá-la")));
}

} // namespace pos
