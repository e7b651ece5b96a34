/*
 * Builds the layout of the sales search and wires that search to the sales report and to the
 * exchange screen. searchLayout lists the eleven search columns, three match options and the grid
 * columns, and keeps CANCELADO rows out through a standing condition. It also names DTCAD as the
 * period column and VLTOTALCOBRADO as the summed column. The constructor hands that layout and
 * outputs.askExportPath to SearchScreen, then keeps the outputs so printReport can use showReport.
 */
#include "pos/ui/tflocvendas.h"

#include "data/column_table.h"
#include "reports/layouts/sales_report.h"

#include <QComboBox>

namespace pos {

namespace {

// Index of NRVENDA in the search column list below, so it must follow that list's order.
constexpr int SaleNumberColumn = 0;
// Index of NRAFCAIXA ("9-Turno") in the same list; moving that entry means changing this value.
constexpr int ShiftColumn = 9;

forms::SearchScreenLayout searchLayout()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    const char* columns[][2] = {
        {"NRVENDA", "0-Nº da Venda"},
        {"CODPROD", "1-Código do Produto (Automático)"},
        {"CODBARRAS", "2-Código de Barras do Produto"},
        {"NMPROD", "3-Nome do Produto"},
        {"CODGRUPO", "4-Código do Grupo"},
        {"NMGRUPO", "5-Nome do Grupo"},
        {"CODFABR", "6-Código do Fabricante"},
        {"NMFABR", "7-Nome do Fabricante"},
        {"TPPGTO", "8-Forma de Pagamento"},
        {"NRAFCAIXA", "9-Turno"},
        {"DTCAD", "10-Data da Venda"},
    };
    // The captions carry their position as a leading number, so a column added or moved in this
    // list must renumber the captions and the two index constants.
    data::appendColumns(l.columns, columns);
    l.options = {{MatchOption::StartsWith, QStringLiteral("0 - Que inicie com")},
                 {MatchOption::Contains, QStringLiteral("1 - Que contém")},
                 {MatchOption::Equals, QStringLiteral("2 - Igual a")}};
    const char* grid[][2] = {
        {"NRVENDA", "Nº da Venda"},
        {"CODBARRAS", "Cód. Barras"},
        {"CODPROD", "Cód."},
        {"NMPROD", "Nome do Produto"},
        {"UNIDMED", "UN"},
        {"QTD", "Qtd."},
        {"VLPROD", "Preço de Venda"},
        {"VLSUBTOTAL", "Sub Total"},
        {"VL_TOT_DESC", "Desconto (R$)"},
        {"PCTDESC", "Desconto (%)"},
        {"VLTOTALCOBRADO", "Total Cobrado (R$)"},
        {"TPPGTO", "Forma de Pgto."},
        {"CODGRUPO", "Cód. Grupo"},
        {"NMGRUPO", "Nome do Grupo"},
        {"CODFABR", "Cód. Fabr."},
        {"NMFABR", "Nome do Fabricante"},
        {"DTCAD", "Data"},
        {"HRCAD", "Hora"},
        {"USUARIO", "Vendedor"},
        {"NRAFCAIXA", "Turno"},
    };
    data::appendColumns(l.grid, grid);
    // Cancelled sales, those with CANCELADO set, are left out of what this layout finds.
    l.standingCondition = QStringLiteral("CANCELADO is null");
    l.periodColumn = QStringLiteral("DTCAD");
    // Refers to the sale number and the shift by their index into the search column list.
    l.plainColumns = {SaleNumberColumn, ShiftColumn};
    l.sumColumn = QStringLiteral("VLTOTALCOBRADO");
    l.sumCaption = QStringLiteral("Soma do Total Cobrado: ");
    l.sumHint = QStringLiteral("Soma o campo Total Cobrado");
    l.reportTag = QStringLiteral("RelatVendas");
    l.exportName = QStringLiteral("Vendas");
    l.exportable = true;
    l.fixedColumns = true;
    l.opensEmpty = true;
    return l;
}

} // namespace

// The base is built before m_outputs, so outputs.askExportPath is still intact when it is passed,
// and outputs is moved into the member only afterwards.
TFLocVendas::TFLocVendas(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> sales,
                         forms::SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(sales), searchLayout(), outputs.askExportPath, parent),
      m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FLocVendas"));
    setTitle(QStringLiteral("RELATÓRIO DE VENDAS"));
}

void TFLocVendas::openForExchange(const QString& callerTag)
{
    setCaller(callerTag, QStringLiteral("LOCALIZAR VENDAS"), true, false);
    // Option index 2 is "2 - Igual a", so an exchange lookup starts on exact matching; this relies
    // on the base screen having a combo named cbOpcaoFiltro.
    findChild<QComboBox*>(QStringLiteral("cbOpcaoFiltro"))->setCurrentIndex(2);
}

void TFLocVendas::printReport(int)
{
    // The report is laid over the screen's current dataset, so it shows the rows found; the choice
    // argument is not used.
    reports::showReportOver(reports::layouts::salesReport(), dataset(), m_outputs.showReport, this);
}

} // namespace pos
