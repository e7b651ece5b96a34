/*
 * Lays out the received-cheque search: thirteen search columns, three match options whose captions
 * name the opposite match, and an eighteen-column grid, with no standing condition.
 * prepareStatement only adds an ordering by the searched column. printReport runs the cheques
 * layout over the rows the dataset holds.
 */
#include "finance/ui/tflocchqcli.h"

#include "data/column_table.h"
#include "reports/layouts/cheques_report.h"

namespace finance {

namespace {

forms::SearchScreenLayout searchLayout()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    // Each pair is the database column followed by its caption; a column's position in this list
    // is the index that criteria->column carries back into prepareStatement.
    const char* columns[][2] = {
        {"COD_CHQ", "0-Código de Cadastro"},
        {"NM_EMIT", "1-Nome do Emitente"},
        {"VL_CHQ", "2-Valor do Cheque"},
        {"NR_CHEQUE", "3-Nº do Cheque"},
        {"NM_BANCO", "4-Nome do Banco"},
        {"NR_CONTA", "5-Nº da Conta"},
        {"AGENCIA", "6-Agência"},
        {"DESCRICAO", "7-Histórico"},
        {"NRDOC", "8-Nº do Documento"},
        {"OBS", "9-Observações"},
        {"SITUACAO_CHEQUE", "10-Situação do Cheque"},
        {"DT_PARA_DEP", "11-Data p/ Depósito"},
        {"DT_CAD", "12-Data do Cadastro"},
    };
    data::appendColumns(l.columns, columns);
    // This search's captions read the other way round: "Que Contém" finds
    // the values that begin with the text, "Que inicie com" those holding it.
    l.options = {{MatchOption::StartsWith, QStringLiteral("0 - Que Contém")},
                 {MatchOption::Contains, QStringLiteral("1 - Que inicie com")},
                 {MatchOption::Equals, QStringLiteral("2 - Igual a")}};
    const char* grid[][2] = {
        {"COD_CHQ", "Cód."},
        {"NM_EMIT", "Emitente"},
        {"VL_CHQ", "Valor"},
        {"NR_CHEQUE", "Nº Cheque"},
        {"NM_BANCO", "Banco"},
        {"AGENCIA", "Agência"},
        {"NR_CONTA", "Conta"},
        {"DT_PARA_DEP", "P/ Depósito"},
        {"NR_DIAS_P_COMP", "Dias p/ Comp."},
        {"SITUACAO_CHEQUE", "Situação"},
        {"DESCRICAO", "Histórico"},
        {"TPDOC", "Documento"},
        {"NRDOC", "Nº Doc."},
        {"OBS", "Observações"},
        {"CODLANCCAIXA", "Lctos. de Baixa"},
        {"DT_CAD", "Cadastro"},
        {"HR_CAD", "Hora"},
        {"USUARIO", "Usuário"},
    };
    data::appendColumns(l.grid, grid);
    l.reportTag = QStringLiteral("RelatCHQCLI");
    l.exportable = true;
    l.fixedColumns = true;
    l.exportName = QStringLiteral("ChequesRecebidos");
    return l;
}

} // namespace

// The base is built first, so outputs.askExportPath is read before m_outputs takes outputs by
// move.
TFLocCHQCLI::TFLocCHQCLI(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> cheques,
                         forms::SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(cheques), searchLayout(), outputs.askExportPath, parent),
      m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FLocCHQCLI"));
    setTitle(QStringLiteral("LOCALIZAR CHEQUE RECEBIDO"));
}

bool TFLocCHQCLI::prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement)
{
    // Null criteria leave the statement as it is; otherwise the searched column orders the rows.
    // For example, index 2 appends " order by VL_CHQ", where the leading space keeps it apart from
    // the text before it.
    if (criteria)
        forms::narrowStatement(statement, {}, {},
                               QStringLiteral(" order by ") + layoutOf().columns.at(criteria->column).column);
    return true;
}

// The choice is not used: every print runs chequesReport over the current dataset.
void TFLocCHQCLI::printReport(int)
{
    reports::showReportOver(reports::layouts::chequesReport(), dataset(), m_outputs.showReport, this);
}

} // namespace finance
