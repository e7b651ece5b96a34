// The sale in progress begun from a pre-sale: loading it, reading its terms
// back for finishing, and freeing pre-sales whose sale went away.

#include "pos/sale_in_progress.h"

#include "data/connection.h"
#include "data/db_error.h"
#include "data/lock_conflict_retry.h"
#include "data/statement.h"
#include "data/unit_of_work.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "pos/sale_databases.h"

#include <QFile>
#include <QSet>

namespace pos {

namespace {

using core::Quantity;
using data::Role;
using platform::MessageIcon;

// Compared with the trimmed SITUACAO column.
const QString Open = QStringLiteral("ABERTA");

// The PREVENDA columns a sale item is copied from, and the VENDASTMP
// columns they go to, in the same order. A pre-sale row may leave its
// surcharge and discount empty; an item holds 0 there.
const QString PreSaleColumns =
    QStringLiteral("CODBARRAS, CODPROD, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, CODFABR, NMFABR, QTD, VLPROD, SUBTOTAL, "
                   "coalesce(VLUNITACRES, 0), coalesce(VLTOTACRES, 0), coalesce(PCTACRES, 0), coalesce(VLUNITDESC, 0), "
                   "coalesce(VLTOTDESC, 0), coalesce(PCTDESC, 0), VLTOTALCOBRADO, CODHIST, DTCAD, HRCAD, USUARIO");
// Takes the copied values in the same order as PreSaleColumns. ColumnCount and the three column
// indexes below count within both lists, which must stay in step.
const QString ItemColumns = QStringLiteral(
    "CODBARRAS, CODPROD, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, CODFABR, NMFABR, QTD, VLPROD, VLSUBTOTAL, VL_UNIT_ACRES, "
    "VL_TOT_ACRES, PCT_ACRES, VL_UNIT_DESC, VL_TOT_DESC, PCTDESC, VLTOTALCOBRADO, CODHIST, DTCAD, HRCAD, USUARIO");
constexpr int ColumnCount = 22;
constexpr int ProductColumn = 1;
constexpr int NameColumn = 2;
constexpr int QuantityColumn = 8;

// One pre-sale row being copied. Its id is drawn once and used as both the VENDASTMP key and the
// RESERVAS_ESTQ id.
struct Row {
    QVariantList values; // PreSaleColumns
    qint64 id = 0;       // the item's key and reservation id
};

platform::OperationError warning(const QString& text)
{
    return {MessageIcon::Warning, QStringLiteral("Atenção"), text};
}

// Why pre-sale `number` cannot be loaded now; nothing when it can.
std::optional<platform::OperationError> unavailable(data::Connection& server, qint32 number)
{
    // Looks only at the pre-sale's first row by NRCAD. In order: not found is an error, not open
    // is a warning, and a row already tied to a sale in progress names that sale and its terminal.
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select first 1 SITUACAO, NRMAQ_VENDA, NRVENDA_ANDAMENTO from PREVENDA "
                                      "where NRPREVENDA = ? order by NRCAD"));
    st.bind(0, number);
    st.execute();
    if (!st.next())
        return platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                        QStringLiteral("Pré-venda nº %1 não localizada!").arg(number));
    if (st.value(0).toString().trimmed() != Open)
        return warning(QStringLiteral("Não é possível selecionar uma pré-venda fechada!"));
    if (!st.isNull(2))
        return warning(QStringLiteral("A pré-venda nº %1 já foi carregada na venda nº %2 do terminal %3!")
                           .arg(number)
                           .arg(st.value(2).toInt())
                           .arg(st.value(1).toInt()));
    return std::nullopt;
}

} // namespace

