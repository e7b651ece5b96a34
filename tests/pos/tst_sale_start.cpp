// What must hold before a sale starts, checked in order over a real server
// database and without any screen.
#include "cash/cash_register_status.h"
#include "data/connection.h"
#include "platform/access_rights.h"
#include "platform/session.h"
#include "platform/testing/scripted_rights.h"
#include "pos/sale_start.h"
#include "support/scratch_database.h"

#include <QTest>

using pos::SaleStart;

// Lets the SaleStart enum travel through the "expected" data column and QFETCH.
Q_DECLARE_METATYPE(pos::SaleStart)

class TstSaleStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row opens one more gate than the row before it, so the expected result is the first
    // check that fails; the first row passes them all.
    void checksInOrder_data()
    {
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<bool>("company");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("cardType");
        QTest::addColumn<bool>("rightGranted");
        QTest::addColumn<SaleStart>("expected");
        const QString debit = QStringLiteral("Débito");
        QTest::newRow("allowed") << true << true << "1" << debit << true << SaleStart::Allowed;
        // Everything else is missing too, yet ShiftClosed is the answer, so the shift check must
        // run before any other.
        QTest::newRow("shift closed comes first") << false << false << ""
                                                  << "" << false << SaleStart::ShiftClosed;
        QTest::newRow("company missing") << true << false << ""
                                         << "" << false << SaleStart::CompanyMissing;
        QTest::newRow("machine not bound") << true << true << ""
                                           << "" << false << SaleStart::MachineNumberMissing;
        // The second card operator gets a NULL type (see below); one operator without a type stops
        // the sale even though the first has one.
        QTest::newRow("card without a type") << true << true << "1"
                                             << "" << false << SaleStart::CardTypesMissing;
        // A type of spaces only counts as no type, even with the right granted.
        QTest::newRow("card type blank") << true << true << "1"
                                         << "   " << true << SaleStart::CardTypesMissing;
        QTest::newRow("right refused last") << true << true << "1" << debit << false << SaleStart::RightRefused;
    }
    void checksInOrder()
    {
        QFETCH(bool, shiftOpen);
        QFETCH(bool, company);
        QFETCH(QString, machine);
        QFETCH(QString, cardType);
        QFETCH(bool, rightGranted);
        QFETCH(SaleStart, expected);
        // A fresh server-schema database per row, so inserts from one row never reach the next.
        ScratchDatabase scratch(ScratchDatabase::Schema::Server);
        data::Connection server(data::Role::Server);
        server.open(scratch.params());
        if (company)
            server.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, DTCAD) values (1, 'MERCADO', ?)"),
                           {QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
        // The first operator always has a type, so only the second operator's type, chosen per
        // row, decides CardTypesMissing.
        server.execute(QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, DTCAD, HRCAD, TX_ADM, TPCARTAO) "
                                      "values (1, 'CARTAO A', '2024-01-02', '08:00', 0, 'Crédito')"));
        // An empty cardType is bound as a NULL QVariant rather than an empty string, while a blank
        // of spaces is bound as it is.
        server.execute(QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, DTCAD, HRCAD, TX_ADM, TPCARTAO) "
                                      "values (2, 'CARTAO B', '2024-01-02', '08:00', 0, ?)"),
                       {cardType.isEmpty() ? QVariant() : QVariant(cardType)});
        platform::Session session;
        // An empty machine string leaves the session without a machine number, the
        // MachineNumberMissing case.
        session.setMachineNumber(machine);
        cash::CashRegisterStatus status(server, session);
        // Only an opened shift makes the register status count as open; the number and register
        // name are just what the status stores.
        if (shiftOpen)
            status.shiftOpened({.number = 3, .cashRegister = QStringLiteral("CAIXA 01")});
        platform::testing::ScriptedRights rights;
        // Left alone the scripted rights grant, as the "allowed" row shows; only a refused Access
        // right yields RightRefused.
        if (!rightGranted)
            rights.refuse(platform::RightKind::Access);

        QCOMPARE(pos::checkSaleStart(server, session, status, rights), expected);
        // value(0) gives a default pair when nothing was asked, so this also fails if no right was
        // requested; the right must be asked for the screen name FVendas.
        if (expected == SaleStart::RightRefused)
            QCOMPARE(rights.asked().value(0).second, QStringLiteral("FVendas"));
    }
};

QTEST_GUILESS_MAIN(TstSaleStart)
#include "tst_sale_start.moc"
