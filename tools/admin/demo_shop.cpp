#include "demo_shop.h"

#include "demo_cash.h"
#include "demo_reminders.h"

#include "core/ean13.h"
#include "core/money.h"
#include "core/quantity.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/ini_file.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace admin {

namespace {

const QString Registrar = QStringLiteral("adm");
const QString CashRegister = QStringLiteral("CAIXA 01");
constexpr int MachineNumber = 1;
constexpr int ProductsPerItem = 4;

QVariant money(qint64 cents) { return QVariant::fromValue(core::Money::fromScaled(cents, 2)); }
QVariant quantity(qint64 thousandths) { return QVariant::fromValue(core::Quantity::fromScaled(thousandths, 3)); }

// Appends the modulo-11 check digit of digits under the given weights.
QString withCheckDigit(const QString& digits, const std::vector<int>& weights)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digits.at(i).digitValue() * weights.at(static_cast<size_t>(i));
    const int rest = sum % 11;
    return digits + QString::number(rest < 2 ? 0 : 11 - rest);
}

QString cpf(int n)
{
    QString digits = QStringLiteral("%1").arg(123000000 + n * 7919, 9, 10, QLatin1Char('0'));
    digits = withCheckDigit(digits, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    digits = withCheckDigit(digits, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return QStringLiteral("%1.%2.%3-%4").arg(digits.mid(0, 3), digits.mid(3, 3), digits.mid(6, 3), digits.mid(9, 2));
}

QString cnpj(int n)
{
    QString digits = QStringLiteral("%1").arg(12345600 + n * 37, 8, 10, QLatin1Char('0')) + QStringLiteral("0001");
    digits = withCheckDigit(digits, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    digits = withCheckDigit(digits, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
}

// Price over cost, in hundredths of a percent.
qint64 marginBasisPoints(qint64 priceCents, qint64 costCents) { return (priceCents - costCents) * 10000 / costCents; }

struct Item {
    const char* name;
    const char* unit;
    qint64 costCents;
};

struct Group {
    const char* name;
    int supplier; // index into suppliers()
    int marginPercent;
    std::vector<Item> items;
};

const std::vector<Group>& groups()
{
    static const std::vector<Group> all = {
        {"MERCEARIA", 0, 30,
         {{"ARROZ BRANCO TIPO 1 5KG", "UN", 1890}, {"FEIJÃO CARIOCA 1KG", "UN", 620}, {"AÇÚCAR CRISTAL 1KG", "UN", 390},
          {"CAFÉ TORRADO E MOÍDO 500G", "UN", 1250}, {"MACARRÃO ESPAGUETE 500G", "UN", 310}, {"ÓLEO DE SOJA 900ML", "UN", 560},
          {"FARINHA DE TRIGO 1KG", "UN", 420}, {"MOLHO DE TOMATE 340G", "UN", 210}}},
        {"BEBIDAS", 1, 40,
         {{"REFRIGERANTE DE COLA 2L", "UN", 620}, {"REFRIGERANTE DE GUARANÁ 2L", "UN", 540}, {"SUCO DE UVA INTEGRAL 1L", "LT", 890},
          {"ÁGUA MINERAL SEM GÁS 500ML", "UN", 110}, {"ÁGUA MINERAL 1,5L", "FD", 1320}, {"CERVEJA PILSEN LATA 350ML", "CX", 3480},
          {"CHÁ MATE 1,5L", "UN", 450}, {"ENERGÉTICO 250ML", "UN", 590}}},
        {"LIMPEZA", 0, 35,
         {{"DETERGENTE LÍQUIDO 500ML", "UN", 190}, {"SABÃO EM PÓ 1KG", "UN", 1090}, {"ÁGUA SANITÁRIA 1L", "LT", 320},
          {"DESINFETANTE 2L", "UN", 780}, {"AMACIANTE 2L", "UN", 1150}, {"ESPONJA DUPLA FACE", "PCT", 350},
          {"LIMPADOR MULTIUSO 500ML", "UN", 420}, {"SACO DE LIXO 50L", "PCT", 690}}},
        {"HIGIENE", 0, 40,
         {{"SABONETE 90G", "UN", 190}, {"CREME DENTAL 90G", "UN", 380}, {"XAMPU 350ML", "UN", 1290},
          {"CONDICIONADOR 350ML", "UN", 1390}, {"PAPEL HIGIÊNICO 12 ROLOS", "PCT", 1690},
          {"DESODORANTE AEROSSOL 150ML", "UN", 1120}, {"ESCOVA DENTAL MACIA", "UN", 490}, {"FIO DENTAL 50M", "UN", 560}}},
        {"HORTIFRUTI", 3, 45,
         {{"BANANA PRATA", "KG", 390}, {"TOMATE", "KG", 520}, {"BATATA", "KG", 410}, {"CEBOLA", "KG", 380},
          {"LARANJA PERA", "KG", 290}, {"MAÇÃ", "KG", 690}, {"ALFACE CRESPA", "UN", 190}, {"OVOS BRANCOS", "DZ", 790}}},
        {"PADARIA", 0, 45,
         {{"PÃO FRANCÊS", "KG", 990}, {"PÃO DE FORMA 500G", "UN", 620}, {"BOLO DE FUBÁ", "UN", 1150},
          {"BISCOITO DE POLVILHO 100G", "PCT", 320}, {"TORRADA INTEGRAL 160G", "PCT", 450}, {"ROSCA DOCE", "UN", 780},
          {"PÃO DE QUEIJO CONGELADO 1KG", "PCT", 1590}, {"BISNAGUINHA 300G", "PCT", 590}}},
        {"FRIOS E LATICÍNIOS", 4, 35,
         {{"LEITE INTEGRAL 1L", "LT", 450}, {"QUEIJO MUSSARELA", "KG", 3290}, {"PRESUNTO COZIDO", "KG", 2690},
          {"IOGURTE NATURAL 170G", "UN", 260}, {"MANTEIGA COM SAL 200G", "UN", 990}, {"REQUEIJÃO CREMOSO 200G", "UN", 690},
          {"CREME DE LEITE 200G", "UN", 310}, {"LEITE CONDENSADO 395G", "UN", 520}}},
        {"AÇOUGUE", 2, 35,
         {{"CARNE MOÍDA", "KG", 2890}, {"PEITO DE FRANGO", "KG", 1590}, {"COXA DE FRANGO", "KG", 1090},
          {"LINGUIÇA TOSCANA", "KG", 1890}, {"ALCATRA", "KG", 3990}, {"COSTELA BOVINA", "KG", 2290},
          {"FILÉ DE TILÁPIA", "KG", 3590}, {"PERNIL SUÍNO", "KG", 1790}}},
        {"BAZAR", 1, 50,
         {{"PILHA ALCALINA AA", "PCT", 890}, {"LÂMPADA LED 9W", "UN", 790}, {"VELA BRANCA", "CX", 490},
          {"FÓSFORO 10 CAIXAS", "PCT", 390}, {"COPO DESCARTÁVEL 200ML", "PCT", 520}, {"GUARDANAPO DE PAPEL", "PCT", 290},
          {"PAPEL ALUMÍNIO 30CM", "UN", 590}, {"FILME PVC 28CM", "UN", 650}}},
        {"PET", 1, 40,
         {{"RAÇÃO PARA CÃES ADULTOS 1KG", "PCT", 1290}, {"RAÇÃO PARA GATOS 1KG", "PCT", 1490},
          {"AREIA HIGIÊNICA 4KG", "PCT", 990}, {"PETISCO CANINO 65G", "PCT", 590}}},
    };
    return all;
}

const QStringList& manufacturers()
{
    static const QStringList all = {
        QStringLiteral("SABOR DO CAMPO"), QStringLiteral("BOA MESA"),       QStringLiteral("VALE VERDE"),
        QStringLiteral("SOL NASCENTE"),   QStringLiteral("PUREZA"),         QStringLiteral("CASA LIMPA"),
        QStringLiteral("ESTRELA DO SUL"), QStringLiteral("TERRA FIRME"),
    };
    return all;
}

const QStringList& suppliers()
{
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
    return tr.queryValue(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toLongLong();
}

void addCompany(data::Transaction& tr, const QDateTime& now)
{
    tr.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, RZSOC, CNPJ, IE, ENDERECO, NUMERO, CEP, BAIRRO, UF, CIDADE, "
                              "TEL, EMAIL, DTCAD) values (next value for EMPRESA, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("MERCADINHO BOA VISTA LTDA"), cnpj(0),
                QStringLiteral("110.042.490.114"), QStringLiteral("RUA DAS PALMEIRAS"), QStringLiteral("120"),
                QStringLiteral("01310-100"), QStringLiteral("CENTRO"), QStringLiteral("SP"), QStringLiteral("SÃO PAULO"),
                QStringLiteral("(11)3333-4444"), QStringLiteral("contato@boavista.example"), now});
}

void addTerminal(data::Transaction& tr, const QDateTime& now, const QString& machineName)
{
    tr.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (next value for CADCAIXAS, ?)"), {CashRegister});
    tr.execute(QStringLiteral("insert into NRMAQ (NRCAD, NRMAQ, NMMAQ, DTCAD, HRCAD, USUARIO) "
                              "values (next value for NRMAQ, ?, ?, ?, ?, ?)"),
               {MachineNumber, machineName, now.date(), now.time(), Registrar});
}

void addCatalogue(data::Transaction& tr, const QDateTime& now)
{
    const std::pair<const char*, const char*> units[] = {{"UN", "UNIDADE"}, {"KG", "QUILOGRAMA"}, {"LT", "LITRO"},
                                                        {"CX", "CAIXA"},    {"PCT", "PACOTE"},    {"DZ", "DÚZIA"},
                                                        {"FD", "FARDO"}};
    for (const auto& [sigla, description] : units)
        tr.execute(QStringLiteral("insert into UNIDMED (CODIGO, DESCRICAO, SIGLA, DTCAD, HRCAD, USUARIO) "
                                  "values (next value for UNIDMED, ?, ?, ?, ?, ?)"),
                   {QString::fromUtf8(description), QString::fromLatin1(sigla), now.date(), now.time(), Registrar});

    std::vector<qint64> manufacturerKeys;
    for (const QString& name : manufacturers()) {
        tr.execute(QStringLiteral("insert into FABRICANTE (CODFABR, NMFABR, DTCAD, USUARIO) "
                                  "values (next value for FABRICANTE, ?, ?, ?)"),
                   {name, now, Registrar});
        manufacturerKeys.push_back(lastKey(tr, QStringLiteral("FABRICANTE")));
    }

    std::vector<qint64> supplierKeys;
    for (int i = 0; i < suppliers().size(); ++i) {
        const QString& name = suppliers().at(i);
        tr.execute(QStringLiteral("insert into FORNECEDOR (CODFORN, NMFANT, RZSOC, CNPJ, CIDADE, UF, TEL, CONTATO, DTCAD, "
                                  "USUARIO) values (next value for FORNECEDOR, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {name, name + QStringLiteral(" LTDA"), cnpj(i + 1), QStringLiteral("SÃO PAULO"), QStringLiteral("SP"),
                    QStringLiteral("(11)4000-%1").arg(1000 + i * 111), QStringLiteral("VENDAS"), now, Registrar});
        supplierKeys.push_back(lastKey(tr, QStringLiteral("FORNECEDOR")));
    }

    data::Statement product(tr, QStringLiteral(
        "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, CODGRUPO, NMGRUPO, CODFABR, NMFABR, CODFORN, "
        "NMFANTFORN, QTDESTATU, QTDESTMIN, MOSTRA_ESTQ_BAIXO, VLCOMPRA, PCTICMS, VLICMS, PCTISS, VLISS, PCTIPI, VLIPI, "
        "PCT_OUTROS_CUSTOS, VL_OUTROS_CUSTOS, VLTC, VLVENDA, PCTLPU, VLPU, VLVENDA2, PCTLPU2, VLPU2, VLVENDA3, PCTLPU3, "
        "VLPU3, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
        "values (next value for PRODUTO, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)"));
    int sequence = 0;
    for (size_t g = 0; g < groups().size(); ++g) {
        const Group& group = groups().at(g);
        const QString groupName = QString::fromUtf8(group.name);
        tr.execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (next value for GRUPO, ?, ?, ?)"),
                   {groupName, now, Registrar});
        const qint64 groupKey = lastKey(tr, QStringLiteral("GRUPO"));
        const qint64 supplierKey = supplierKeys.at(static_cast<size_t>(group.supplier));
        const QString supplierName = suppliers().at(group.supplier);

        for (size_t i = 0; i < group.items.size(); ++i) {
            const Item& item = group.items.at(i);
            for (int variant = 0; variant < ProductsPerItem; ++variant) {
                ++sequence;
                const int brand = static_cast<int>((g * 3 + i + static_cast<size_t>(variant) * 2) % manufacturers().size());
                const qint64 cost = item.costCents * (100 + variant * 6) / 100;
                const auto priceAt = [&](int marginPercent) { return (cost * (100 + marginPercent) + 50) / 100; };
                const qint64 price1 = priceAt(group.marginPercent);
                const qint64 price2 = priceAt(group.marginPercent - 5);
                const qint64 price3 = priceAt(group.marginPercent - 10);
                const bool byWeight = QByteArrayView(item.unit) == "KG";
                const qint64 stock = (sequence * 37 % 140) * (byWeight ? 250 : 1000);
                const QString barcode = core::ean13::complete(QStringLiteral("7898765%1").arg(sequence, 5, 10, QLatin1Char('0')));
                product.bindAll({barcode, QString::fromUtf8(item.name) + QLatin1Char(' ') + manufacturers().at(brand),
                                 QString::fromLatin1(item.unit), groupKey, groupName, manufacturerKeys.at(static_cast<size_t>(brand)),
                                 manufacturers().at(brand), supplierKey, supplierName, quantity(stock),
                                 quantity(byWeight ? 5000 : 10000), QStringLiteral("Sim"), money(cost), money(cost),
                                 money(price1), money(marginBasisPoints(price1, cost)), money(price1 - cost), money(price2),
                                 money(marginBasisPoints(price2, cost)), money(price2 - cost), money(price3),
                                 money(marginBasisPoints(price3, cost)), money(price3 - cost), now, Registrar});
                product.execute();
            }
        }
    }
}

void addCustomers(data::Transaction& tr, const QDateTime& now)
{
    const QStringList first = {QStringLiteral("ANA"),    QStringLiteral("BRUNO"),   QStringLiteral("CARLA"),
                               QStringLiteral("DANIEL"), QStringLiteral("EDUARDA"), QStringLiteral("FERNANDO"),
                               QStringLiteral("GABRIELA"), QStringLiteral("HUGO")};
    const QStringList last = {QStringLiteral("SILVA"),  QStringLiteral("SANTOS"),  QStringLiteral("OLIVEIRA"),
                              QStringLiteral("SOUZA"), QStringLiteral("PEREIRA"), QStringLiteral("LIMA")};
    int n = 0;
    for (const QString& f : first) {
        for (const QString& l : last) {
            ++n;
            const qint64 limit = (n % 3 + 1) * 50000;
            tr.execute(QStringLiteral("insert into CLIENTE (CODCLI, NMCLI, CPF, CIDADE, UF, TEL, LIMCRED, CREDUS, CREDREST, "
                                      "DTCAD, HRCAD, USUARIO, SITUACAO, SEXO) "
                                      "values (next value for CLIENTE, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {f + QStringLiteral(" ") + l, cpf(n), QStringLiteral("SÃO PAULO"), QStringLiteral("SP"),
                        QStringLiteral("(11)9%1").arg(80000000 + n * 1237), money(limit), money(0), money(limit),
                        now.date(), now.time(), Registrar, QStringLiteral("Ativo"),
                        (n % 2) ? QStringLiteral("F") : QStringLiteral("M")});
        }
    }
}

void addPaymentSettings(data::Transaction& tr, const QDateTime& now)
{
    struct Operator {
        const char* name;
        const char* type;
        qint64 feeBasisPoints;
        QVariant days;
    };
    const Operator operators[] = {
        {"CARTÃO SOL CRÉDITO", "Crédito", 349, 30},
        {"CARTÃO SOL DÉBITO", "Débito", 179, QVariant()},
        {"REDE NORTE CRÉDITO", "Crédito", 319, 30},
        {"REDE NORTE DÉBITO", "Débito", 149, QVariant()},
    };
    for (const Operator& op : operators) {
        const bool credit = QString::fromUtf8(op.type) == QStringLiteral("Crédito");
        tr.execute(QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, USUARIO, DTCAD, HRCAD, TX_ADM, NR_DIAS, "
                                  "TPCARTAO, TX_CRED, TX_DEB) values (next value for OPCARTAO, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QString::fromUtf8(op.name), Registrar, now.date(), now.time(), money(op.feeBasisPoints), op.days,
                    QString::fromUtf8(op.type), credit ? money(op.feeBasisPoints) : QVariant(),
                    credit ? QVariant() : money(op.feeBasisPoints)});
    }
    tr.execute(QStringLiteral("insert into MSGCF (NRCAD, MSG, ATIVO) values (next value for MSGCF, ?, 1)"),
               {QStringLiteral("OBRIGADO PELA PREFERÊNCIA! VOLTE SEMPRE!")});
}

} // namespace

