// The demo shop's customers, card operators and bank account hold together:
// valid CPFs where there is one, the remaining credit of each customer, both
// card types, and an account balance that is the sum of its entries.
#include "core/cpf.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/values.h"
#include "demo_finance.h"
#include "support/scratch_database.h"

#include <QTest>

class TstDemoFinance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holdsTogether()
    {
        // Each run starts from a fresh scratch file with the server schema, opened through a
        // server-role connection.
        ScratchDatabase file(ScratchDatabase::Schema::Server);
        data::Connection c(data::Role::Server);
        c.open(file.params());
        // The demo finance data goes in inside a single write transaction, stamped with the
        // current time and the login "adm".
        c.write([](data::Transaction& tr) {
            admin::addDemoFinance(tr, QDateTime::currentDateTime(), QStringLiteral("adm"));
        });

        // The columns are read by position: 0 is CPF, 1 is LIMCRED, 2 is CREDUS and 3 is CREDREST.
        data::Statement customers(c.readTransaction(),
                                  QStringLiteral("select CPF, LIMCRED, CREDUS, CREDREST from CLIENTE"));
        customers.execute();
        int withCpf = 0, withoutCpf = 0, inDebt = 0;
        while (customers.next()) {
            // A null CPF counts as a customer without one; any CPF that is present must validate,
            // and a failure prints that CPF.
            if (customers.isNull(0)) {
                ++withoutCpf;
            } else {
                ++withCpf;
                QVERIFY2(core::cpf::isValid(customers.value(0).toString()), qPrintable(customers.value(0).toString()));
            }
            const core::Money used = data::moneyOf(customers.value(2));
            inDebt += used > core::Money() ? 1 : 0;
            // The remaining credit must equal the limit minus the used credit; for example, a
            // limit of 500,00 with 120,00 used leaves 380,00.
            QCOMPARE(data::moneyOf(customers.value(3)), data::moneyOf(customers.value(1)) - used);
        }
        // The demo must contain at least one customer with a CPF, one without, and one with used
        // credit above zero.
        QVERIFY(withCpf > 0 && withoutCpf > 0 && inDebt > 0);

        // Both card types must occur, and no operator may lack a type.
        QCOMPARE(c.queryValue(QStringLiteral("select count(distinct TPCARTAO) from OPCARTAO where TPCARTAO in "
                                             "('Crédito', 'Débito')"))
                     .toInt(),
                 2);
        QCOMPARE(c.queryValue(QStringLiteral("select count(*) from OPCARTAO where TPCARTAO is null")).toInt(), 0);
        QVERIFY(c.queryValue(QStringLiteral("select count(*) from LANCCB")).toInt() > 0);
        // Entries of type 'Entrada' add to the balance and every other type subtracts. For
        // example, entries of 200 in and 50 out require SALDO 150.
        QCOMPARE(data::moneyOf(c.queryValue(QStringLiteral("select SALDO from CB"))),
                 data::moneyOf(c.queryValue(QStringLiteral("select sum(iif(TP_LANC = 'Entrada', VL_LANC, -VL_LANC)) "
                                                           "from LANCCB"))));
    }
};

QTEST_MAIN(TstDemoFinance)
#include "tst_demo_finance.moc"
