/*
 * Builds the three search definitions that need nothing but a table's columns and captions:
 * groups, manufacturers and suppliers. Each builder fills a SearchScreenLayout with the searchable
 * columns, the match options, the grid columns, and the report and export names. It then packs
 * that layout with the screen's class name, object name, table, caption and report layout into a
 * forms::TableSearch. The builders share only the StartsFirst option list; nothing is cached, so
 * each call of catalogueTableSearches builds fresh definitions.
 */
#include "catalogue/ui/catalogue_table_searches.h"

#include "data/column_table.h"
#include "reports/layouts/group_report.h"
#include "reports/layouts/manufacturer_report.h"
#include "reports/layouts/supplier_report.h"

namespace catalogue {

namespace {

using data::MatchOption;

// StartsWith is listed first. The leading number of each caption matches the entry's place in this
// list, so reordering the entries means renumbering the captions.
const QList<std::pair<MatchOption, QString>> StartsFirst = {
    {MatchOption::StartsWith, QStringLiteral("0-Que inicie com")},
    {MatchOption::Contains, QStringLiteral("1-Que contém")},
    {MatchOption::Equals, QStringLiteral("2-Igual a")},
};

// Groups search on table GRUPO, searchable by code or name; the grid adds the registration date
// and user. Of the three searches, only this one sets a suffix for the count of rows found, and it
// turns on neither the navigator nor export.
forms::TableSearch groups()
{
    forms::SearchScreenLayout l;
    // The "0 -" and "1 -" prefixes of the captions follow the order of these entries.
    l.columns = {{QStringLiteral("CODGRUPO"), QStringLiteral("0 - Código do Grupo")},
                 {QStringLiteral("NMGRUPO"), QStringLiteral("1 - Nome do Grupo")}};
    l.options = StartsFirst;
    l.countSuffix = QStringLiteral(" registros(s) localizado(s).");
    l.grid = {{QStringLiteral("CODGRUPO"), QStringLiteral("Código")},
              {QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo")},
              {QStringLiteral("DTCAD"), QStringLiteral("Data do Cadastro")},
              {QStringLiteral("USUARIO"), QStringLiteral("Usuário")}};
    l.reportTag = QStringLiteral("RelatGrupo");
    l.exportName = QStringLiteral("Grupos");
    // Positional fields: the class name the menus open, the object name, the table, the caption,
    // the layout, then the report layout used when the screen prints.
    return {QStringLiteral("TFLocGrupo"),
            QStringLiteral("FLocGrupo"),
            QStringLiteral("GRUPO"),
            QStringLiteral("LOCALIZAR GRUPO DE PRODUTOS"),
            l,
            &reports::layouts::groupReport};
}

// Manufacturers search on FABRICANTE, shaped like the groups search but with the navigator on and
// no count suffix.
forms::TableSearch manufacturers()
{
    forms::SearchScreenLayout l;
    l.columns = {{QStringLiteral("CODFABR"), QStringLiteral("0 - Código do Fabricante")},
                 {QStringLiteral("NMFABR"), QStringLiteral("1 - Nome do Fabricante")}};
    l.options = StartsFirst;
    l.grid = {{QStringLiteral("CODFABR"), QStringLiteral("Código")},
              {QStringLiteral("NMFABR"), QStringLiteral("Fabricante/Marca")},
              {QStringLiteral("DTCAD"), QStringLiteral("Data do Cadastro")},
              {QStringLiteral("USUARIO"), QStringLiteral("Usuário")}};
    l.reportTag = QStringLiteral("RelatFabricante");
    l.exportName = QStringLiteral("Fabricantes");
    l.navigator = true;
    return {QStringLiteral("TFLocFabricante"),
            QStringLiteral("FLocFabricante"),
            QStringLiteral("FABRICANTE"),
            QStringLiteral("LOCALIZAR FABRICANTE/MARCA"),
            l,
            &reports::layouts::manufacturerReport};
}

// Suppliers search on FORNECEDOR, with seventeen searchable columns. Unlike the other two
// searches, it also sets exportable and fixedColumns besides the navigator.
forms::TableSearch suppliers()
{
    forms::SearchScreenLayout l;
    // From "Fax" on the labels run one lower than their position.
    const char* columns[][2] = {
        {"CODFORN", "0 - Código"},
        {"NMFANT", "1 - Nome Fantasia"},
        {"RZSOC", "2 - Razão Social"},
        {"CNPJ", "3 - CNPJ"},
        {"IE", "4 - Inscrição Estadual"},
        {"ENDERECO", "5 - Endereço"},
        {"NUMERO", "6 - Número"},
        {"CEP", "7 - CEP"},
        {"COMPL", "8 - Complemento"},
        {"BAIRRO", "9 - Bairro"},
        {"UF", "10 - UF"},
        {"CIDADE", "11 - Cidade"},
        {"TEL", "12 - Telefone"},
        {"FAX", "12 - Fax"},
        {"SITE", "13 - Site"},
        {"EMAIL", "14 - Email"},
        {"CONTATO", "15 - Contato"},
    };
    // The pairs are appended to l.columns in array order, and that is also the order in which the
    // searchable choices are offered.
    data::appendColumns(l.columns, columns);
    l.options = StartsFirst;
    const char* grid[][2] = {
        {"CODFORN", "Código"},
        {"NMFANT", "Nome Fantasia"},
        {"RZSOC", "Razão Social"},
        {"CNPJ", "CNPJ"},
        {"IE", "Inscr. Estadual"},
        {"ENDERECO", "Endereço"},
        {"NUMERO", "Nº"},
        {"CEP", "CEP"},
        {"COMPL", "Complemento"},
        {"BAIRRO", "Bairro"},
        {"UF", "UF"},
        {"CIDADE", "Cidade"},
        {"TEL", "Telefone"},
        {"FAX", "Fax"},
        {"SITE", "Site"},
        {"EMAIL", "Email"},
        {"CONTATO", "Contato"},
        {"DTCAD", "Data do Cadastro"},
        {"USUARIO", "Usuário"},
    };
    // The grid carries every searchable column in the same order, followed by DTCAD and USUARIO.
    data::appendColumns(l.grid, grid);
    l.reportTag = QStringLiteral("RelatFornecedor");
    l.exportName = QStringLiteral("Fornecedores");
    l.exportable = true;
    l.fixedColumns = true;
    l.navigator = true;
    return {QStringLiteral("TFLocFornecedor"),
            QStringLiteral("FLocFornecedor"),
            QStringLiteral("FORNECEDOR"),
            QStringLiteral("LOCALIZAR FORNECEDOR"),
            l,
            &reports::layouts::supplierReport};
}

} // namespace

// Builds new definitions on each call, in the order groups, manufacturers, suppliers.
QList<forms::TableSearch> catalogueTableSearches() { return {groups(), manufacturers(), suppliers()}; }

} // namespace catalogue
