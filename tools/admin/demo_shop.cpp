#include "demo_shop.h"

#include "demo_cash.h"
#include "demo_catalogue.h"
#include "demo_checkout.h"
#include "demo_reminders.h"

#include "core/money.h"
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

QVariant money(qint64 cents) { return QVariant::fromValue(core::Money::fromScaled(cents, 2)); }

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
        addDemoCatalogue(tr, now, Registrar);
        addDemoWeighedProducts(tr, now, Registrar);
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
        writeDemoScaleLayout(configZoz);
    };
    return contents;
}

} // namespace admin
