/*
 * Describes the bank-entry search as plain data: the searchable columns with their numbered
 * captions, the match options, the grid columns, the report and export settings, and the report
 * layout to print. It is handed back as a forms::TableSearch for the generic table search screen
 * to build itself from.
 */
#include "finance/ui/finance_table_searches.h"

#include "data/column_table.h"
#include "reports/layouts/bank_entries_report.h"

namespace finance {

namespace {

forms::TableSearch bankEntries()
{
    using data::MatchOption;
    forms::SearchScreenLayout l;
    // Each caption's leading number is its place in the list, 0 to 10; the grid below shows
    // columns that cannot be searched, such as the document type, time and user.
    const char* columns[][2] = {
        {"ID_LANC", "0-Código do Lançamento"},
        {"TP_LANC", "1-Tipo de Lançamento"},
        {"VL_LANC", "2-Valor do Lançamento"},
        {"DESCR_LANC", "3-Histórico"},
        {"NR_DOC", "4-Nº do Documento"},
        {"OBS", "5-Observações"},
        {"NM_BANCO", "6-Nome do Banco"},
        {"NR_CONTA", "7-Nº da Conta"},
        {"AGENCIA", "8-Agência"},
        {"NRAFCAIXA", "9-Turno"},
        {"DTCAD", "10-Data do Lançamento"},
    };
    data::appendColumns(l.columns, columns);
    // As on the other searches of the server's tables: the first option
    // matches the beginning of a value, the second any part of it.
    l.options = {{MatchOption::Contains, QStringLiteral("0 - Que Contém")},
                 {MatchOption::StartsWith, QStringLiteral("1 - Que inicie com")},
                 {MatchOption::Equals, QStringLiteral("2 - Igual a")}};
    // Appended after the row count in the screen's count line.
    l.countSuffix = QStringLiteral(" registro(s) localizado(s).");
    const char* grid[][2] = {
        {"ID_LANC", "Cód."},     {"TP_LANC", "Tipo"},    {"VL_LANC", "Valor"},  {"DESCR_LANC", "Histórico"},
        {"TP_DOC", "Tipo Doc."}, {"NR_DOC", "Nº Doc."},  {"NM_BANCO", "Banco"}, {"AGENCIA", "Agência"},
        {"NR_CONTA", "Conta"},   {"NRAFCAIXA", "Turno"}, {"DTCAD", "Data"},     {"HRCAD", "Hora"},
        {"USUARIO", "Usuário"},  {"OBS", "Observações"},
    };
    data::appendColumns(l.grid, grid);
    l.reportTag = QStringLiteral("RelatLancCB");
    l.exportName = QStringLiteral("LancamentosBancarios");
    // exportable turns the export on, and exportName names the exported file.
    l.exportable = true;
    l.navigator = true;
    l.searchCaption = QStringLiteral("Pesquisar");
    l.noRowText = QStringLiteral("Nenhum registro selecionado!!!");
    return {QStringLiteral("TFLocLancCB"),
            QStringLiteral("FLocLancCB"),
            QStringLiteral("LANCCB"),
            QStringLiteral("LOCALIZAR LANÇAMENTOS BANCÁRIOS"),
            l,
            &reports::layouts::bankEntriesReport};
}

} // namespace

// Bank entries are the only table-only finance search; the receivable, payable and cheque searches
// have their own screen classes.
QList<forms::TableSearch> financeTableSearches() { return {bankEntries()}; }

} // namespace finance
