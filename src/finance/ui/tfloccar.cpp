/*
 * Sets up the receivables search: a twelve-column search list, a wider result grid, a standing
 * condition against cancelled accounts, and an AccountStateFilter that narrows searches by the
 * state picked in its combo box. The layout is built once per screen. The filter and the row look
 * are attached in the constructor. prepareStatement routes every search that has criteria through
 * the filter, while chosenRows and printReport both work on whatever the dataset currently lists.
 */
#include "finance/ui/tfloccar.h"

#include "data/column_table.h"
#include "data/values.h"
#include "finance/ui/account_state_filter.h"
#include "forms/row_look_delegate.h"
#include "reports/layouts/receivables_report.h"

#include <QComboBox>
#include <QTableView>

namespace finance {

namespace {

// These are indexes into searchColumns(): 0 is CODCAR and 3 is NRDOC. plainColumns and the state
// filter both rely on them, so they must be moved if that list is reordered.
constexpr int AccountColumn = 0;
constexpr int DocumentColumn = 3;

const QList<data::SearchColumn>& searchColumns()
{
    // This is a function-local static, built once on the first call and shared by searchLayout and
    // prepareStatement, so a criteria index names the same column in both.
    static const QList<data::SearchColumn> columns = [] {
        const char* list[][2] = {
            {"CODCAR", "0-Código da Conta"},
            {"CODCLI", "1-Código do Cliente"},
            {"NMCLI", "2-Nome do Cliente"},
            {"NRDOC", "3-Nº do Documento"},
            {"DESCRCAR", "4-Histórico"},
            {"NMBANDCARTAO", "5-Bandeira do Cartão"},
            {"NRCARTAOCREDITO", "6-Nº do Cartão"},
            {"NROPERACARTAO", "7-Nº Op. (Cartão)"},
            {"NRAFCAIXA", "8-Turno"},
            {"OBS", "9-Observações"},
            {"DTVENC", "10-Vencimento"},
            {"DTCAD", "11-Data de Cadastro"},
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
        {"CODCAR", "Cód. Conta"},
        {"DTVENC", "Vencimento"},
        {"NMCLI", "Cliente"},
        {"DESCRCAR", "Histórico"},
        {"NRPARC", "Parcela"},
        {"QTDPARC", "Nº Parcelas"},
        {"TPDOC", "Tipo Doc."},
        {"NRDOC", "Nº Doc."},
        {"VLCAR", "Valor da Conta"},
        {"PCTDESC", "Desc. (%)"},
        {"VLDESC", "Desconto"},
        {"PCTACRES", "Acrésc. (%)"},
        {"VLACRES", "Acréscimo"},
        {"VLCOBRADO", "Valor Cobrado"},
        {"VLPG", "Valor Pago"},
        {"SLDDEV", "Saldo Devedor"},
        {"SITCAR", "Situação"},
        {"CODCLI", "Cód. Cliente"},
        {"CODLANCCAIXA", "Lctos. de Pgto."},
        {"OBS", "Observações"},
        {"DTPGTO", "Pago em"},
        {"DTCAD", "Cadastro"},
        {"HRCAD", "Hora"},
        {"USUARIO", "Usuário"},
        {"NMBANDCARTAO", "Bandeira"},
        {"NRCARTAOCREDITO", "Nº Cartão"},
    };
    data::appendColumns(l.grid, grid);
    // Rows whose SITCAR is 'CANCELADA' are kept out of the listing, with or without criteria.
    l.standingCondition = QStringLiteral("SITCAR <> 'CANCELADA'");
    l.plainColumns = {AccountColumn, DocumentColumn};
    l.noColumnText = QStringLiteral("Informe um campo de pesquisa!");
    l.reportTag = QStringLiteral("RelatCAR");
    l.exportable = true;
    l.fixedColumns = true;
    l.exportName = QStringLiteral("ContasReceber");
    l.opensEmpty = true;
    return l;
}

} // namespace

// The base is built before m_outputs, so outputs.askExportPath is read before m_outputs takes
// outputs by move.
TFLocCar::TFLocCar(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> receivables,
                   forms::SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(receivables), searchLayout(), outputs.askExportPath, parent),
      m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FLocCar"));
    setTitle(QStringLiteral("LOCALIZAR CONTAS A RECEBER"));

    m_state = new AccountStateFilter(*this, QStringLiteral("SITCAR"), QStringLiteral("CODCAR"),
                                     {AccountColumn, DocumentColumn});

    grid()->setItemDelegate(forms::cancelledRowsLook(dataset(), grid()));
}

bool TFLocCar::prepareStatement(const data::SearchCriteria* criteria, data::SearchStatement& statement)
{
    if (!criteria)
        return true; // "Todos": every account not cancelled, by code
    // Both the index and its column name go to the filter; for example, index 10 passes DTVENC.
    // The index is what the filter compares with the indexes {0, 3} it was given at construction,
    // which search across every state.
    m_state->narrow(statement, criteria->column, searchColumns().at(criteria->column).column);
    return true;
}

QComboBox* TFLocCar::stateChoice() const { return m_state->choice(); }

void TFLocCar::printReport(int)
{
    reports::showReportOver(reports::layouts::receivablesReport(), dataset(), m_outputs.showReport, this);
}

std::optional<data::SearchStatement> TFLocCar::chosenRows() const
{
    // The result is empty unless a key was chosen; once one is, it is the statement of every row
    // shown, not just the chosen one.
    if (!chosenKey())
        return std::nullopt;
    return shownRows();
}

} // namespace finance