// Refused while a sale is open or while a client cannot reach the server. Otherwise it settles any
// owed reconciliation, checks the pre-sale, starts a new sale number, then claims the pre-sale and
// reserves its stock in one server transaction. Only after that commit are its rows copied into
// the local VENDASTMP in a second transaction.
void SaleInProgress::loadPreSale(qint32 preSale)
{
    if (isOpen())
        throw warning(QStringLiteral("Finalize ou cancele a venda atual para carregar uma pré-venda!"));
    if (m_db.clientOffline())
        throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Servidor indisponível"),
                                       QStringLiteral("Opção indisponível no momento!"));
    data::Connection& server = m_db.connection(Role::Server);
    data::Connection& local = m_db.local();
    if (m_unsettled)
        settle();
    // This early check gives a specific message before a number is drawn; the claim below checks
    // the same conditions again.
    if (const auto refusal = unavailable(server, preSale))
        throw *refusal;
    // The number must exist before the claim, because it is written to PREVENDA and RESERVAS_ESTQ.
    start();

    QList<Row> rows;
    try {
        data::retryOnLockConflict([&] {
            // The lambda can run again on a lock conflict, so rows read on an earlier attempt are
            // dropped.
            rows.clear();
            data::UnitOfWork work(server);
            // Claims only rows that are still open and unclaimed; the count of rows it changed is
            // compared with the rows read below.
            const qint64 taken = server.execute(
                QStringLiteral("update PREVENDA set NRMAQ_VENDA = ?, NRVENDA_ANDAMENTO = ? "
                               "where NRPREVENDA = ? and SITUACAO = 'ABERTA' and NRVENDA_ANDAMENTO is null"),
                {machine(), m_number, preSale});
            {
                data::Statement st(server.readTransaction(), QStringLiteral("select ") + PreSaleColumns +
                                                                 QStringLiteral(" from PREVENDA where NRPREVENDA = ? "
                                                                                "order by NRCAD"));
                st.bind(0, preSale);
                st.execute();
                while (st.next()) {
                    Row r;
                    for (int i = 0; i < ColumnCount; ++i)
                        r.values.append(st.isNull(i) ? QVariant() : st.value(i));
                    rows.append(r);
                }
            }
            // Every row of the pre-sale, or another terminal (or its closing)
            // came first.
            if (taken == 0 || taken != rows.size()) {
                work.rollback();
                // Reports why the pre-sale is unavailable now when unavailable() finds a reason,
                // and otherwise warns that another terminal changed it.
                throw unavailable(server, preSale)
                    .value_or(
                        warning(QStringLiteral("A pré-venda nº %1 foi alterada por outro terminal. Tente novamente.")
                                    .arg(preSale)));
            }
            for (Row& r : rows) {
                // The key comes from the local generator before anything is written locally, so
                // the server entry and the later local row share it.
                r.id = local.nextKey(QStringLiteral("VENDASTMP"));
                const int product = r.values[ProductColumn].toInt();
                const QVariant q = r.values[QuantityColumn];
                // The decrement applies only when stock covers the quantity. When no row changes,
                // current stock is read for the message and the throw leaves the work uncommitted.
                if (server.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - ? "
                                                  "where CODPROD = ? and QTDESTATU >= ?"),
                                   {q, product, q}) != 1) {
                    const QVariant stock =
                        server.queryValue(QStringLiteral("select QTDESTATU from PRODUTO where CODPROD = ?"), {product});
                    throw stockShortage(r.values[NameColumn].toString(),
                                        stock.isValid() ? stock.value<Quantity>() : Quantity());
                }
                server.execute(
                    QStringLiteral("insert into RESERVAS_ESTQ (NRMAQ, NRVENDA, ID_RESERVA, CODPROD, QTD, DTCAD) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {machine(), m_number, r.id, product, q, m_clock()});
            }
            work.commit();
        });
    } catch (const data::DbError&) {
        // After a database error the server may have committed with the answer lost, so the number
        // is dropped and what the databases hold is reconciled. Other failures only drop the
        // number.
        abandonStart();
        settleAfterFailure();
        throw;
    } catch (...) {
        abandonStart();
        throw;
    }

    // The server side is committed by now; a failure from here on is resolved by settling.
    try {
        data::UnitOfWork work(local);
        data::Statement insert(
            local.readTransaction(),
            QStringLiteral("insert into VENDASTMP (NRCAD, NRVENDA, RESERVA_ESTQ, ID_RESERVA, NRAFCAIXA, ") +
                ItemColumns + QStringLiteral(") values (?, ?, 'S', ?, ?") +
                QStringLiteral(", ?").repeated(ColumnCount) + QLatin1Char(')'));
        for (const Row& r : rows) {
            // NRCAD and ID_RESERVA both take r.id, and NRAFCAIXA takes the sale's shift.
            insert.bindAll(QVariantList{r.id, m_number, r.id, m_shift} + r.values);
            insert.execute();
        }
        work.commit();
    } catch (...) {
        // The items may have been written all the same (the answer lost).
        bool written = false;
        try {
            // When this check fails too, written stays false.
            written = local.queryValue(QStringLiteral("select first 1 1 from VENDASTMP where NRVENDA = ?"), {m_number})
                          .isValid();
        } catch (const data::DbError&) {
        }
        // With no row written, the number is dropped. The settling that follows finds server
        // entries without rows and returns their stock, and it frees the pre-sale because its sale
        // appears nowhere.
        if (!written)
            abandonStart();
        settleAfterFailure();
        throw;
    }
}

