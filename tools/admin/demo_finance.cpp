/*
 * Fills the demo shop's financial tables inside the caller's transaction. addDemoFinance runs
 * three steps in turn: 48 customers built from every pair of first and last names, four card
 * operators, and one bank account whose stored balance is the sum of the entries inserted with it.
 * Amounts are written as integer cents and turned into Money by cents(). The registration date and
 * user come from the caller.
 */
#include "demo_finance.h"

#include "core/cpf.h"
#include "core/money.h"
#include "data/transaction.h"

#include <QStringList>

namespace admin {

namespace {

// Reads value as hundredths, so cents(349) is 3.49.
core::Money cents(qint64 value) { return core::Money::fromScaled(value, 2); }

void addCustomers(data::Transaction& tr, const QDateTime& now, const QString& registrar)
{
    const QStringList first = {QStringLiteral("ANA"),      QStringLiteral("BRUNO"),   QStringLiteral("CARLA"),
                               QStringLiteral("DANIEL"),   QStringLiteral("EDUARDA"), QStringLiteral("FERNANDO"),
                               QStringLiteral("GABRIELA"), QStringLiteral("HUGO")};
    const QStringList last = {QStringLiteral("SILVA"), QStringLiteral("SANTOS"),  QStringLiteral("OLIVEIRA"),
                              QStringLiteral("SOUZA"), QStringLiteral("PEREIRA"), QStringLiteral("LIMA")};
    // n runs from 1 to 48 (8 first names times 6 last names) and drives every derived field, so
    // each customer differs.
    int n = 0;
    for (const QString& f : first) {
        for (const QString& l : last) {
            // The CPF base is 123000000 + 7919n, padded to nine digits and handed to
            // core::cpf::complete. For n = 1 this is 123007919; n = 5, 10 and so on store null.
            ++n;
            // Every fifth customer gave no CPF; every third has bought on credit.
            const QVariant cpf = n % 5 == 0 ? QVariant()
                                            : QVariant(core::cpf::complete(QStringLiteral("%1").arg(
                                                  123000000 + n * 7919, 9, 10, QLatin1Char('0'))));
            // Limits cycle 1000.00, 1500.00 and 500.00 for n % 3 = 1, 2 and 0. For example, n = 3
            // gets 500.00 with 37.50 used, leaving 462.50 as CREDREST.
            const core::Money limit = cents((n % 3 + 1) * 50000);
            const core::Money used = n % 3 == 0 ? cents(n * 1250) : core::Money();
            const core::Money purchases = cents(n * 8735);
            // Barcodes are 2000000000 + 97n and registration dates go back n days, so n = 1 gives
            // 2000000097, registered yesterday. Odd n are F and even n are M.
            tr.execute(
                QStringLiteral("insert into CLIENTE (CODCLI, NMCLI, CPF, CODBARRAS, ENDERECO, NUMERO, BAIRRO, CEP, "
                               "CIDADE, UF, TEL, CEL, LIMCRED, CREDUS, CREDREST, VL_PG_EM_COMPRAS, DTCAD, HRCAD, "
                               "USUARIO, SITUACAO, SEXO) values (next value for CLIENTE, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {f + QStringLiteral(" ") + l,
                 cpf,
                 QStringLiteral("%1").arg(2000000000 + n * 97),
                 QStringLiteral("RUA DAS FLORES"),
                 QString::number(10 + n * 3),
                 QStringLiteral("CENTRO"),
                 QStringLiteral("01310-100"),
                 QStringLiteral("SÃO PAULO"),
                 QStringLiteral("SP"),
                 QStringLiteral("113%1").arg(3000000 + n * 1237),
                 QStringLiteral("119%1").arg(80000000 + n * 1237),
                 QVariant::fromValue(limit),
                 QVariant::fromValue(used),
                 QVariant::fromValue(limit - used),
                 QVariant::fromValue(purchases),
                 now.date().addDays(-n),
                 now.time(),
                 registrar,
                 QStringLiteral("Ativo"),
                 (n % 2) ? QStringLiteral("F") : QStringLiteral("M")});
        }
    }
}

void addCardOperators(data::Transaction& tr, const QDateTime& now, const QString& registrar)
{
    struct Operator {
        const char* name;
        const char* type;
        qint64 feeCents;
        // Holds 30 for credit operators and a null QVariant for debit ones, which is written as
        // NR_DIAS null.
        QVariant days;
    };
    const Operator operators[] = {
        {"CARTÃO SOL CRÉDITO", "Crédito", 349, 30},
        {"CARTÃO SOL DÉBITO", "Débito", 179, QVariant()},
        {"REDE NORTE CRÉDITO", "Crédito", 319, 30},
        {"REDE NORTE DÉBITO", "Débito", 149, QVariant()},
    };
    for (const Operator& op : operators) {
        // The type string acts as the switch. Credit operators put the fee in TX_CRED and leave
        // TX_DEB null, debit operators do the reverse, and TX_ADM holds the fee in both cases.
        const bool credit = QString::fromUtf8(op.type) == QStringLiteral("Crédito");
        const QVariant fee = QVariant::fromValue(cents(op.feeCents));
        tr.execute(
            QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, USUARIO, DTCAD, HRCAD, TX_ADM, NR_DIAS, "
                           "TPCARTAO, TX_CRED, TX_DEB) values (next value for OPCARTAO, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromUtf8(op.name), registrar, now.date(), now.time(), fee, op.days, QString::fromUtf8(op.type),
             credit ? fee : QVariant(), credit ? QVariant() : fee});
    }
}

void addBankAccount(data::Transaction& tr, const QDateTime& now, const QString& registrar)
{
    const QString bank = QStringLiteral("BANCO DO COMÉRCIO");
    const QString branch = QStringLiteral("0421");
    const QString number = QStringLiteral("38211-7");
    struct Entry {
        int daysAgo;
        const char* type;
        qint64 valueCents;
        const char* documentType;
        const char* documentNumber;
        const char* description;
    };
    const Entry entries[] = {
        {20, "Entrada", 500000, "Saldo Inicial", "", "SALDO INICIAL DA CONTA"},
        {15, "Saída", 31245, "Boleto Bancário", "88213", "CONTA DE ENERGIA"},
        {12, "Saída", 128000, "Duplicata", "4471/1", "PAGAMENTO ATACADO SUL"},
        {8, "Entrada", 215000, "Nº da Venda", "", "DEPÓSITO DAS VENDAS DA SEMANA"},
        {5, "Entrada", 84030, "Cartão de Débito", "", "REPASSE CARTÃO SOL DÉBITO"},
        {2, "Saída", 9890, "Boleto Bancário", "90122", "CONTA DE ÁGUA"},
    };
    // The balance is summed before any row is written because the CB row carries SALDO at insert:
    // 5000.00 + 2150.00 + 840.30 - 312.45 - 1280.00 - 98.90 = 6298.95.
    core::Money balance;
    for (const Entry& e : entries) {
        const core::Money value = cents(e.valueCents);
        balance += QLatin1String(e.type) == QLatin1String("Entrada") ? value : -value;
    }
    // The account number is drawn from the CB generator once, so the account row and every entry
    // share it.
    const qint64 account = tr.queryValue(QStringLiteral("select next value for CB from RDB$DATABASE")).toLongLong();
    tr.execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, DESCRICAO, SALDO) "
                              "values (?, ?, ?, ?, ?, ?)"),
               {account, bank, number, branch, QStringLiteral("CONTA MOVIMENTO"), QVariant::fromValue(balance)});
    for (const Entry& e : entries) {
        const QString documentNumber = QString::fromUtf8(e.documentNumber);
        // Empty document numbers become null. Entry times are 9 + daysAgo % 8 hours and 15
        // minutes, so an entry from 20 days ago gets 13:15.
        tr.execute(QStringLiteral("insert into LANCCB (ID_LANC, TP_LANC, VL_LANC, DESCR_LANC, TP_DOC, NR_DOC, DTCAD, "
                                  "HRCAD, USUARIO, NRAFCAIXA, ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA) values "
                                  "(next value for LANCCB, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                   {QString::fromUtf8(e.type), QVariant::fromValue(cents(e.valueCents)),
                    QString::fromUtf8(e.description), QString::fromUtf8(e.documentType),
                    documentNumber.isEmpty() ? QVariant() : QVariant(documentNumber), now.date().addDays(-e.daysAgo),
                    QTime(9 + e.daysAgo % 8, 15), registrar, account, bank, number, branch});
    }
}

} // namespace

// None of the three steps reads what another writes.
void addDemoFinance(data::Transaction& tr, const QDateTime& now, const QString& registrar)
{
    addCustomers(tr, now, registrar);
    addCardOperators(tr, now, registrar);
    addBankAccount(tr, now, registrar);
}

} // namespace admin
