/*
 * Turns a shift's closing figures into the fixed-width lines of the closing report. The lines are:
 * the company header, the opening, seven numbered movement sections, the closing, the billing and
 * a signature line. Amounts are pt-BR formatted and right-aligned in a 19-character field after
 * 23-character labels, so value lines come to 42 characters like the rules. Company data comes
 * from the first EMPRESA row. Most totals come ready-made from ShiftTotals; the report itself only
 * subtracts exits from entries and adds the two cheque values.
 */
#include "cash/closing_report.h"

#include "core/ptbr.h"
#include "core/text_lines.h"
#include "data/connection.h"
#include "data/statement.h"

namespace cash {

namespace {

using core::Money;

// For example, "   Vendas Dinheiro...: " is 23 characters; adding 19 makes 42, the width of the
// "=" rules.
constexpr int ValueWidth = 19;
const QString Separator = QStringLiteral("   ---------------------------------------");
const QString SumRule = QStringLiteral("                           ---------------");

// Thousands grouping is the default. Only the cheque total asks for none.
QString amount(Money value, core::ptbr::Grouping grouping = core::ptbr::Grouping::Thousands)
{
    return core::text::rightAlign(core::ptbr::money(value, grouping), ValueWidth);
}

} // namespace

// With no company row, every field is empty, and the header lines print only their fixed text,
// such as ", -".
ClosingCompany readClosingCompany(data::Connection& server)
{
    data::Statement st(server.readTransaction(),
                       QStringLiteral("select first 1 NMFANT, ENDERECO, NUMERO, BAIRRO, CNPJ, IE from EMPRESA "
                                      "order by CODEMP"));
    st.execute();
    if (!st.next())
        return {};
    return {st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
            st.value(3).toString(), st.value(4).toString(), st.value(5).toString()};
}

QStringList closingReportLines(const ClosingCompany& company, const ShiftClosingFigures& closing)
{
    const OpenShift& shift = closing.shift;
    const ShiftFigures& f = closing.figures;
    const ShiftTotals& t = f.totals;
    QStringList lines;
    lines << company.tradeName
          << company.address + QStringLiteral(", ") + company.number + QStringLiteral("-") + company.district
          << QStringLiteral("CNPJ: ") + company.cnpj + QStringLiteral("  I.E: ") + company.stateRegistration
          << QStringLiteral("            FECHAMENTO DO CAIXA           ")
          << QStringLiteral("==========================================")
          << QStringLiteral("TURNO: ") + QString::number(shift.number) + QStringLiteral(" CAIXA: ") + shift.cashRegister
          << QStringLiteral("=================ABERTURA=================")
          << QStringLiteral("DATA ABERTURA........: ") + core::ptbr::date(shift.openingDate) + QLatin1Char(' ') +
                 core::ptbr::time(shift.openingTime)
          << QStringLiteral("SALDO INICIAL........: ") + amount(shift.openingBalance)
          << QStringLiteral("USUARIO: ") + shift.openedBy;

    lines << QStringLiteral("================MOVIMENTOS================") << QStringLiteral("1. VENDAS")
          << QStringLiteral("   Vendas Dinheiro...: ") + amount(t.cashSales)
          << QStringLiteral("   Vendas a Prazo....: ") + amount(t.creditSales)
          << QStringLiteral("   Vendas Cartão.....: ") + amount(t.cardSales)
          << QStringLiteral("   Vendas PIX........: ") + amount(t.pixSales) << SumRule
          << QStringLiteral("   Total em Vendas...: ") + amount(t.totalSales()) << Separator;

    // This "Saldo" is only cash-book entries minus exits. It leaves out the opening balance and
    // sales.
    lines << QStringLiteral("2. LANÇAMENTOS DO CAIXA") << QStringLiteral("   Entradas..........: ") + amount(t.entries)
          << QStringLiteral("   Saídas............: ") + amount(t.exits) << SumRule
          << QStringLiteral("   Saldo.............: ") + amount(t.entries - t.exits) << Separator
          << QStringLiteral("3. CONTAS RECEBIDAS")
          << QStringLiteral("   Total.............: ") + amount(t.receivedAccounts) << Separator
          << QStringLiteral("4. CONTAS PAGAS") << QStringLiteral("   Total.............: ") + amount(t.paidAccounts)
          << Separator;

    lines << QStringLiteral("5. CONTAS A RECEBER CADASTRADAS NO TURNO")
          << QStringLiteral("   Total cadastrado..: ") + amount(t.receivables)
          << QStringLiteral("   Acrescimos........: ") + amount(t.receivableSurcharges)
          << QStringLiteral("   Descontos.........: ") + amount(t.receivableDiscounts) << SumRule
          << QStringLiteral("   Total a receber...: ") + amount(t.netReceivables()) << Separator;

    lines << QStringLiteral("6. CONTAS A PAGAR CADASTRADAS NO TURNO")
          << QStringLiteral("   Total cadastrado..: ") + amount(t.payables)
          << QStringLiteral("   Acrescimos........: ") + amount(t.payableSurcharges)
          << QStringLiteral("   Descontos.........: ") + amount(t.payableDiscounts) << SumRule
          << QStringLiteral("   Total a pagar.....: ") + amount(t.netPayables()) << Separator;

    // The cheque total adds pending and deposited cheques and is the only amount printed without
    // thousands separators.
    lines << QStringLiteral("7. CHEQUES RECEBIDOS CADASTRADOS")
          << QStringLiteral("   Total.............: ") +
                 amount(t.pendingCheques + t.depositedCheques, core::ptbr::Grouping::None);

    // The closing balance, cash flow and grand total are taken as given in the figures; none is
    // worked out here.
    lines << QStringLiteral("================FECHAMENTO================")
          << QStringLiteral("DATA FECHAMENTO......: ") + core::ptbr::date(closing.closingDate) + QLatin1Char(' ') +
                 core::ptbr::time(closing.closingTime)
          << QStringLiteral("SALDO FINAL DO CAIXA.: ") + amount(f.closingBalance)
          << QStringLiteral("USUARIO: ") + closing.closedBy
          << QStringLiteral("================FATURAMENTO===============")
          << QStringLiteral("DINHEIRO.............: ") + amount(f.cashFlow)
          << QStringLiteral("TOTAL................: ") + amount(f.grandTotal)
          << QStringLiteral("==========================================") << QString()
          << QStringLiteral("       _____________________________      ")
          << QStringLiteral("       Ass. do Resp. pelo Fechamento      ");
    return lines;
}

} // namespace cash
