// The cash register's state and the rules that guard the screens that need
// an open shift, over a real server database and without any screen.
#include "cash/cash_register_status.h"
#include "core/ptbr.h"
#include "cash/screen_admission.h"
#include "data/connection.h"
#include "platform/access_rights.h"
#include "platform/operation_error.h"
#include "platform/session.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"

#include <QSignalSpy>
#include <QTest>

using cash::AdmissionRule;
using platform::RightKind;

// Lets AdmissionRule be a QTest column and be read back by QFETCH.
Q_DECLARE_METATYPE(cash::AdmissionRule)

namespace {

// The two refusal texts, read once and compared with what requireAdmission throws.
const QString ClosedForOperations = cash::shiftClosedForOperations().text();
const QString ClosedForModule = cash::shiftClosedForModule().text();

} // namespace

class TstCashRegisterState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stateOfThisTerminalsRegisterOnly()
    {
        ScratchDatabase scratch(ScratchDatabase::Schema::Server);
        data::Connection server(data::Role::Server);
        server.open(scratch.params());
        // Inserts one shift row: a closed shift goes to AFCAIXA_ULT with its closing date, an open
        // one to AFCAIXA_TMP, whose invalid closing date is written as null. The closing balance
        // is parsed as a pt-BR amount.
        const auto shift = [&](const char* table, int key, const char* cashRegister, QDate opened, QDate closed,
                               const char* closingBalance) {
            server.execute(QStringLiteral("insert into %1 (COD_AFCAIXA, NM_CAIXA, DT_ABERT, DT_FECH, VL_FECH) "
                                          "values (?, ?, ?, ?, ?)")
                               .arg(QLatin1String(table)),
                           {key, QString::fromLatin1(cashRegister), opened,
                            closed.isValid() ? QVariant(closed) : QVariant(),
                            QVariant::fromValue(*core::ptbr::parseMoney(QString::fromLatin1(closingBalance)))});
        };
        // CAIXA 01 has two closed shifts; the later one, closed 03/05 with 150,00, is the one
        // expected as its last closing, not the 90,00 of 01/05.
        shift("AFCAIXA_ULT", 1, "CAIXA 01", QDate(2024, 5, 1), QDate(2024, 5, 1), "90,00");
        shift("AFCAIXA_ULT", 2, "CAIXA 01", QDate(2024, 5, 2), QDate(2024, 5, 3), "150,00");
        // CAIXA 02 closed on 09/05 and has had shift 7 open since 10/05.
        shift("AFCAIXA_ULT", 3, "CAIXA 02", QDate(2024, 5, 4), QDate(2024, 5, 9), "20,00");
        shift("AFCAIXA_TMP", 7, "CAIXA 02", QDate(2024, 5, 10), {}, "0");

        platform::Session session;
        session.setCashRegisterName(QStringLiteral("CAIXA 01"));
        cash::CashRegisterStatus status(server, session);
        // Two changed signals are expected: one from shiftOpened and one from refresh.
        QSignalSpy changed(&status, &cash::CashRegisterStatus::changed);
        status.shiftOpened({.number = 99}); // left over: the register has no open shift now
        // refresh reads the database again and drops shift 99, which has no row there.
        status.refresh();
        QVERIFY(!status.shiftOpen());
        QCOMPARE(status.currentShift(), 0);
        QCOMPARE(status.state().lastClosing->closingDate, QDate(2024, 5, 3));
        QCOMPARE(status.state().lastClosing->closingBalance, *core::ptbr::parseMoney(u"150,00"));
        QCOMPARE(changed.count(), 2);

        // The state follows the session's register name, so changing it and refreshing reads the
        // rows of CAIXA 02.
        session.setCashRegisterName(QStringLiteral("CAIXA 02"));
        status.refresh();
        QCOMPARE(status.currentShift(), 7);
        QCOMPARE(status.state().openShift->openingDate, QDate(2024, 5, 10));
        QCOMPARE(status.state().lastClosing->closingDate, QDate(2024, 5, 9));

        // A register with no rows has no last closing.
        QVERIFY(!cash::readCashRegisterState(server, QStringLiteral("CAIXA 03")).lastClosing);
        // Names are bound values: a quote is part of the name.
        QVERIFY(!cash::readCashRegisterState(server, QStringLiteral("X' or '1'='1")).shiftOpen());
    }

    void admission_data()
    {
        QTest::addColumn<AdmissionRule>("rule");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<bool>("rightGranted");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("refusal"); // empty: admitted
        const QString user = QStringLiteral("Usuário");
        const QString denied = platform::accessDeniedText();
        // None admits even with the shift closed and the right refused.
        QTest::newRow("no rule") << AdmissionRule::None << false << false << user << QString();
        QTest::newRow("right granted") << AdmissionRule::Right << false << true << user << QString();
        QTest::newRow("right refused") << AdmissionRule::Right << true << false << user << denied;
        // ShiftThenRight checks the shift first, so a closed shift gives its refusal even though
        // the right is refused as well.
        QTest::newRow("shift closed, any operation")
            << AdmissionRule::ShiftThenRight << false << false << user << ClosedForOperations;
        QTest::newRow("shift open, right refused") << AdmissionRule::ShiftThenRight << true << false << user << denied;
        QTest::newRow("shift closed, module")
            << AdmissionRule::OpenShiftThenRight << false << false << user << ClosedForModule;
        // RightThenOpenShift checks the right first, so with both failing the access refusal wins.
        QTest::newRow("right first, then the shift")
            << AdmissionRule::RightThenOpenShift << false << false << user << denied;
        QTest::newRow("right granted, shift closed")
            << AdmissionRule::RightThenOpenShift << false << true << user << ClosedForModule;
        QTest::newRow("all met") << AdmissionRule::RightThenOpenShift << true << true << user << QString();
        // AdministrativeGroup looks only at the group: an ordinary user is refused despite shift
        // and right, an administrator admitted with neither.
        QTest::newRow("administrative, user") << AdmissionRule::AdministrativeGroup << true << true << user << denied;
        QTest::newRow("administrative, administrator")
            << AdmissionRule::AdministrativeGroup << false << false << QStringLiteral("Administrador") << QString();
    }
    void admission()
    {
        QFETCH(AdmissionRule, rule);
        QFETCH(bool, shiftOpen);
        QFETCH(bool, rightGranted);
        QFETCH(QString, group);
        QFETCH(QString, refusal);
        platform::Session session;
        session.setUserGroup(group);
        // Never opened: the status is set by shiftOpened alone, and the admission rows read
        // nothing from the database.
        data::Connection unused(data::Role::Server);
        cash::CashRegisterStatus status(unused, session);
        if (shiftOpen)
            status.shiftOpened({.number = 5});
        platform::testing::ScriptedRights rights;
        // Only the access right is refused; any other right asked is granted.
        if (!rightGranted)
            rights.refuse(RightKind::Access);

        QString shown;
        // A refusal arrives as an OperationError whose text is kept; an admission leaves shown
        // empty, which matches the empty refusal.
        try {
            cash::requireAdmission(rule, QStringLiteral("FLancCaixa"), session, status, rights);
        } catch (const platform::OperationError& error) {
            shown = error.text();
        }
        QCOMPARE(shown, refusal);
        // Every rights query must name the screen passed to requireAdmission.
        for (const auto& asked : rights.asked())
            QCOMPARE(asked.second, QStringLiteral("FLancCaixa"));
    }
};

QTEST_GUILESS_MAIN(TstCashRegisterState)
#include "tst_cash_register_state.moc"
