/*
 * Manufacturer search built on SearchScreen. searchLayout sets two search columns, the match
 * options and four grid columns. printReport shows the manufacturer report over the dataset
 * through the stored outputs.
 */
#include "catalogue/ui/tflocfabricante.h"

#include "reports/layouts/manufacturer_report.h"

namespace catalogue {

namespace {

forms::SearchScreenLayout searchLayout()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    l.columns = {
        {QStringLiteral("CODFABR"), QStringLiteral("0 - Código do Fabricante")},
        {QStringLiteral("NMFABR"), QStringLiteral("1 - Nome do Fabricante")},
    };
    // StartsWith is option 0 here, followed by Contains and Equals.
    l.options = {{MatchOption::StartsWith, QStringLiteral("0-Que inicie com")},
                 {MatchOption::Contains, QStringLiteral("1-Que contém")},
                 {MatchOption::Equals, QStringLiteral("2-Igual a")}};
    l.countSuffix = QStringLiteral(" registro(s) localizado(s).");
    l.grid = {
        {QStringLiteral("CODFABR"), QStringLiteral("Código")},
        {QStringLiteral("NMFABR"), QStringLiteral("Fabricante/Marca")},
        {QStringLiteral("DTCAD"), QStringLiteral("Data do Cadastro")},
        {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
    };
    l.reportTag = QStringLiteral("RelatFabricante");
    l.exportName = QStringLiteral("Fabricantes");
    // The navigator is on; exportable and fixedColumns keep the layout's defaults.
    l.navigator = true;
    return l;
}

} // namespace

TFLocFabricante::TFLocFabricante(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> manufacturers,
                                 forms::SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(manufacturers), searchLayout(), outputs.askExportPath, parent),
      m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FLocFabricante"));
    setTitle(QStringLiteral("LOCALIZAR FABRICANTE/MARCA"));
}

void TFLocFabricante::printReport(int)
{
    // The choice argument is ignored, so every request prints the same report over the screen's
    // dataset.
    forms::showReportOver(reports::layouts::manufacturerReport(), dataset(), m_outputs, this);
}

} // namespace catalogue
