// What a screen's action shows when it fails, and that nothing escapes it.
#include "data/db_error.h"
#include "data/state_conflict.h"
#include "forms/screen_action.h"
#include "platform/operation_error.h"
#include "platform/testing/recording_message_service.h"

#include <QTest>

#include <functional>
#include <stdexcept>

using platform::MessageIcon;

// These declarations let QTest::addColumn and QFETCH carry a std::function and a MessageIcon as
// row data.
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(platform::MessageIcon)

class TstScreenAction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs an action that throws one kind of exception with the single message it should
    // produce; the state-conflict row expects the same Error icon and "Erro" caption as the
    // database row, while the std::out_of_range row expects the "Erro interno" caption and its
    // what() text after a fixed line and a CRLF.
    void failuresAreShownAndContained_data()
    {
        QTest::addColumn<std::function<void()>>("action");
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("refusal, as the operation words it") << std::function<void()>([] {
            throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                           QStringLiteral("Não pode."));
        }) << MessageIcon::Warning << QStringLiteral("Atenção")
                                                            << QStringLiteral("Não pode.");
        QTest::newRow("database failure, its own text") << std::function<void()>([] {
            throw data::DbError(QStringLiteral("lock conflict on no wait transaction"));
        }) << MessageIcon::Error << QStringLiteral("Erro")
                                                        << QStringLiteral("lock conflict on no wait transaction");
        QTest::newRow("state conflict is a database failure")
            << std::function<void()>([] { throw data::StateConflict(QStringLiteral("O turno já foi fechado.")); })
            << MessageIcon::Error << QStringLiteral("Erro") << QStringLiteral("O turno já foi fechado.");
        QTest::newRow("programming mistake is no database error")
            << std::function<void()>([] { throw std::out_of_range("row 7 of 3"); }) << MessageIcon::Error
            << QStringLiteral("Erro interno") << QStringLiteral("Ocorreu um erro interno do programa:\r\nrow 7 of 3");
    }
    void failuresAreShownAndContained()
    {
        QFETCH(std::function<void()>, action);
        platform::testing::RecordingMessageService messages;
        // Only the internal-error row also expects a critical log line, and ignoreMessage makes
        // the test fail if that exact line is not logged.
        if (QTest::currentDataTag() == QLatin1String("programming mistake is no database error"))
            QTest::ignoreMessage(QtCriticalMsg, "Erro interno: row 7 of 3");

        // A false return with the test still running shows that the exception was caught inside
        // runScreenAction and did not escape.
        QVERIFY(!forms::runScreenAction(messages, action));
        // Exactly one message is expected, so a failure that is reported twice, or not at all,
        // breaks here.
        QCOMPARE(messages.shown().size(), 1);
        QTEST(messages.shown().at(0).icon, "icon");
        QTEST(messages.shown().at(0).caption, "caption");
        QTEST(messages.shown().at(0).text, "text");
    }

    // On success the action must have run, the call must return true, and no message may appear.
    void successShowsNothing()
    {
        platform::testing::RecordingMessageService messages;
        bool ran = false;
        QVERIFY(forms::runScreenAction(messages, [&] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(messages.shown().isEmpty());
    }
};

// No window is shown here, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TstScreenAction)
#include "tst_screen_action.moc"
