// The shop's own registry, the reminder lists and the receipt message, run
// against a real server database.
#include "data/connection.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/values.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "shop/company_registry.h"
#include "shop/receipt_message.h"
#include "shop/reminders.h"
#include "support/scratch_database.h"
#include "users/user_groups.h"

#include <QTest>

namespace {

// A fixed date stands in for the current day in every due-date and registration check, so the
// results never depend on when the tests run.
const QDate Today(2026, 3, 10);

} // namespace

// All slots share one scratch server database created in initTestCase, and init empties the tables
// they touch before each slot so no test sees another's rows.
class TstShopOperations : public QObject {
    Q_OBJECT

private:
    // Must outlive m_dm, which is connected to the database this object provides; cleanupTestCase
    // releases them in that order.
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;

    // Dereferences m_dm, so it is only usable between initTestCase and cleanupTestCase.
    data::Connection& db() const { return m_dm->connection(); }

    // The owner, of the group "Administrador".
    static const platform::Session& owner()
    {
        // One function-local session is reused by every call, and the setters run again on each
        // call, so callers always get login "adm" in the administrator group.
        static platform::Session session;
        session.setLogin(QStringLiteral("adm"));
        session.setUserGroup(users::Administrator);
        return session;
    }

    // The punctuated CNPJ and the mixed-case site and email let companyIsRegisteredOnceThenChanged
    // check normalisation. The four-byte picture includes non-printable bytes to check a binary
    // round trip.
    shop::CompanyRecord sampleCompany() const
    {
        shop::CompanyRecord r;
        r.tradeName = QStringLiteral("MERCADO CENTRAL");
        r.legalName = QStringLiteral("MERCADO CENTRAL LTDA");
        r.cnpj = QStringLiteral("11.222.333/0001-81");
        r.site = QStringLiteral("WWW.Mercado.example");
        r.email = QStringLiteral("Contato@Mercado.example");
        r.picture = QByteArray("BM\x01\x02", 4);
        return r;
    }

    // A table name of "CAP" picks the payable insert and any other name picks the CAR insert. Only
    // code, balance (passed as text), state and due date vary, and the other columns are fixed.
    // For example, ("CAR", 3, "ABERTA", Today - 40, "5.50") adds an open receivable that is 40
    // days overdue.
    void addAccount(const char* table, int code, const QString& state, const QDate& due, const char* balance)
    {
        const bool payable = QByteArrayView(table) == "CAP";
        const QString sql =
            payable ? QStringLiteral(
                          "insert into CAP (CODCAP, VLCAP, VLCOBRADO, SLDDEV, DESCRCAP, SITCAP, DTVENC, DTCAD, HRCAD, "
                          "USUARIO, NRAFCAIXA) values (?, 10, 10, ?, 'X', ?, ?, '2024-01-01', '08:00', 'adm', 0)")
                    : QStringLiteral(
                          "insert into CAR (CODCAR, VLCAR, VLCOBRADO, SLDDEV, DESCRCAR, SITCAR, DTVENC, DTCAD, HRCAD, "
                          "USUARIO, NRAFCAIXA) values (?, 10, 10, ?, 'X', ?, ?, '2024-01-01', '08:00', 'adm', 0)");
        db().execute(sql, {code, QString::fromLatin1(balance), state, due});
    }

    // Minimum and monitored are QVariants so a caller can pass a null string variant and leave
    // those columns NULL, and stock is passed as text.
    void addProduct(int code, const char* stock, const QVariant& minimum, const QVariant& monitored)
    {
        db().execute(
            QStringLiteral(
                "insert into PRODUTO (CODPROD, NMPROD, UNIDMED, QTDESTATU, QTDESTMIN, MOSTRA_ESTQ_BAIXO, VLCOMPRA, "
                "VLTC, VLVENDA, PCTLPU, VLPU, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, "
                "SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) values (?, ?, 'UN', ?, ?, ?, 1, 1, 2, 100, 1, "
                "'2024-01-01', 'adm', 0, 0, 0, 0, 0, 0, 0)"),
            {code, QStringLiteral("PRODUTO %1").arg(code), QString::fromLatin1(stock), minimum, monitored});
    }

    // Loads the reminder query into a dataset for the table and collects the key column row by row
    // in the order the query returns. Comparing the resulting list therefore checks ordering as
    // well as membership.
    QList<int> codes(const shop::reminders::Query& query, const QString& table, const QString& key)
    {
        auto dataset = m_dm->dataset(table);
        dataset->setQuery(query.sql, query.params);
        QList<int> found;
        for (int row = 0; row < dataset->recordCount(); ++row)
            found << dataset->valueAt(row, key).toInt();
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The scratch database must exist before the module connects with its parameters.
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
    }

