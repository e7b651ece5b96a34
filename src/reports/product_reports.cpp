/*
 * Lists the product report choices. Four of them use the stock-list layout and differ only in the
 * condition spliced into a PRODUTO query ordered by barcode. The fifth selects the best-sellers
 * layout, orders by quantity sold, and leaves the title empty.
 */
#include "reports/product_reports.h"

namespace reports {

QList<ProductReportChoice> productReportChoices()
{
    const auto stock = [](const char* caption, const char* condition, const char* title) {
        return ProductReportChoice{
            QString::fromUtf8(caption),
            QStringLiteral("select * from PRODUTO where %1 order by CODBARRAS asc").arg(QLatin1String(condition)),
            false, QString::fromUtf8(title)};
    };
    return {
        stock("Produtos com estoque menor ou igual ao mínimo.", "QTDESTATU<=QTDESTMIN",
              "RELATÓRIO DE PRODUTOS COM ESTOQUE MENOR OU IGUAL AO MÍNIMO"),
        stock("Produtos com estoque zerado.", "QTDESTATU=0", "RELATÓRIO DE PRODUTOS COM ESTOQUE IGUAL A ZERO"),
        stock("Produtos com estoque maior que zero.", "QTDESTATU>0",
              "RELATÓRIO DE PRODUTOS COM ESTOQUE MAIOR QUE ZERO"),
        stock("Produtos com estoque maior que o mínimo.", "QTDESTATU>QTDESTMIN",
              "RELATÓRIO DE PRODUTOS COM ESTOQUE MAIOR QUE O MÍNIMO"),
        {QStringLiteral("Produtos Mais Vendidos"),
         QStringLiteral("select * from PRODUTO where QTDVENDIDA > 0 order by QTDVENDIDA desc"),
         true,
         {}},
    };
}

} // namespace reports