ShopContents demoShopContents(const QString& machineName)
{
    const QString terminalName = machineName.left(20).toUpper();
    ShopContents contents;
    contents.users = {
        {QStringLiteral("adm"), QStringLiteral("Administrador"), QStringLiteral("Administrador"), QStringLiteral("adm123")},
        {QStringLiteral("caixa"), QStringLiteral("OPERADOR DE CAIXA"), QStringLiteral("Usuário"), QStringLiteral("caixa123")},
    };
    contents.fillServer = [terminalName](data::Transaction& tr) {
        const QDateTime now = QDateTime::currentDateTime();
        addCompany(tr, now);
        addTerminal(tr, now, terminalName);
        addDemoCashRegisters(tr, now);
        addCatalogue(tr, now);
        addCustomers(tr, now);
        addPaymentSettings(tr, now);
        addReminderDemo(tr, now);
    };
    contents.configureTerminal = [terminalName](platform::IniFile& configZoz) {
        // The main screen's three texts: shop name, address and this
        // terminal's cash register, one under the other.
        struct Text {
            const char* section;
            QString caption;
            int size;
            const char* style;
            int colour; // 0x00BBGGRR
            int top;
        };
        const Text texts[] = {
            {"TEXTO1", QStringLiteral("Mercadinho Boa Vista"), 26, "TFFF", 0xFFFFFF, 26},
            {"TEXTO2", QStringLiteral("Rua das Palmeiras, 120 - Centro - São Paulo/SP"), 12, "FFFF", 0xE6E6E6, 76},
            {"TEXTO3", CashRegister, 15, "TFFF", 0x00C4FF, 108},
        };
        for (const Text& t : texts) {
            const QString section = QString::fromLatin1(t.section);
            configZoz.writeString(section, QStringLiteral("CAPTION"), t.caption);
            configZoz.writeInt(section, QStringLiteral("FONT.SIZE"), t.size);
            configZoz.writeString(section, QStringLiteral("FONT.STYLE"), QString::fromLatin1(t.style));
            configZoz.writeInt(section, QStringLiteral("FONT.COLOR"), t.colour);
            configZoz.writeInt(section, QStringLiteral("LEFT"), 32);
            configZoz.writeInt(section, QStringLiteral("TOP"), t.top);
        }
        configZoz.writeInt(QStringLiteral("MAQUINA"), QStringLiteral("NRMAQUINA"), MachineNumber);
        configZoz.writeString(QStringLiteral("MAQUINA"), QStringLiteral("NMMAQUINA"), terminalName);
    };
    return contents;
}

} // namespace admin
