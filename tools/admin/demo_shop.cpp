/*
 * Describes the whole demo shop as a ShopContents value for the caller to apply. demoShopContents
 * lists the two users and three steps. fillServer inserts the company, terminal, cash registers,
 * catalogue, weighed products, finance, receipt message and reminders in one transaction with one
 * timestamp. configureTerminal writes the main screen texts, the machine identity and the scale
 * layout, and afterCreation records the demo sales. The terminal name reaches both the NRMAQ row
 * and the MAQUINA section, so the two agree.
 */
#include "demo_shop.h"

#include "demo_cash.h"
#include "demo_catalogue.h"
#include "demo_checkout.h"
#include "demo_finance.h"
#include "demo_reminders.h"
#include "demo_sales.h"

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

// Appends the modulo-11 check digit of digits under the given weights.
QString withCheckDigit(const QString& digits, const std::vector<int>& weights)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digits.at(i).digitValue() * weights.at(static_cast<size_t>(i));
    const int rest = sum % 11;
    // Remainders 0 and 1 give the digit 0, and any other remainder gives 11 minus it. weights must
    // be at least as long as digits, or at() throws std::out_of_range.
    return digits + QString::number(rest < 2 ? 0 : 11 - rest);
}

QString cnpj(int n)
{
    // Tracing cnpj(0): the base is 123456000001. The first pass sums to 125, remainder 4, digit 7.
    // The second sums to 121, remainder 0, digit 0. The result is 12.345.600/0001-70.
    QString digits = QStringLiteral("%1").arg(12345600 + n * 37, 8, 10, QLatin1Char('0')) + QStringLiteral("0001");
    digits = withCheckDigit(digits, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    digits = withCheckDigit(digits, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
}

void addCompany(data::Transaction& tr, const QDateTime& now)
{
    // The CNPJ is stored formatted here; addReminderDemo later rewrites it as digits.
    tr.execute(QStringLiteral(
                   "insert into EMPRESA (CODEMP, NMFANT, RZSOC, CNPJ, IE, ENDERECO, NUMERO, CEP, BAIRRO, UF, CIDADE, "
                   "TEL, EMAIL, DTCAD) values (next value for EMPRESA, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("MERCADINHO BOA VISTA"), QStringLiteral("MERCADINHO BOA VISTA LTDA"), cnpj(0),
                QStringLiteral("110.042.490.114"), QStringLiteral("RUA DAS PALMEIRAS"), QStringLiteral("120"),
                QStringLiteral("01310-100"), QStringLiteral("CENTRO"), QStringLiteral("SP"),
                QStringLiteral("SÃO PAULO"), QStringLiteral("(11)3333-4444"),
                QStringLiteral("contato@boavista.example"), now});
}

void addTerminal(data::Transaction& tr, const QDateTime& now, const QString& machineName)
{
    tr.execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (next value for CADCAIXAS, ?)"),
               {CashRegister});
    // Machine number and name must match what configureTerminal writes to the MAQUINA section.
    tr.execute(QStringLiteral("insert into NRMAQ (NRCAD, NRMAQ, NMMAQ, DTCAD, HRCAD, USUARIO) "
                              "values (next value for NRMAQ, ?, ?, ?, ?, ?)"),
               {MachineNumber, machineName, now.date(), now.time(), Registrar});
}

void addReceiptMessage(data::Transaction& tr)
{
    tr.execute(QStringLiteral("insert into MSGCF (NRCAD, MSG, ATIVO) values (next value for MSGCF, ?, 1)"),
               {QStringLiteral("OBRIGADO PELA PREFERÊNCIA! VOLTE SEMPRE!")});
}

} // namespace

ShopContents demoShopContents(const QString& machineName)
{
    // Cut to 20 characters and upper-cased, so "pdv-loja" becomes "PDV-LOJA".
    const QString terminalName = machineName.left(20).toUpper();
    ShopContents contents;
    // caixa is the login addDemoSales uses for its shift, and adm matches Registrar.
    contents.users = {
        {QStringLiteral("adm"), QStringLiteral("Administrador"), QStringLiteral("Administrador"),
         QStringLiteral("adm123")},
        {QStringLiteral("caixa"), QStringLiteral("OPERADOR DE CAIXA"), QStringLiteral("Usuário"),
         QStringLiteral("caixa123")},
    };
    contents.fillServer = [terminalName](data::Transaction& tr) {
        const QDateTime now = QDateTime::currentDateTime();
        addCompany(tr, now);
        addTerminal(tr, now, terminalName);
        addDemoCashRegisters(tr, now);
        // Order matters: addReminderDemo reads the first customer and company and changes the
        // stock of catalogue products, so it runs last.
        addDemoCatalogue(tr, now, Registrar);
        addDemoWeighedProducts(tr, now, Registrar);
        addDemoFinance(tr, now, Registrar);
        addReceiptMessage(tr);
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
        // All three texts share LEFT 32 and stack at TOP 26, 76 and 108. The third shows the same
        // cash register name that addTerminal inserts.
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
    // Runs on the finished root rather than inside fillServer's transaction, since addDemoSales
    // opens its own connections.
    contents.afterCreation = addDemoSales;
    return contents;
}

} // namespace admin
