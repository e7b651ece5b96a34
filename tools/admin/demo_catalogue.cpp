/*
 * Seeds a demo catalogue in the caller's transaction: measurement units, eight manufacturers, five
 * suppliers, then ten groups whose items each become four priced products, 304 in all. Generated
 * keys are read back after each manufacturer, supplier and group insert, so every product stores
 * both the key and the name of its group, manufacturer and supplier. Costs and the three sale
 * prices come from pricesOf. One prepared product statement is rebound and executed for every
 * product. A running sequence number makes barcodes and stock figures differ from product to
 * product.
 */
#include "demo_catalogue.h"

#include "core/cnpj.h"
#include "core/ean13.h"
#include "core/pricing.h"
#include "core/quantity.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace admin {

namespace {

using core::Money;
namespace pricing = core::pricing;

// Each catalogue item yields this many products, which differ in brand and purchase cost.
constexpr int ProductsPerItem = 4;

QVariant money(Money m) { return QVariant::fromValue(m); }
// Quantities are given in thousandths, e.g. 250 is 0,250 and 10000 is 10,000.
QVariant quantity(qint64 thousandths) { return QVariant::fromValue(core::Quantity::fromScaled(thousandths, 3)); }

struct Item {
    const char* name;
    const char* unit;
    // Purchase cost in cents of the item's first variant; later variants cost more.
    qint64 costCents;
};

struct Group {
    const char* name;
    int supplier;      // index into suppliers()
    int marginPercent; // table I; tables II and III 5 and 10 points less
    int icmsPercent;   // on the purchase value
    int ipiPercent;
    qint64 freightCents; // other costs per unit
    std::vector<Item> items;
};

const std::vector<Group>& groups()
{
    // Built once, on the first call. Group and item positions feed the brand formula and the
    // barcode sequence, so reordering entries changes the generated products.
    static const std::vector<Group> all = {
        {"MERCEARIA",
         0,
         30,
         7,
         0,
         0,
         {{"ARROZ BRANCO TIPO 1 5KG", "UN", 1890},
          {"FEIJÃO CARIOCA 1KG", "UN", 620},
          {"AÇÚCAR CRISTAL 1KG", "UN", 390},
          {"CAFÉ TORRADO E MOÍDO 500G", "UN", 1250},
          {"MACARRÃO ESPAGUETE 500G", "UN", 310},
          {"ÓLEO DE SOJA 900ML", "UN", 560},
          {"FARINHA DE TRIGO 1KG", "UN", 420},
          {"MOLHO DE TOMATE 340G", "UN", 210}}},
        {"BEBIDAS",
         1,
         40,
         18,
         0,
         0,
         {{"REFRIGERANTE DE COLA 2L", "UN", 620},
          {"REFRIGERANTE DE GUARANÁ 2L", "UN", 540},
          {"SUCO DE UVA INTEGRAL 1L", "LT", 890},
          {"ÁGUA MINERAL SEM GÁS 500ML", "UN", 110},
          {"ÁGUA MINERAL 1,5L", "FD", 1320},
          {"CERVEJA PILSEN LATA 350ML", "CX", 3480},
          {"CHÁ MATE 1,5L", "UN", 450},
          {"ENERGÉTICO 250ML", "UN", 590}}},
        {"LIMPEZA",
         0,
         35,
         12,
         5,
         0,
         {{"DETERGENTE LÍQUIDO 500ML", "UN", 190},
          {"SABÃO EM PÓ 1KG", "UN", 1090},
          {"ÁGUA SANITÁRIA 1L", "LT", 320},
          {"DESINFETANTE 2L", "UN", 780},
          {"AMACIANTE 2L", "UN", 1150},
          {"ESPONJA DUPLA FACE", "PCT", 350},
          {"LIMPADOR MULTIUSO 500ML", "UN", 420},
          {"SACO DE LIXO 50L", "PCT", 690}}},
        {"HIGIENE",
         0,
         40,
         12,
         0,
         0,
         {{"SABONETE 90G", "UN", 190},
          {"CREME DENTAL 90G", "UN", 380},
          {"XAMPU 350ML", "UN", 1290},
          {"CONDICIONADOR 350ML", "UN", 1390},
          {"PAPEL HIGIÊNICO 12 ROLOS", "PCT", 1690},
          {"DESODORANTE AEROSSOL 150ML", "UN", 1120},
          {"ESCOVA DENTAL MACIA", "UN", 490},
          {"FIO DENTAL 50M", "UN", 560}}},
        {"HORTIFRUTI",
         3,
         45,
         0,
         0,
         15,
         {{"BANANA PRATA", "KG", 390},
          {"TOMATE", "KG", 520},
          {"BATATA", "KG", 410},
          {"CEBOLA", "KG", 380},
          {"LARANJA PERA", "KG", 290},
          {"MAÇÃ", "KG", 690},
          {"ALFACE CRESPA", "UN", 190},
          {"OVOS BRANCOS", "DZ", 790}}},
        {"PADARIA",
         0,
         45,
         0,
         0,
         0,
         {{"PÃO FRANCÊS", "KG", 990},
          {"PÃO DE FORMA 500G", "UN", 620},
          {"BOLO DE FUBÁ", "UN", 1150},
          {"BISCOITO DE POLVILHO 100G", "PCT", 320},
          {"TORRADA INTEGRAL 160G", "PCT", 450},
          {"ROSCA DOCE", "UN", 780},
          {"PÃO DE QUEIJO CONGELADO 1KG", "PCT", 1590},
          {"BISNAGUINHA 300G", "PCT", 590}}},
        {"FRIOS E LATICÍNIOS",
         4,
         35,
         7,
         0,
         0,
         {{"LEITE INTEGRAL 1L", "LT", 450},
          {"QUEIJO MUSSARELA", "KG", 3290},
          {"PRESUNTO COZIDO", "KG", 2690},
          {"IOGURTE NATURAL 170G", "UN", 260},
          {"MANTEIGA COM SAL 200G", "UN", 990},
          {"REQUEIJÃO CREMOSO 200G", "UN", 690},
          {"CREME DE LEITE 200G", "UN", 310},
          {"LEITE CONDENSADO 395G", "UN", 520}}},
        {"AÇOUGUE",
         2,
         35,
         0,
         0,
         40,
         {{"CARNE MOÍDA", "KG", 2890},
          {"PEITO DE FRANGO", "KG", 1590},
          {"COXA DE FRANGO", "KG", 1090},
          {"LINGUIÇA TOSCANA", "KG", 1890},
          {"ALCATRA", "KG", 3990},
          {"COSTELA BOVINA", "KG", 2290},
          {"FILÉ DE TILÁPIA", "KG", 3590},
          {"PERNIL SUÍNO", "KG", 1790}}},
        {"BAZAR",
         1,
         50,
         18,
         10,
         0,
         {{"PILHA ALCALINA AA", "PCT", 890},
          {"LÂMPADA LED 9W", "UN", 790},
          {"VELA BRANCA", "CX", 490},
          {"FÓSFORO 10 CAIXAS", "PCT", 390},
          {"COPO DESCARTÁVEL 200ML", "PCT", 520},
          {"GUARDANAPO DE PAPEL", "PCT", 290},
          {"PAPEL ALUMÍNIO 30CM", "UN", 590},
          {"FILME PVC 28CM", "UN", 650}}},
        {"PET",
         1,
         40,
         12,
         0,
         0,
         {{"RAÇÃO PARA CÃES ADULTOS 1KG", "PCT", 1290},
          {"RAÇÃO PARA GATOS 1KG", "PCT", 1490},
          {"AREIA HIGIÊNICA 4KG", "PCT", 990},
          {"PETISCO CANINO 65G", "PCT", 590}}},
    };
    return all;
}

const QStringList& manufacturers()
{
    // Order matters: a product's brand is an index into this list and into the keys collected in
    // the same order.
    static const QStringList all = {
        QStringLiteral("SABOR DO CAMPO"), QStringLiteral("BOA MESA"),    QStringLiteral("VALE VERDE"),
        QStringLiteral("SOL NASCENTE"),   QStringLiteral("PUREZA"),      QStringLiteral("CASA LIMPA"),
        QStringLiteral("ESTRELA DO SUL"), QStringLiteral("TERRA FIRME"),
    };
    return all;
}

const QStringList& suppliers()
{
    // Group.supplier values index this list, and each supplier's CNPJ and phone number are derived
    // from its position.
    static const QStringList all = {
        QStringLiteral("DISTRIBUIDORA CENTRAL"), QStringLiteral("ATACADO BOM PREÇO"),
        QStringLiteral("FRIGORÍFICO BOA CARNE"), QStringLiteral("HORTIFRUTI SÃO JOSÉ"),
        QStringLiteral("LATICÍNIOS SERRA AZUL"),
    };
    return all;
}

// Generator key of the row inserted last in this transaction.
qint64 lastKey(data::Transaction& tr, const QString& generator)
{
    // gen_id with step 0 reads the current value without advancing it, which is the key the
    // preceding "next value for" just assigned. Callers pass the table name as the generator name.
    return tr.queryValue(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toLongLong();
}

// The costs and prices of one product, computed as the product registry
// computes them from the purchase value, the tax percentages, the other
// costs and each table's profit percentage.
struct Prices {
    Money purchase, icmsPercent, icms, ipiPercent, ipi, otherCosts, otherCostsPercent, totalCost;
    Money percent[3], profit[3], price[3];
};

Prices pricesOf(const Group& group, qint64 purchaseCents)
{
    Prices p;
    p.purchase = Money::fromScaled(purchaseCents, 2);
    p.icmsPercent = Money::fromInt(group.icmsPercent);
    // ICMS and IPI are both taken on the purchase value at the group's whole percentages.
    p.icms = pricing::amountOf(p.purchase, p.icmsPercent);
    p.ipiPercent = Money::fromInt(group.ipiPercent);
    p.ipi = pricing::amountOf(p.purchase, p.ipiPercent);
    p.otherCosts = Money::fromScaled(group.freightCents, 2);
    // With no other costs, percentageOf is not called and a default Money is stored.
    p.otherCostsPercent = p.otherCosts.isZero() ? Money() : pricing::percentageOf(p.purchase, p.otherCosts);
    // The profit of every table is taken on this total, so taxes and freight are marked up too.
    p.totalCost = p.purchase + p.icms + p.ipi + p.otherCosts;
    for (int t = 0; t < 3; ++t) {
        // Each table drops five points, so a 30% group gives 30, 25 and 20.
        p.percent[t] = Money::fromInt(group.marginPercent - 5 * t);
        p.profit[t] = pricing::profitFromPercentage(p.totalCost, p.percent[t]);
        p.price[t] = p.totalCost + p.profit[t];
    }
    return p;
}

} // namespace

void addDemoCatalogue(data::Transaction& tr, const QDateTime& now, const QString& registrar)
{
    // The pairs are abbreviation, then description. Every unit used by an item appears here.
    const std::pair<const char*, const char*> units[] = {{"UN", "UNIDADE"}, {"KG", "QUILOGRAMA"}, {"LT", "LITRO"},
                                                         {"CX", "CAIXA"},   {"PCT", "PACOTE"},    {"DZ", "DÚZIA"},
                                                         {"FD", "FARDO"}};
    for (const auto& [sigla, description] : units)
        tr.execute(QStringLiteral("insert into UNIDMED (CODIGO, DESCRICAO, SIGLA, DTCAD, HRCAD, USUARIO) "
                                  "values (next value for UNIDMED, ?, ?, ?, ?, ?)"),
                   {QString::fromUtf8(description), QString::fromLatin1(sigla), now.date(), now.time(), registrar});

    // Keys are pushed in manufacturers() order, so a brand index selects both the name and the
    // key.
    std::vector<qint64> manufacturerKeys;
    for (const QString& name : manufacturers()) {
        tr.execute(QStringLiteral("insert into FABRICANTE (CODFABR, NMFABR, DTCAD, USUARIO) "
                                  "values (next value for FABRICANTE, ?, ?, ?)"),
                   {name, now, registrar});
        manufacturerKeys.push_back(lastKey(tr, QStringLiteral("FABRICANTE")));
    }

    std::vector<qint64> supplierKeys;
    for (int i = 0; i < suppliers().size(); ++i) {
        const QString& name = suppliers().at(i);
        // Stored as the registry stores it: the fourteen digits alone.
        const QString cnpj = core::cnpj::complete(
            QStringLiteral("%1").arg(12345600 + (i + 1) * 37, 8, 10, QLatin1Char('0')) + QStringLiteral("0001"));
        tr.execute(
            QStringLiteral("insert into FORNECEDOR (CODFORN, NMFANT, RZSOC, CNPJ, CIDADE, UF, TEL, CONTATO, DTCAD, "
                           "USUARIO) values (next value for FORNECEDOR, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {name, name + QStringLiteral(" LTDA"), cnpj, QStringLiteral("SÃO PAULO"), QStringLiteral("SP"),
             QStringLiteral("(11)4000-%1").arg(1000 + i * 111), QStringLiteral("VENDAS"), now, registrar});
        supplierKeys.push_back(lastKey(tr, QStringLiteral("FORNECEDOR")));
    }

    // Prepared once and rebound for each product. ISS and the sales counters are literal zeros, so
    // the bindAll list must follow the remaining placeholders in column order.
    data::Statement product(
        tr,
        QStringLiteral(
            "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, CODFABR, NMFABR, CODFORN, "
            "NMFANTFORN, QTDESTATU, QTDESTMIN, MOSTRA_ESTQ_BAIXO, VLCOMPRA, PCTICMS, VLICMS, PCTISS, VLISS, PCTIPI, VLIPI, "
            "PCT_OUTROS_CUSTOS, VL_OUTROS_CUSTOS, VLTC, VLVENDA, PCTLPU, VLPU, VLVENDA2, PCTLPU2, VLPU2, VLVENDA3, PCTLPU3, "
            "VLPU3, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
            "values (next value for PRODUTO, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)"));
    // Counts products across all groups starting at 1. It drives both the stock figure and the
    // barcode.
    int sequence = 0;
    for (size_t g = 0; g < groups().size(); ++g) {
        const Group& group = groups().at(g);
        const QString groupName = QString::fromUtf8(group.name);
        tr.execute(QStringLiteral(
                       "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (next value for GRUPO, ?, ?, ?)"),
                   {groupName, now, registrar});
        // Read right after the group insert, before any product is written, so the key belongs to
        // this group.
        const qint64 groupKey = lastKey(tr, QStringLiteral("GRUPO"));
        // supplierKeys was filled in suppliers() order, so the group's index selects the matching
        // key.
        const qint64 supplierKey = supplierKeys.at(static_cast<size_t>(group.supplier));
        const QString supplierName = suppliers().at(group.supplier);

        for (size_t i = 0; i < group.items.size(); ++i) {
            const Item& item = group.items.at(i);
            for (int variant = 0; variant < ProductsPerItem; ++variant) {
                ++sequence;
                // Spreads variants over the eight manufacturers: g = 0, i = 0 gives brands 0, 2, 4
                // and 6.
                const int brand =
                    static_cast<int>((g * 3 + i + static_cast<size_t>(variant) * 2) % manufacturers().size());
                // Each variant costs 6% more than the one before, truncated to whole cents. A cost
                // of 1890 gives 1890, 2003, 2116 and 2230.
                const Prices p = pricesOf(group, item.costCents * (100 + variant * 6) / 100);
                const bool byWeight = QByteArrayView(item.unit) == "KG";
                // The multiplier cycles through 0 to 139. Each step is 250 thousandths for KG
                // items and one whole unit otherwise. Sequence 1 gives 37 units or 9,250 kg, and
                // sequences 140 and 280 give zero stock.
                const qint64 stock = (sequence * 37 % 140) * (byWeight ? 250 : 1000);
                // The prefix plus a five-digit sequence makes twelve digits, e.g. 789876500001 for
                // the first product, for ean13::complete to finish. All 304 sequences fit in five
                // digits.
                const QString barcode =
                    core::ean13::complete(QStringLiteral("7898765%1").arg(sequence, 5, 10, QLatin1Char('0')));
                // Values follow the placeholder order. The name appends the brand. Minimum stock
                // is 5 kg for weighed items or 10 units otherwise, and low stock is flagged for
                // display.
                product.bindAll({barcode,
                                 QString::fromUtf8(item.name) + QLatin1Char(' ') + manufacturers().at(brand),
                                 QString::fromLatin1(item.unit),
                                 groupKey,
                                 groupName,
                                 manufacturerKeys.at(static_cast<size_t>(brand)),
                                 manufacturers().at(brand),
                                 supplierKey,
                                 supplierName,
                                 quantity(stock),
                                 quantity(byWeight ? 5000 : 10000),
                                 QStringLiteral("Sim"),
                                 money(p.purchase),
                                 money(p.icmsPercent),
                                 money(p.icms),
                                 money(p.ipiPercent),
                                 money(p.ipi),
                                 money(p.otherCostsPercent),
                                 money(p.otherCosts),
                                 money(p.totalCost),
                                 money(p.price[0]),
                                 money(p.percent[0]),
                                 money(p.profit[0]),
                                 money(p.price[1]),
                                 money(p.percent[1]),
                                 money(p.profit[1]),
                                 money(p.price[2]),
                                 money(p.percent[2]),
                                 money(p.profit[2]),
                                 now,
                                 registrar});
                product.execute();
            }
        }
    }
}

} // namespace admin
