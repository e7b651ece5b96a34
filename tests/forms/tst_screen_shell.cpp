// The frame of the screens that are not registries: title band, buttons that
// cannot let an error escape, and leaving with unsaved changes.
#include "forms/screen_shell.h"
#include "platform/operation_error.h"
#include "platform/testing/recording_message_service.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using platform::MessageIcon;

namespace {

// A minimal shell subclass with a title, two buttons whose handlers throw different kinds of
// exception, and unsaved-change hooks driven by public fields that the test sets and reads.
class SampleScreen final : public forms::ScreenShell {
public:
    explicit SampleScreen(platform::MessageService& messages) : ScreenShell(messages, nullptr)
    {
        setTitle(QStringLiteral("FECHAMENTO DE CAIXA"));
        // The second argument becomes the button's object name, which buttonsShowWhatWentWrong
        // uses to find it with findChild.
        addButton(QStringLiteral("Recusar"), "btRecusar", [] {
            throw platform::OperationError(MessageIcon::Warning, QStringLiteral("Atenção"),
                                           QStringLiteral("Caixa fechado!"));
        });
        addButton(QStringLiteral("Falhar"), "btFalhar", [] { throw std::logic_error("estado impossível"); });
    }

    // The test sets this before pressing Escape to choose whether leaving should ask a question.
    bool unsaved = false;
    // Counts the calls to discardChanges, so the test can check that changes are dropped only
    // after a "Sim" answer and only once.
    int discarded = 0;

protected:
    bool hasUnsavedChanges() const override { return unsaved; }
    void discardChanges() override { ++discarded; }
};

} // namespace

class TstScreenShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leaving_data()
    {
        QTest::addColumn<bool>("unsaved");
        // 0 and 1 are the answers No and Yes that are queued for the leave question.
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("nothing unsaved: closes at once") << false << -1 << false;
        QTest::newRow("unsaved, Não: stays") << true << 0 << true;
        QTest::newRow("unsaved, Sim: drops the changes and closes") << true << 1 << false;
    }
    void leaving()
    {
        QFETCH(bool, unsaved);
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);
        platform::testing::RecordingMessageService messages;
        SampleScreen screen(messages);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("lblTitulo"))->text(), QStringLiteral("FECHAMENTO DE CAIXA"));
        screen.unsaved = unsaved;
        // The answer is queued before Escape, so the recording service can reply to the question
        // without a blocking dialog.
        if (answer >= 0)
            messages.queueAnswer(answer == 1);
        // Escape goes to the focused widget when one exists, otherwise to the screen itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &screen, Qt::Key_Escape);

        // Row "unsaved, Não": answer 0 queues false, so the screen is expected to stay visible
        // with one question shown and discarded still 0.
        QCOMPARE(screen.isVisible(), staysOpen);
        QCOMPARE(messages.shown().size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(messages.shown()[0].caption, QStringLiteral("Atenção"));
            QCOMPARE(messages.shown()[0].text, QStringLiteral("Deseja sair sem salvar as alterações?"));
            QVERIFY(messages.shown()[0].isQuestion());
        }
        // Only row "Sim" (answer 1) should call discardChanges before closing.
        QCOMPARE(screen.discarded, answer == 1 ? 1 : 0);
    }

    void buttonsShowWhatWentWrong_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("a refusal, as worded") << "btRecusar"
                                              << "Atenção"
                                              << "Caixa fechado!";
        QTest::newRow("a mistake, as an internal error") << "btFalhar"
                                                         << "Erro interno"
                                                         << "Ocorreu um erro interno do programa:\r\nestado impossível";
    }
    void buttonsShowWhatWentWrong()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        platform::testing::RecordingMessageService messages;
        SampleScreen screen(messages);
        screen.show();
        // The click runs a throwing handler, and the test expects that exception to become one
        // message, with the screen still open afterwards.
        QTest::mouseClick(screen.findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown()[0].caption, caption);
        QCOMPARE(messages.shown()[0].text, text);
        QVERIFY(screen.isVisible());
    }
};

// A full application is needed here because real widgets are shown and receive focus.
QTEST_MAIN(TstScreenShell)
#include "tst_screen_shell.moc"