    void init()
    {
        // Every count of EMPRESA rows below relies on these tables starting empty.
        for (const char* table : {"EMPRESA", "CAP", "CAR", "PRODUTO", "MSGCF", "CADCAIXAS", "CB"})
            db().execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }

    void cleanupTestCase()
    {
        // The module is reset first so its connection is closed before the scratch database goes
        // away.
        m_dm.reset();
        m_scratch.reset();
    }

    // The test runs the full cycle. read returns nothing while EMPRESA is empty, the first save
    // reports Registered, and a second save of the stored record reports Changed without adding a
    // row. The registration time stays at the first save's time even though the second save passes
    // a time three days later. A cleared CNPJ and a cleared picture are stored as NULL rather than
    // as empty values.
    void companyIsRegisteredOnceThenChanged()
    {
        shop::CompanyRegistry registry(db(), owner());
        QVERIFY(!registry.read());
        shop::CompanyRecord record = sampleCompany();
        const QDateTime first(Today, QTime(9, 30));
        QCOMPARE(registry.save(record, first), shop::CompanySave::Registered);

        std::optional<shop::CompanyRecord> stored = registry.read();
        QVERIFY(stored);
        QCOMPARE(stored->cnpj, QStringLiteral("11222333000181"));
        QCOMPARE(db().queryValue(QStringLiteral("select CNPJ from EMPRESA")).toString(),
                 QStringLiteral("11222333000181"));
        QCOMPARE(stored->site, QStringLiteral("www.mercado.example"));
        QCOMPARE(stored->email, QStringLiteral("contato@mercado.example"));
        QCOMPARE(stored->registered, first);
        QCOMPARE(stored->picture, QByteArray("BM\x01\x02", 4));

        stored->tradeName = QStringLiteral("MERCADO CENTRAL II");
        stored->cnpj.clear();
        stored->picture.clear();
        QCOMPARE(registry.save(*stored, first.addDays(3)), shop::CompanySave::Changed);
        QCOMPARE(db().queryValue(QStringLiteral("select count(*) from EMPRESA")).toInt(), 1);
        const std::optional<shop::CompanyRecord> changed = registry.read();
        QCOMPARE(changed->tradeName, QStringLiteral("MERCADO CENTRAL II"));
        QCOMPARE(changed->registered, first);
        QVERIFY(db().queryValue(QStringLiteral("select CNPJ from EMPRESA")).isNull());
        QVERIFY(db().queryValue(QStringLiteral("select IMAGEM from EMPRESA")).isNull());
    }

