/*
 * Checks the message service in two forms. A recording double keeps every box shown and answers
 * questions from a queue scripted beforehand. The widget service opens a real modal QMessageBox,
 * so onMessageBox arms a polling timer before the blocking call, because show and ask return only
 * once the box is closed. The handler reads the box, then clicks or presses a key to close it.
 * Line breaks are turned into plain LF before display, as the lineBreaks table traces case by
 * case.
 */
#include "platform/testing/recording_message_service.h"
#include "platform/ui/widget_message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using platform::DefaultButton;
using platform::MessageIcon;
using platform::testing::RecordingMessageService;

namespace {

// Runs handle on the message box once it is up, from inside its own event loop.
void onMessageBox(std::function<void(QMessageBox&)> handle)
{
    // Parenting the timer to the application keeps it alive after this function returns.
    auto* poll = new QTimer(qApp);
    // The timer polls every 10 ms instead of firing once, because the box becomes the active modal
    // widget only after the caller has entered its exec loop.
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle] {
        // The box must be both the active modal widget and already visible, so the handler never
        // acts on a box still being set up.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            // The timer is stopped and scheduled for deletion before handle runs, so each armed
            // handler runs once even if closing the box lets more ticks arrive.
            poll->deleteLater();
            poll->stop();
            handle(*box);
        }
    });
    poll->start();
}

} // namespace

class TestMessageService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineBreaks_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");

        // Each CRLF pair becomes one LF.
        QTest::newRow("CRLF") << "O endereço de IP do Banco de Dados \r\né o mesmo da máquina local."
                              << "O endereço de IP do Banco de Dados \né o mesmo da máquina local.";
        QTest::newRow("blank line") << "Acesso negado.\r\n\r\nEntre em contato"
                                    << "Acesso negado.\n\nEntre em contato";
        QTest::newRow("lone CR") << "um\rdois"
                                 << "um\ndois";
        // A CR just before a CRLF is a break of its own: '\r\r\n' yields two LFs.
        QTest::newRow("CR before CRLF") << "um\r\r\ndois"
                                        << "um\n\ndois";
        QTest::newRow("LF kept") << "um\ndois"
                                 << "um\ndois";
        // A lone CR at the very end also becomes an LF.
        QTest::newRow("trailing CR") << "fim\r"
                                     << "fim\n";
    }

    void lineBreaks()
    {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        QCOMPARE(platform::withPlainLineBreaks(given), shown);
    }

    void recordsBoxesAndAnswersInOrder()
    {
        RecordingMessageService messages;
        // Answers are taken first in, first out: the first ask gets true and the second false, and
        // a pending count of 0 shows none was left over.
        messages.queueAnswer(true);
        messages.queueAnswer(false);

        messages.show(MessageIcon::Warning, "Atenção", "Informe o IP ou o Nome do servidor do banco de dados!!!");
        QVERIFY(messages.ask(MessageIcon::Question, "Fechamento do Caixa",
                             "Deseja executar o fechamento do caixa agora?", DefaultButton::Yes));
        QVERIFY(!messages.ask(MessageIcon::Warning, "Atenção", "Deseja vincular agora?", DefaultButton::No));
        QCOMPARE(messages.pendingAnswers(), 0);

        // show is recorded too, so one show and two asks leave three entries in call order.
        const auto& shown = messages.shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].icon, MessageIcon::Warning);
        QCOMPARE(shown[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(shown[0].text, QStringLiteral("Informe o IP ou o Nome do servidor do banco de dados!!!"));
        // isQuestion tells a plain box from an ask; the default button is checked only on the two
        // asks.
        QVERIFY(!shown[0].isQuestion());
        QCOMPARE(shown[1].icon, MessageIcon::Question);
        QCOMPARE(shown[1].questionDefault, DefaultButton::Yes);
        QCOMPARE(shown[2].questionDefault, DefaultButton::No);
    }

    void unexpectedQuestionFailsTheTest()
    {
        RecordingMessageService messages;
        // With no answer queued, ask is expected to register a failed check; QEXPECT_FAIL marks
        // that failure as expected, and Continue lets the slot go on to check the false answer and
        // the recorded box.
        QEXPECT_FAIL("", "a question nobody scripted an answer for must fail the test", Continue);
        const bool answer = messages.ask(MessageIcon::Warning, "Atenção", "Deseja continuar?", DefaultButton::Yes);
        QVERIFY(!answer);
        QCOMPARE(messages.shown().size(), 1);
    }

    void widgetShowsPlainTextWithCaptionAndIcon()
    {
        QString title, text;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        // The handler copies what the box shows into locals captured by reference, then clicks its
        // first button so show can return.
        onMessageBox([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            format = box.textFormat();
            icon = box.icon();
            for (QAbstractButton* button : box.buttons())
                buttons << button->text();
            box.buttons().first()->click();
        });

        // The text holds markup and a CRLF; the box must show the markup literally as plain text
        // and the CRLF as one LF.
        platform::WidgetMessageService().show(MessageIcon::Error, "Erro", "<b>Falhou</b>\r\nTente de novo");

        QCOMPARE(title, QStringLiteral("Erro"));
        QCOMPARE(text, QStringLiteral("<b>Falhou</b>\nTente de novo"));
        QCOMPARE(format, Qt::PlainText);
        // MessageIcon::Error maps to QMessageBox::Critical.
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons.size(), 1);
    }

    void widgetQuestion_data()
    {
        QTest::addColumn<DefaultButton>("defaultButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");

        // Enter triggers whichever button defaultButton marks, so the same key answers true or
        // false.
        QTest::newRow("Enter takes default Sim") << DefaultButton::Yes << int(Qt::Key_Return) << true;
        QTest::newRow("Enter takes default Não") << DefaultButton::No << int(Qt::Key_Return) << false;
        // Esc answers No even when Yes is the default.
        QTest::newRow("Esc answers Não") << DefaultButton::Yes << int(Qt::Key_Escape) << false;
    }

    void widgetQuestion()
    {
        QFETCH(DefaultButton, defaultButton);
        QFETCH(int, key);
        QFETCH(bool, answer);

        QStringList buttons;
        onMessageBox([&](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons())
                buttons << button->text();
            QTest::keyClick(&box, Qt::Key(key));
        });

        const bool result =
            platform::WidgetMessageService().ask(MessageIcon::Question, "Atenção", "Deseja continuar?", defaultButton);

        // Sorting removes any dependence on the order the box lays its buttons out.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Não", "Sim"}));
        QCOMPARE(result, answer);
    }
};

// QTEST_MAIN builds a full QApplication here because the widget tests open real message boxes.
QTEST_MAIN(TestMessageService)
#include "tst_message_service.moc"