void SaleInProgress::abandonStart()
{
    // Drops the receipt file and the number and shift that start() set.
    QFile::remove(m_root.nrVendaIni());
    m_number = 0;
    m_shift = 0;
}

std::optional<SaleInProgress::PreSaleTerms> SaleInProgress::preSale()
{
    // Nothing while no sale is open or a client is offline. Otherwise it reads the first open
    // pre-sale row that this machine and sale claimed.
    if (!isOpen() || m_db.clientOffline())
        return std::nullopt;
    data::Statement st(m_db.connection(Role::Server).readTransaction(),
                       QStringLiteral("select first 1 NRPREVENDA, TPPGTO, CODCLI, NMCLI from PREVENDA "
                                      "where NRMAQ_VENDA = ? and NRVENDA_ANDAMENTO = ? and SITUACAO = 'ABERTA' "
                                      "order by NRCAD"));
    st.bindAll({machine(), m_number});
    st.execute();
    if (!st.next())
        return std::nullopt;
    // A NULL CODCLI gives customer code 0; text columns are trimmed.
    return PreSaleTerms{st.value(0).toInt(), st.value(1).toString().trimmed(), st.isNull(2) ? 0 : st.value(2).toInt(),
                        st.value(3).toString().trimmed()};
}

// Finds every sale number this machine holds on open pre-sales and frees the claim of each sale
// that no longer exists locally, in VENDASTMP or VENDAS, or on the server's VENDAS for this
// machine.
void SaleInProgress::releasePreSales()
{
    data::Connection& server = m_db.connection(Role::Server);
    QList<qint32> taken;
    {
        data::Statement st(
            server.readTransaction(),
            QStringLiteral("select distinct NRVENDA_ANDAMENTO from PREVENDA "
                           "where NRMAQ_VENDA = ? and SITUACAO = 'ABERTA' and NRVENDA_ANDAMENTO is not null"));
        st.bind(0, machine());
        st.execute();
        while (st.next())
            taken.append(st.value(0).toInt());
    }
    for (qint32 sale : taken) {
        // Still being sold here, or recorded (a sale recorded while the
        // server was away keeps its pre-sale until someone closes it).
        const QVariantList key{sale};
        if (m_db.local()
                .queryValue(QStringLiteral("select first 1 1 from VENDASTMP where NRVENDA = ?"), key)
                .isValid() ||
            m_db.local().queryValue(QStringLiteral("select first 1 1 from VENDAS where NRVENDA = ?"), key).isValid() ||
            server
                .queryValue(QStringLiteral("select first 1 1 from VENDAS where NRVENDA = ? and NRMAQ = ?"),
                            {sale, machine()})
                .isValid())
            continue;
        data::retryOnLockConflict([&] {
            // The update is limited to this machine and sale, so a claim by another terminal or
            // sale is left alone; lock conflicts are retried.
            return server.execute(
                QStringLiteral("update PREVENDA set NRMAQ_VENDA = null, NRVENDA_ANDAMENTO = null "
                               "where NRMAQ_VENDA = ? and NRVENDA_ANDAMENTO = ? and SITUACAO = 'ABERTA'"),
                {machine(), sale});
        });
    }
}

} // namespace pos
