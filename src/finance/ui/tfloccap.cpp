/*
 * A payables search screen over a dataset of payables, with seven search columns, equals or
 * contains matching, a wide grid, export, a report and an initially empty result. An
 * AccountStateFilter narrows each search that has criteria by SITCAP, while a search without
 * criteria leaves the statement as it is. The report prints the dataset's rows, and chosenRows
 * gives the shown rows only once a key has been chosen.
 */
#include "finance/ui/tfloccap.h"

#include "data/column_table.h"
#include "finance/ui/account_state_filter.h"
#include "reports/layouts/payables_report.h"

namespace finance {

namespace {

// Indexes into the search column list: 0 is CODCAP and 3 is NRDOC, matching the numbers at the
// front of their labels.
constexpr int AccountColumn = 0;
constexpr int DocumentColumn = 3;

const QList<data::SearchColumn>& searchColumns()
{
    // Built once, on the first call. prepareStatement indexes into this list with the criteria's
    // column, so the order must keep matching the numbers in the labels.
    static const QList<data::SearchColumn> columns = [] {
        const char* list[][2] = {
            {"CODCAP", "0-Código da Conta"},
            {"CODFORN", "1-Código do Fornecedor"},
            {"NMFANTFORN", "2-Nome do Fornecedor"},
            {"NRDOC", "3-Nº do Documento"},
            {"DESCRCAP", "4-Histórico"},
            {"DTVENC", "5-Vencimento"},
            {"DTCAD", "6-Data de Cadastro"},
        };
        QList<data::SearchColumn> c;
        data::appendColumns(c, list);
        return c;
    }();
    return columns;
}

forms::SearchScreenLayout searchLayout()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    l.columns = searchColumns();
    l.options = {{MatchOption::Equals, QStringLiteral("0 - Igual a")},
                 {MatchOption::Contains, QStringLiteral("1 - Que contém")}};
    const char* grid[][2] = {
        {"CODCAP", "Cód. Conta"},
        {"DTVENC", "Vencimento"},
        {"NMFANTFORN", "Fornecedor"},
        {"DESCRCAP", "Histórico"},
        {"NRPARCATU", "Parcela"},
        {"TOTPARC", "Nº Parcelas"},
        {"TPDOC", "Tipo Doc."},
        {"NRDOC", "Nº Doc."},
        {"VLCAP", "Valor da Conta"},
        {"PCTDESC", "Desc. (%)"},
        {"VLDESC", "Desconto"},
        {"PCTACRES", "Acrésc. (%)"},
        {"VLACRES", "Acréscimo"},
        {"VLCOBRADO", "Valor Cobrado"},
        {"VLPG", "Valor Pago"},
        {"SLDDEV", "Saldo Devedor"},
        {"SITCAP", "Situação"},
        {"CODFORN", "Cód. Fornecedor"},
        {"CODLANCCAIXA", "Lctos. de Pgto."},
        {"OBS", "Observações"},
        {"DTPGTO", "Pago em"},
        {"DTCAD", "Cadastro"},
        {"HRCAD", "Hora"},
        {"USUARIO", "Usuário"},
    };
    data::appendColumns(l.grid, grid);
    // The same two search columns are handed to the state filter in the constructor.
    l.plainColumns = {AccountColumn, DocumentColumn};
    l.noColumnText = QStringLiteral("Informe um campo de pesquisa!");
    l.reportTag = QStringLiteral("RelatCAP");
    l.exportable = true;
    l.fixedColumns = true;
    l.exportName = QStringLiteral("ContasPagar");
    l.opensEmpty = true;
    return l;
}

} // namespace

TFLocCap::TFLocCap(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> payables,
                   forms::SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(payables), searchLayout(), outputs.askExportPath, parent),
      m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FLocCap"));
    setTitle(QStringLiteral("LOCALIZAR CONTAS A PAGAR"));
    m_state = new AccountStateFilter(*this, QStringLiteral("SITCAP"), QStringLiteral("CODCAP"),
                                     {AccountColumn, DocumentColumn});
}

bool TFLocCap::prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement)
{
    if (!criteria)
        return true; // "Todos": every payable, by code
    // The chosen index and its dataset column are passed to the filter; for example, index 3 gives
    // NRDOC.
    m_state->narrow(statement, criteria->column, searchColumns().at(criteria->column).column);
    return true;
}

QComboBox* TFLocCap::stateChoice() const { return m_state->choice(); }

void TFLocCap::printReport(int)
{
    // The report is printed over the dataset's current rows, so it reflects the last search.
    reports::showReportOver(reports::layouts::payablesReport(), dataset(), m_outputs.showReport, this);
}

std::optional<data::SearchStatement> TFLocCap::chosenRows() const
{
    // Without a chosen key the result is empty, even when rows are shown.
    if (!chosenKey())
        return std::nullopt;
    return shownRows();
}

} // namespace finance
