/*
 * Supplier search built on SearchScreen. searchLayout lists the searchable supplier columns, the
 * three match options and the grid, and turns on export, fixed columns and the navigator.
 * printReport shows the supplier report over the dataset through the stored outputs. The
 * constructor only names and titles the screen, so everything beyond the layout comes from
 * SearchScreen.
 */
#include "catalogue/ui/tflocfornecedor.h"

#include "reports/layouts/supplier_report.h"

namespace catalogue {

namespace {

forms::SearchScreenLayout searchLayout()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    // Each pair maps a dataset column to its caption in the column choice, in the order the
    // choices are offered.
    l.columns = {
        {QStringLiteral("CODFORN"), QStringLiteral("0 - Código")},
        {QStringLiteral("NMFANT"), QStringLiteral("1 - Nome Fantasia")},
        {QStringLiteral("RZSOC"), QStringLiteral("2 - Razão Social")},
        {QStringLiteral("CNPJ"), QStringLiteral("3 - CNPJ")},
        {QStringLiteral("IE"), QStringLiteral("4 - Inscrição Estadual")},
        {QStringLiteral("ENDERECO"), QStringLiteral("5 - Endereço")},
        {QStringLiteral("NUMERO"), QStringLiteral("6 - Número")},
        {QStringLiteral("CEP"), QStringLiteral("7 - CEP")},
        {QStringLiteral("COMPL"), QStringLiteral("8 - Complemento")},
        {QStringLiteral("BAIRRO"), QStringLiteral("9 - Bairro")},
        {QStringLiteral("UF"), QStringLiteral("10 - UF")},
        {QStringLiteral("CIDADE"), QStringLiteral("11 - Cidade")},
        {QStringLiteral("TEL"), QStringLiteral("12 - Telefone")},
        {QStringLiteral("FAX"), QStringLiteral("12 - Fax")},
        {QStringLiteral("SITE"), QStringLiteral("13 - Site")},
        {QStringLiteral("EMAIL"), QStringLiteral("14 - Email")},
        {QStringLiteral("CONTATO"), QStringLiteral("15 - Contato")},
    };
    // The options are StartsWith, Contains and Equals, each caption numbered by its position, as
    // in the manufacturer search.
    l.options = {{MatchOption::StartsWith, QStringLiteral("0-Que inicie com")},
                 {MatchOption::Contains, QStringLiteral("1-Que contém")},
                 {MatchOption::Equals, QStringLiteral("2-Igual a")}};
    l.countSuffix = QStringLiteral(" registro(s) localizado(s).");
    // The grid shows every search column plus DTCAD and USUARIO, 19 columns in all.
    l.grid = {
        {QStringLiteral("CODFORN"), QStringLiteral("Código")},
        {QStringLiteral("NMFANT"), QStringLiteral("Nome Fantasia")},
        {QStringLiteral("RZSOC"), QStringLiteral("Razão Social")},
        {QStringLiteral("CNPJ"), QStringLiteral("CNPJ")},
        {QStringLiteral("IE"), QStringLiteral("Inscr. Estadual")},
        {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
        {QStringLiteral("NUMERO"), QStringLiteral("Nº")},
        {QStringLiteral("CEP"), QStringLiteral("CEP")},
        {QStringLiteral("COMPL"), QStringLiteral("Complemento")},
        {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
        {QStringLiteral("UF"), QStringLiteral("UF")},
        {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
        {QStringLiteral("TEL"), QStringLiteral("Telefone")},
        {QStringLiteral("FAX"), QStringLiteral("Fax")},
        {QStringLiteral("SITE"), QStringLiteral("Site")},
        {QStringLiteral("EMAIL"), QStringLiteral("Email")},
        {QStringLiteral("CONTATO"), QStringLiteral("Contato")},
        {QStringLiteral("DTCAD"), QStringLiteral("Data do Cadastro")},
        {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
    };
    l.reportTag = QStringLiteral("RelatFornecedor");
    l.exportName = QStringLiteral("Fornecedores");
    // Export and fixed columns are on here, as in the customer search, and the navigator is on, as
    // in the manufacturer search.
    l.exportable = true;
    l.fixedColumns = true;
    l.navigator = true;
    return l;
}

} // namespace

TFLocFornecedor::TFLocFornecedor(const forms::ScreenServices& services, std::unique_ptr<data::Dataset> suppliers,
                                 forms::SearchOutputs outputs, QWidget* parent)
    : SearchScreen(services, std::move(suppliers), searchLayout(), outputs.askExportPath, parent),
      m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FLocFornecedor"));
    setTitle(QStringLiteral("LOCALIZAR FORNECEDOR"));
}

void TFLocFornecedor::printReport(int)
{
    // The choice argument is ignored, so every print request shows the supplier report over the
    // screen's dataset.
    forms::showReportOver(reports::layouts::supplierReport(), dataset(), m_outputs, this);
}

} // namespace catalogue
