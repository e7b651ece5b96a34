/*
 * Configures the generic search screen for product groups: searchLayout() builds the searchable
 * columns, the match options, the grid columns and the report tag, and the constructor hands that
 * layout, the groups dataset and the export-path callback from the outputs to SearchScreen. The
 * outputs are kept so that printing can show the group report over the dataset.
 */
#include "catalogue/ui/tflocgrupo.h"

#include "reports/layouts/group_report.h"

namespace catalogue {

namespace {

forms::SearchScreenLayout searchLayout()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    // Each label's leading number matches the column's position in this list, so "1 - Nome do
    // Grupo" is the second entry.
    l.columns = {
        {QStringLiteral("CODGRUPO"), QStringLiteral("0 - Código do Grupo")},
        {QStringLiteral("NMGRUPO"), QStringLiteral("1 - Nome do Grupo")},
    };
    l.options = {{MatchOption::StartsWith, QStringLiteral("0-Que inicie com")},
                 {MatchOption::Contains, QStringLiteral("1-Que contém")},
                 {MatchOption::Equals, QStringLiteral("2-Igual a")}};
    l.countSuffix = QStringLiteral(" registros(s) localizado(s).");
    l.grid = {
        {QStringLiteral("CODGRUPO"), QStringLiteral("Código")},
        {QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo")},
        {QStringLiteral("DTCAD"), QStringLiteral("Data do Cadastro")},
        {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
    };
    l.reportTag = QStringLiteral("RelatGrupo");
    l.exportName = QStringLiteral("Grupos");
    return l;
}

} // namespace

TFLocGrupo::TFLocGrupo(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> groups,
                       forms::SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(groups), searchLayout(), outputs.askExportPath, parent),
      m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FLocGrupo"));
    setTitle(QStringLiteral("LOCALIZAR GRUPO DE PRODUTOS"));
}

// The choice is ignored because this screen offers a single report layout.
void TFLocGrupo::printReport(int)
{
    forms::showReportOver(reports::layouts::groupReport(), dataset(), m_outputs, this);
}

} // namespace catalogue