    // Each row must make save throw an OperationError whose caption and text match. Validation
    // refusals use the "Atenção" caption, and a user outside the owner group gets a different
    // caption.
    void companyRefusals_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("tradeName");
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        const QString owner = users::Administrator;
        QTest::newRow("no trade name") << owner << "  "
                                       << "11222333000181"
                                       << "Atenção"
                                       << "Informe o nome fantasia!";
        // Only the last digit differs from the sample's valid CNPJ.
        QTest::newRow("a check digit wrong") << owner << "LOJA"
                                             << "11222333000182"
                                             << "Atenção"
                                             << "CNPJ inválido!";
        // One digit before the check digits changes while the check digits stay the same, so they
        // no longer fit.
        QTest::newRow("a base digit changed") << owner << "LOJA"
                                              << "11.222.333/0002-81"
                                              << "Atenção"
                                              << "CNPJ inválido!";
        // Only twelve digits remain once the punctuation is dropped.
        QTest::newRow("fewer than fourteen digits") << owner << "LOJA"
                                                    << "11.222.333/0001"
                                                    << "Atenção"
                                                    << "CNPJ inválido!";
        // An otherwise valid record is refused for the User group with the platform's
        // access-denied text.
        QTest::newRow("a cashier") << users::User << "LOJA"
                                   << "11222333000181"
                                   << "Balcora" << platform::accessDeniedText();
    }
    // Each row builds its own session with login "caixa" and the row's group. Reaching QFAIL means
    // save returned normally. The final count shows that a refused save leaves EMPRESA empty.
    void companyRefusals()
    {
        QFETCH(QString, group);
        QFETCH(QString, tradeName);
        QFETCH(QString, cnpj);
        platform::Session user;
        user.setLogin(QStringLiteral("caixa"));
        user.setUserGroup(group);
        shop::CompanyRegistry registry(db(), user);
        shop::CompanyRecord record = sampleCompany();
        record.tradeName = tradeName;
        record.cnpj = cnpj;
        try {
            registry.save(record, QDateTime(Today, QTime(8, 0)));
            QFAIL("saved");
        } catch (const platform::OperationError& e) {
            QTEST(e.caption(), "caption");
            QTEST(e.text(), "message");
        }
        QCOMPARE(db().queryValue(QStringLiteral("select count(*) from EMPRESA")).toInt(), 0);
    }

    // The PIX receiver is saved as the code shows it, or refused whole.
    void pixReceiver_data()
    {
        QTest::addColumn<QString>("keyType");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("city");
        QTest::addColumn<int>("account");
        // Five PIX columns joined by '|' with '-' for NULL, so one string covers both stored
        // values and absent ones.
        QTest::addColumn<QString>("outcome"); // the stored PIX columns, or the refusal
        // The key is reduced to "+55" plus its digits. Accents are removed from name and city, the
        // name ends up as "Mercado Central Sao Joao", and the city is cut to its first 15
        // characters.
        QTest::newRow("phone, accents") << "Celular"
                                        << "(11) 98765-4321"
                                        << "Mercado Central São João Ltda"
                                        << "São José dos Campos" << 1
                                        << "Celular|+5511987654321|Mercado Central Sao Joao|Sao Jose dos Ca|1";
        // A blank key leaves all five PIX columns NULL, even though a type, name, city and account
        // were given.
        QTest::newRow("no key: no PIX") << "CPF"
                                        << " "
                                        << "Mercado"
                                        << "Recife" << 1 << "-|-|-|-|-";
        QTest::newRow("key not valid") << "CPF"
                                       << "111.444.777-36"
                                       << "Mercado"
                                       << "Recife" << 1 << "CPF inválido para a chave PIX.";
        QTest::newRow("no type") << ""
                                 << "11144477735"
                                 << "Mercado"
                                 << "Recife" << 1 << "Informe o tipo da chave PIX.";
        QTest::newRow("no city") << "CPF"
                                 << "11144477735"
                                 << "Mercado"
                                 << "  " << 1 << "Informe o nome e a cidade do recebedor do PIX.";
        // Only account 1 exists in CB, so account 9 is refused.
        QTest::newRow("account gone") << "CPF"
                                      << "11144477735"
                                      << "Mercado"
                                      << "Recife" << 9 << "Informe a conta bancária que recebe o PIX.";
    }
    // One bank account with id 1 is inserted first so the rows naming account 1 can pass. A thrown
    // error must match the outcome and leave EMPRESA empty. Otherwise the stored columns are read
    // back with coalesce so a NULL shows as '-'. If a refusal row saves instead, the concatenated
    // comparison fails.
    void pixReceiver()
    {
        QFETCH(QString, keyType);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, city);
        QFETCH(int, account);
        QFETCH(QString, outcome);
        db().execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) "
                                    "values (1, 'BANCO', '1234-5', '0001', 0)"));
        shop::CompanyRegistry registry(db(), owner());
        QCOMPARE(registry.bankAccounts().size(), std::size_t(1));
        // The caption joins the bank name, the agency and the account number.
        QCOMPARE(registry.bankAccounts()[0].caption, QStringLiteral("BANCO - Ag. 0001 - C/C 1234-5"));
        shop::CompanyRecord record = sampleCompany();
        record.pixKeyType = keyType;
        record.pixKey = key;
        record.pixName = name;
        record.pixCity = city;
        record.pixAccount = account;
        try {
            registry.save(record, QDateTime(Today, QTime(8, 0)));
        } catch (const platform::OperationError& e) {
            QCOMPARE(e.text(), outcome);
            QCOMPARE(db().queryValue(QStringLiteral("select count(*) from EMPRESA")).toInt(), 0);
            return;
        }
        data::Statement st(db().readTransaction(),
                           QStringLiteral("select coalesce(PIX_TPCHAVE, '-') || '|' || "
                                          "coalesce(PIX_CHAVE, '-') || '|' || coalesce(PIX_NOME, '-') "
                                          "|| '|' || coalesce(PIX_CIDADE, '-') || '|' || "
                                          "coalesce(PIX_ID_CONTA, '-') from EMPRESA"));
        st.execute();
        QVERIFY(st.next());
        QCOMPARE(st.value(0).toString(), outcome);
        // Only the phone row and the blank-key row reach this point, so read gives either the
        // normalised phone key or an empty key.
        QCOMPARE(registry.read()->pixKey,
                 outcome == QLatin1String("-|-|-|-|-") ? QString() : QStringLiteral("+5511987654321"));
    }

    // The registry is built before the insert, so a true result here shows the check reads the
    // table on each call.
    void cashRegistersAreLookedFor()
    {
        shop::CompanyRegistry registry(db(), owner());
        QVERIFY(!registry.cashRegistersExist());
        db().execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, 'CAIXA 01')"));
        QVERIFY(registry.cashRegistersExist());
    }

    // Each table gets accounts due today, due tomorrow and due 40 days ago, all open, plus a
    // settled one and a cancelled one. Only open accounts due on or before Today are listed, codes
    // 1 then 3. Their total is 10.00 + 5.50 = 15.50, that is fromScaled(1550, 2). A day 100 days
    // earlier has no due accounts, giving a zero Money.
    void dueAccountsAreOpenOnesUpToToday()
    {
        for (const char* table : {"CAP", "CAR"}) {
            addAccount(table, 1, QStringLiteral("ABERTA"), Today, "10.00");
            addAccount(table, 2, QStringLiteral("ABERTA"), Today.addDays(1), "20.00");
            addAccount(table, 3, QStringLiteral("ABERTA"), Today.addDays(-40), "5.50");
            addAccount(table, 4, QStringLiteral("QUITADA"), Today.addDays(-2), "0.00");
            addAccount(table, 5, QStringLiteral("CANCELADA"), Today.addDays(-2), "30.00");
        }
        QCOMPARE(codes(shop::reminders::duePayables(Today), QStringLiteral("CAP"), QStringLiteral("CODCAP")),
                 (QList<int>{1, 3}));
        QCOMPARE(codes(shop::reminders::dueReceivables(Today), QStringLiteral("CAR"), QStringLiteral("CODCAR")),
                 (QList<int>{1, 3}));
        // The totals are those of the listed accounts: a cancelled one's balance is left out.
        QCOMPARE(shop::reminders::duePayablesTotal(db(), Today), core::Money::fromScaled(1550, 2));
        QCOMPARE(shop::reminders::dueReceivablesTotal(db(), Today), core::Money::fromScaled(1550, 2));
        QCOMPARE(shop::reminders::duePayablesTotal(db(), Today.addDays(-100)), core::Money());
    }

    void lowStockListsMonitoredProductsAtOrBelowTheirMinimum()
    {
        const QString yes = QStringLiteral("Sim");
        const QString no = QStringLiteral("Não");
        // A null string variant, so the monitored column is stored as NULL.
        const QVariant none(QMetaType(QMetaType::QString));
        addProduct(1, "5", QStringLiteral("5"), yes);                     // at the minimum
        addProduct(2, "-1", QStringLiteral("5"), yes);                    // below it
        addProduct(3, "6", QStringLiteral("5"), yes);                     // above it
        addProduct(4, "0", QStringLiteral("5"), no);                      // not monitored
        addProduct(5, "0", QVariant(QMetaType(QMetaType::QString)), yes); // no minimum
        addProduct(6, "0", QStringLiteral("5"), none);
        // Products 5 (no minimum) and 6 (no monitored value) are left out. The expected order puts
        // product 2 (stock -1) before product 1 (stock 5).
        QCOMPARE(codes(shop::reminders::lowStockProducts(), QStringLiteral("PRODUTO"), QStringLiteral("CODPROD")),
                 (QList<int>{2, 1}));

        // Turning product 1 off and product 4 on changes the list to 2 then 4. The column is
        // written as the same "Sim"/"Não" text, as the read-back below checks.
        shop::reminders::setStockMonitored(db(), 1, false);
        shop::reminders::setStockMonitored(db(), 4, true);
        QCOMPARE(codes(shop::reminders::lowStockProducts(), QStringLiteral("PRODUTO"), QStringLiteral("CODPROD")),
                 (QList<int>{2, 4}));
        QCOMPARE(db().queryValue(QStringLiteral("select MOSTRA_ESTQ_BAIXO from PRODUTO where CODPROD = 1")).toString(),
                 no);
    }

    // Before any save, read returns a null QString. Two saves leave a single MSGCF row holding the
    // latest text. The 256- and 255-character saves place the length limit at exactly 255.
    void receiptMessageIsKeptInOneRow()
    {
        shop::ReceiptMessage message(db());
        QCOMPARE(message.read(), QString());
        message.save(QStringLiteral("OBRIGADO!\nVOLTE SEMPRE"));
        message.save(QStringLiteral("ATÉ LOGO"));
        QCOMPARE(message.read(), QStringLiteral("ATÉ LOGO"));
        QCOMPARE(db().queryValue(QStringLiteral("select count(*) from MSGCF")).toInt(), 1);

        QVERIFY_THROWS_EXCEPTION(platform::OperationError, message.save(QString(256, QLatin1Char('x'))));
        message.save(QString(255, QLatin1Char('x')));
        QCOMPARE(message.read().size(), 255);
    }
};

QTEST_MAIN(TstShopOperations)
#include "tst_shop_operations.moc"
