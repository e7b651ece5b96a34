/*
 * Builds the SQL for the purchase-order screens: a fixed list statement for the receipt screen,
 * and searches through data::SearchQuery. A search on one of the order's own columns goes straight
 * to PEDCOMPRAS and sorts by that column. A search on columns 3 to 5 is redirected to the items
 * table and wrapped in a subquery over order codes. The situation filter is added as a standing
 * condition in both cases.
 */
#include "purchasing/purchase_order_search.h"

#include "data/connection.h"

namespace purchasing {

QString receiptOrderListStatement(int filter)
{
    static const QString statements[] = {
        QStringLiteral("SELECT * FROM PEDCOMPRAS order by DT_PED"),
        QStringLiteral("SELECT * FROM PEDCOMPRAS WHERE SIT_PED='ABERTO' order by DT_PED"),
        QStringLiteral("SELECT * FROM PEDCOMPRAS WHERE SIT_PED='FECHADO' order by DT_PED"),
    };
    // A filter outside 0–2 falls back to the full list instead of indexing past the array.
    return statements[filter >= 0 && filter < 3 ? filter : 0];
}

namespace {

// Positions 3 to 5 of orderSearchColumns(); subtracting FirstProductColumn maps them onto
// ItemColumns 0 to 2.
constexpr int FirstProductColumn = 3;
constexpr int LastProductColumn = 5;

// The item columns the product entries search.
const QList<data::SearchColumn> ItemColumns{
    {QStringLiteral("CODPROD"), {}}, {QStringLiteral("CODBARRASPROD"), {}}, {QStringLiteral("NMPROD"), {}}};

QString situationCondition(OrderSituation situation)
{
    switch (situation) {
    case OrderSituation::Open:
        return QStringLiteral("SIT_PED = 'ABERTO'");
    case OrderSituation::Closed:
        return QStringLiteral("SIT_PED = 'FECHADO'");
    case OrderSituation::Any:
        break;
    }
    // Any gives an empty condition, which the item path in build() leaves out.
    return {};
}

} // namespace

const QList<data::SearchColumn>& orderSearchColumns()
{
    static const QList<data::SearchColumn> columns{
        {QStringLiteral("COD_PED"), QStringLiteral("0-Código do Pedido")},
        {QStringLiteral("COD_FORN"), QStringLiteral("1-Código do Fornecedor")},
        {QStringLiteral("NM_FORN"), QStringLiteral("2-Nome do Fornecedor")},
        {QStringLiteral("CODPROD"), QStringLiteral("3-Código do Produto (Automático)")},
        {QStringLiteral("CODBARRASPROD"), QStringLiteral("4-Código de Barras do Produto")},
        {QStringLiteral("NMPROD"), QStringLiteral("5-Nome do Produto")},
        {QStringLiteral("QTD_PEDIDA"), QStringLiteral("6-Qtd. Solicitada")},
        {QStringLiteral("VL_TOT_PED"), QStringLiteral("7-Valor do Pedido")},
        {QStringLiteral("QTD_FORN"), QStringLiteral("8-Qtd. Fornecida")},
        {QStringLiteral("VL_TOT_QTD_FORN"), QStringLiteral("9-Valor da Qtd. Fornecida")},
        {QStringLiteral("NR_DOC"), QStringLiteral("10-Nº do Documento")},
        {QStringLiteral("FORMA_PGTO"), QStringLiteral("11-Forma de Pgto.")},
        {QStringLiteral("DT_PED"), QStringLiteral("12-Data do Pedido")},
        {QStringLiteral("PREV_ENTREGA"), QStringLiteral("13-Previsão de Entrega")},
        {QStringLiteral("DT_ENTREGA"), QStringLiteral("14-Data da Entrega")},
        {QStringLiteral("DT_CAD"), QStringLiteral("15-Data do Cadastro")},
    };
    return columns;
}

PurchaseOrderSearch::PurchaseOrderSearch(data::Connection& server)
    : m_orders(server.metadata(QStringLiteral("PEDCOMPRAS"))),
      m_items(server.metadata(QStringLiteral("LISTAPEDCOMPRAS")))
{
}

data::SearchStatement PurchaseOrderSearch::build(const data::SearchCriteria& criteria, OrderSituation situation) const
{
    const QString standing = situationCondition(situation);
    if (criteria.column < FirstProductColumn || criteria.column > LastProductColumn) {
        data::SearchCriteria byColumn = criteria;
        // The results sort by the searched column.
        byColumn.order = criteria.column;
        return data::SearchQuery(m_orders, orderSearchColumns(), standing).build(byColumn);
    }
    data::SearchCriteria byItem = criteria;
    // Example: column 5 (product name) becomes item column 2, NMPROD; the item order is set to 0
    // because only NRPED is kept from the item search.
    byItem.column = criteria.column - FirstProductColumn;
    byItem.order = 0;
    const data::SearchStatement items = data::SearchQuery(m_items, ItemColumns).build(byItem);
    // The item statement's source supplies the from and where of the subquery; because of "in", an
    // order with several matching items still appears once.
    QString source =
        QStringLiteral(" from PEDCOMPRAS where COD_PED in (select NRPED") + items.source + QLatin1Char(')');
    if (!standing.isEmpty())
        source += QStringLiteral(" and ") + standing;
    // Four parts: the row statement ordered by order code, a count over the same source, the item
    // search's bound values, and the source itself.
    return {QStringLiteral("select *") + source + QStringLiteral(" order by COD_PED"),
            QStringLiteral("select count(*)") + source, items.params, source};
}

data::SearchStatement PurchaseOrderSearch::all() const
{
    return data::SearchQuery(m_orders, orderSearchColumns()).all(0);
}

} // namespace purchasing
