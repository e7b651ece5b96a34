#include "stock/ui/price_history_grid.h"
#include "data/column_table.h"

namespace stock {

QList<data::GridColumn> priceHistoryGrid()
{
    const char* columns[][2] = {
        {"CODCAD", "Cód. Reajuste"},
        {"CODPROD", "Cód. Produto"},
        {"CODBARRAS", "Cód. Barras"},
        {"NMPROD", "Produto"},
        {"DTNV", "Data"},
        {"HRNV", "Hora"},
        {"VLCOMP_NV", "Valor de Compra"},
        {"PCT_ICMS_NV", "ICMS (%)"},
        {"VL_ICMS_NV", "ICMS (R$)"},
        {"PCT_ISS_NV", "ISS (%)"},
        {"VL_ISS_NV", "ISS (R$)"},
        {"PCT_IPI_NV", "IPI (%)"},
        {"VL_IPI_NV", "IPI (R$)"},
        {"VL_OUTROSCUSTOS_NV", "Outros Custos"},
        {"VLCT_NV", "Custo Total"},
    };
    QList<data::GridColumn> grid;
    data::appendColumns(grid, columns);
    const char* const numerals[] = {"I", "II", "III"};
    // t runs from 1 to 3 so that each column name carries the digit (VLV_TB1_NV) while its caption
    // carries the Roman numeral at numerals[t - 1], "I" for table 1.
    for (int t = 1; t <= 3; ++t) {
        const QString n = QString::fromLatin1(numerals[t - 1]);
        grid.append({QStringLiteral("VLV_TB%1_NV").arg(t), QStringLiteral("Valor de Venda (Tabela %1)").arg(n)});
        grid.append({QStringLiteral("VLPU_TB%1_NV").arg(t), QStringLiteral("Lucro por Unid [R$] (Tabela %1)").arg(n)});
        grid.append({QStringLiteral("PCTLPU_TB%1_NV").arg(t), QStringLiteral("Lucro por Unid [%] (Tabela %1)").arg(n)});
    }
    grid.append({QStringLiteral("USUARIONV"), QStringLiteral("Usuário")});
    return grid;
}

} // namespace stock
