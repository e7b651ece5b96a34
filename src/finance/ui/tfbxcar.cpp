/*
 * Adapts the shared account-settlement screen to receivables (table CAR). It supplies the column
 * mapping, the grid and detail layout, and the lookups and totals, and adds a look for cancelled
 * rows plus a double click that opens the originating sale. The constructor repacks
 * SettlementScreenContext into the base's services and keeps the pay and showSale callbacks for
 * itself. pay() refuses closed or cancelled rows, builds a SettlementProposal and passes it to the
 * pay callback, reloading on success. Throughout, a non-null CANCELADO value marks a row as
 * cancelled.
 */
#include "finance/ui/tfbxcar.h"

#include "data/column_table.h"
#include "data/values.h"
#include "finance/receivable_lists.h"
#include "forms/row_look_delegate.h"
#include "platform/operation_error.h"

#include <QTableView>

namespace finance {

namespace {

using core::Money;
using platform::MessageIcon;

// Only nullness is tested: any non-null value in this column marks a cancelled receivable.
const QString Cancelled = QStringLiteral("CANCELADO");

// Compared with payables, this adds the card columns NMBANDCARTAO and NRCARTAOCREDITO to the grid
// and a "Cartão:" detail. CANCELADO is not among the grid columns.
AccountSettlementTable receivablesTable()
{
    AccountSettlementTable t;
    t.kind = pos::AccountKind::Receivable;
    t.table = QStringLiteral("CAR");
    t.key = QStringLiteral("CODCAR");
    t.state = QStringLiteral("SITCAR");
    t.instalment = QStringLiteral("NRPARC");
    t.instalments = QStringLiteral("QTDPARC");
    t.party = QStringLiteral("CODCLI");
    const char* columns[][2] = {
        {"CODCAR", "Cód."},
        {"DTVENC", "Vencimento"},
        {"NMCLI", "Cliente"},
        {"DESCRCAR", "Histórico"},
        {"NRPARC", "Parcela"},
        {"QTDPARC", "Parcelas"},
        {"TPDOC", "Tipo Doc."},
        {"NRDOC", "Nº Doc."},
        {"VLCAR", "Valor"},
        {"VLDESC", "Desconto"},
        {"VLACRES", "Acréscimo"},
        {"VLCOBRADO", "Valor Cobrado"},
        {"VLPG", "Total Pago"},
        {"SLDDEV", "Saldo Devedor"},
        {"SITCAR", "Situação"},
        {"CODCLI", "Cód. Cliente"},
        {"CODLANCCAIXA", "Lançamentos"},
        {"OBS", "Observações"},
        {"DTPGTO", "Pago em"},
        {"DTCAD", "Cadastro"},
        {"HRCAD", "Hora"},
        {"USUARIO", "Usuário"},
        {"NMBANDCARTAO", "Cartão"},
        {"NRCARTAOCREDITO", "Nº Cartão"},
    };
    data::appendColumns(t.grid, columns);
    const char* details[][2] = {
        {"Código:", "CODCAR"},
        {"Cliente:", "NMCLI"},
        {"Histórico:", "DESCRCAR"},
        {"Documento:", "TPDOC"},
        {"Nº:", "NRDOC"},
        {"Vencimento:", "DTVENC"},
        {"Parcela:", ""},
        {"Valor:", "VLCAR"},
        {"Desconto:", "VLDESC"},
        {"Acréscimo:", "VLACRES"},
        {"Valor Cobrado:", "VLCOBRADO"},
        {"Total Pago:", "VLPG"},
        {"Saldo Devedor:", "SLDDEV"},
        {"Situação:", "SITCAR"},
        {"Cadastro:", "DTCAD"},
        {"Pago em:", "DTPGTO"},
        {"Cartão:", "NMBANDCARTAO"},
        {"Obs.:", "OBS"},
    };
    for (const auto& d : details)
        t.details.append({QString::fromUtf8(d[0]), QString::fromLatin1(d[1])});
    t.payCaption = QStringLiteral("Receber Pgto");
    t.payName = QStringLiteral("btReceberPgto");
    t.adjustCaption = QStringLiteral("Desc/Acrésc.");
    t.one = oneReceivable;
    t.instalmentsOf = instalmentsOfAccount;
    // Converts ReceivableTotals into AccountSums, field by field.
    t.sums = [](data::Connection& server, const data::SearchStatement& rows) {
        const ReceivableTotals r = receivableTotals(server, rows);
        return AccountSums{r.charged, r.paid, r.due};
    };
    return t;
}

} // namespace

// The receivables dataset, the search, receipt printing and today are moved into the base's
// services, and the screens reference is passed along. pay and showSale are moved out of the
// context into this screen's members.
TFBxCAR::TFBxCAR(SettlementScreenContext context, QWidget* parent)
    : AccountSettlementScreen(receivablesTable(),
                              {.services = context.services,
                               .screens = context.screens,
                               .accounts = std::move(context.receivables),
                               .find = std::move(context.findReceivables),
                               .printReceipt = std::move(context.printReceipt),
                               .today = std::move(context.today)},
                              parent),
      m_pay(std::move(context.pay)), m_showSale(std::move(context.showSale))
{
    setObjectName(QStringLiteral("FBxCAR"));
    setTitle(QStringLiteral("FECHAMENTO DE CONTAS A RECEBER"));
    // The delegate is asked per row. A null CANCELADO keeps the default RowLook; any other value
    // gives grey 150,150,150 with the flag set. The delegate is parented to the grid, so it goes
    // with it.
    grid()->setItemDelegate(new forms::RowLookDelegate(
        [this](int row) {
            return accounts().valueAt(row, Cancelled).isNull() ? forms::RowLook{}
                                                               : forms::RowLook{QColor(150, 150, 150), true};
        },
        grid()));
    // Opens the sale of the current row by its NRDOC and NMCLI, run through run(). Nothing happens
    // when there is no current row.
    connect(grid(), &QTableView::doubleClicked, this, [this] {
        run([this] {
            const data::Dataset& d = accounts();
            if (d.currentRow() >= 0)
                m_showSale(d.value(QStringLiteral("NRDOC")).toString(), d.value(QStringLiteral("NMCLI")).toString(),
                           this);
        });
    });
}

void TFBxCAR::pay(const QList<int>& rows)
{
    // Applies the same checks as payables plus cancellation. For one row, a warning names the
    // problem; for several, a single error refuses the whole selection. Closed is tested before
    // cancelled, so a row that is both reports "Esta conta já foi paga!".
    const data::Dataset& d = accounts();
    const auto cancelled = [&d](int row) { return !d.valueAt(row, Cancelled).isNull(); };
    SettlementProposal proposal;
    if (rows.size() == 1) {
        const int row = rows.first();
        if (closed(row))
            throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                           QStringLiteral("Esta conta já foi paga!"));
        if (cancelled(row))
            throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                           QStringLiteral("Esta conta foi cancelada!"));
        proposal.history = d.valueAt(row, QStringLiteral("DESCRCAR")).toString();
        proposal.instalment = d.valueAt(row, QStringLiteral("NRPARC")).toInt();
        proposal.instalments = d.valueAt(row, QStringLiteral("QTDPARC")).toInt();
    } else {
        for (int row : rows) {
            if (closed(row))
                throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                               QStringLiteral("Existem contas fechadas entre as selecionadas."));
            if (cancelled(row))
                throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"),
                                               QStringLiteral("Existem contas canceladas entre as selecionadas."));
        }
    }
    // Sums SLDDEV over the rows. For example, three receivables of 50.00 each give a proposal
    // balance of 150.00.
    for (int row : rows)
        proposal.balance += data::moneyOf(d.valueAt(row, QStringLiteral("SLDDEV")));
    proposal.receivables = keysOf(rows);
    // Reloads only when the callback reports a payment.
    if (m_pay(proposal, this))
        reload();
}

void TFBxCAR::detailsShown(int row)
{
    // A tooltip for the whole grid flags a cancelled account. It is cleared when row is negative
    // or CANCELADO is null.
    grid()->setToolTip(row >= 0 && !accounts().value(Cancelled).isNull() ? QStringLiteral("Conta Cancelada")
                                                                         : QString());
}

} // namespace finance
