// The backup, restore and local maintenance screens: what they ask, what
// they refuse and what they show while a copy runs.
#include "maintenance/ui/copy_progress_dialog.h"
#include "maintenance/ui/tfbackup.h"
#include "maintenance/ui/tfmanutbaselocal.h"
#include "maintenance/ui/tfrestore.h"
#include "platform/operation_error.h"
#include "platform/testing/recording_message_service.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace maintenance;
using platform::testing::RecordingMessageService;

namespace {

// Fixed day handed to the screens, so the default backup name is known in advance.
const QDate Today(2026, 12, 14);

// Flattens the recorded messages into 'caption: text' strings in the order shown, so one
// comparison checks both caption and text.
QStringList texts(const RecordingMessageService& messages)
{
    QStringList shown;
    for (const auto& message : messages.shown())
        shown << message.caption + QStringLiteral(": ") + message.text;
    return shown;
}

} // namespace

class TstMaintenanceScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void backupGoesUnderTheChosenFolderAsAPlainName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        // The default row types nothing, so the name comes from the day; the climbing row keeps
        // only the last part of the typed path.
        QTest::newRow("default") << QString() << "20261214.fbk";
        QTest::newRow("typed") << "loja"
                               << "loja.fbk";
        QTest::newRow("climbing out") << "../../etc/copia"
                                      << "copia.fbk";
    }

    void backupGoesUnderTheChosenFolderAsAPlainName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QTemporaryDir dir;
        RecordingMessageService messages;
        QStringList started;
        // The screen receives the message service, the folder, the day and a callback that gets
        // the destination and name when the copy starts.
        TFBackup screen(messages, dir.path(), Today,
                        [&](const QString& destination, const QString& name) { started << destination << name; });
        if (!typed.isEmpty())
            screen.nameEdit()->setText(typed);
        // The destination field follows the name as typed, before any button is clicked.
        QCOMPARE(screen.destinationEdit()->text(), dir.path() + QLatin1Char('/') + file);
        screen.findChild<QPushButton*>(QStringLiteral("btCopiar"))->click();
        QCOMPARE(started.value(0), dir.path() + QLatin1Char('/') + file);
        // No question is asked because no file of that name exists yet.
        QVERIFY(messages.shown().isEmpty());
    }

    void existingBackupIsOverwrittenOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Sim") << true;
        QTest::newRow("Não") << false;
    }

    void existingBackupIsOverwrittenOnlyWhenConfirmed()
    {
        QFETCH(bool, answer);
        QTemporaryDir dir;
        // An empty file with the default name already in the folder makes the screen ask before
        // overwriting.
        QFile existing(dir.filePath(QStringLiteral("20261214.fbk")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        RecordingMessageService messages;
        // The queued answer is what the recording service returns to the confirmation question.
        messages.queueAnswer(answer);
        int started = 0;
        TFBackup screen(messages, dir.path(), Today, [&](const QString&, const QString&) { ++started; });
        screen.findChild<QPushButton*>(QStringLiteral("btCopiar"))->click();
        QCOMPARE(messages.shown().first().caption, QStringLiteral("Confirmação"));
        QVERIFY(messages.shown().first().text.endsWith(QStringLiteral("Deseja SOBREPOR a cópia da base?")));
        // Only a yes starts the copy; a no also leaves a cancellation notice as the last message.
        QCOMPARE(started, answer ? 1 : 0);
        if (!answer)
            QCOMPARE(texts(messages).last(), QStringLiteral("Informação: Cópia cancelada!!!"));
    }

    void emptyNameIsRefused()
    {
        QTemporaryDir dir;
        RecordingMessageService messages;
        int started = 0;
        TFBackup screen(messages, dir.path(), Today, [&](const QString&, const QString&) { ++started; });
        // '..' reduces to an empty safe name, which is refused like an empty field.
        screen.nameEdit()->setText(QStringLiteral(".."));
        screen.findChild<QPushButton*>(QStringLiteral("btCopiar"))->click();
        QCOMPARE(started, 0);
        // Only the error is shown, with no confirmation before it.
        QCOMPARE(texts(messages), QStringList{"Erro: Informe o nome do arquivo!!!"});
    }

    void restoreAsksBeforeReplacingTheDatabase_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("restored");
        QTest::addColumn<QString>("lastMessage");
        // With nothing chosen no question is asked, so no answer is queued; the other rows queue
        // one answer each.
        QTest::newRow("nothing chosen") << QString() << QList<bool>{} << QStringList{}
                                        << "Erro: Selecione um arquivo!!!";
        QTest::newRow("Não") << "/copias/loja.fbk" << QList<bool>{false} << QStringList{} << "";
        QTest::newRow("Sim") << "/copias/loja.fbk" << QList<bool>{true} << QStringList{"/copias/loja.fbk"} << "";
    }

    void restoreAsksBeforeReplacingTheDatabase()
    {
        QFETCH(QString, chosen);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, restored);
        QFETCH(QString, lastMessage);
        RecordingMessageService messages;
        for (bool answer : answers)
            messages.queueAnswer(answer);
        QStringList started;
        TFRestore screen(
            messages, [&] { return chosen; }, [&](const QString& file) { started << file; });
        screen.findChild<QPushButton*>(QStringLiteral("btSelecionar"))->click();
        QCOMPARE(screen.backupEdit()->text(), chosen);
        screen.findChild<QPushButton*>(QStringLiteral("btRestaurar"))->click();
        QCOMPARE(started, restored);
        // When a question was asked, the first message must be the warning about replacing
        // records, its lines split by \r; otherwise the last message must be the refusal.
        if (!answers.isEmpty())
            QCOMPARE(
                messages.shown().first().text,
                QStringLiteral("Os registros atuais do Banco de Dados serão substituídos pelos registros do arquivo "
                               "selecionado.\rAntes de prosseguir, certifique-se de que nenhuma máquina cliente esteja "
                               "conectada ao banco!\rDeseja prosseguir?"));
        else
            QCOMPARE(texts(messages).last(), lastMessage);
    }

    void progressShowsTheReportAsItIsWritten_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("completes") << false;
        QTest::newRow("service fails") << true;
    }

    void progressShowsTheReportAsItIsWritten()
    {
        QFETCH(bool, fails);
        RecordingMessageService messages;
        // The dialog takes its start, running and done captions plus the work to run, which writes
        // report lines through the sink it is handed.
        CopyProgressDialog dialog(
            messages, {QStringLiteral("Iniciar Cópia de Segurança"), QStringLiteral("Gerando Cópia de Segurança..."),
                       QStringLiteral("Backup concluído!!!"), [&](const ReportSink& sink) {
                           sink(QStringLiteral("Balcora v1.5"));
                           sink(QStringLiteral("gbak: writing data for table PRODUTO"));
                           // The failing row throws after both lines were written, so both must
                           // already be in the pane.
                           if (fails)
                               throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                                              QStringLiteral("I/O error"));
                       }});
        dialog.startButton()->click();
        QCOMPARE(dialog.reportPane()->toPlainText(),
                 QStringLiteral("Balcora v1.5\ngbak: writing data for table PRODUTO"));
        // On failure the start button is enabled again and the title gets no 'Concluído'; the
        // thrown error's text becomes the shown message.
        QCOMPARE(dialog.succeeded(), !fails);
        QCOMPARE(dialog.startButton()->isEnabled(), fails);
        QCOMPARE(dialog.windowTitle(), fails ? QStringLiteral("Gerando Cópia de Segurança...")
                                             : QStringLiteral("Gerando Cópia de Segurança...Concluído"));
        QCOMPARE(texts(messages), QStringList{fails ? "Erro: I/O error" : "Informação: Backup concluído!!!"});
        // Closing clears the pane and re-enables start, so the dialog can run again.
        dialog.closeButton()->click();
        QVERIFY(dialog.reportPane()->toPlainText().isEmpty());
        QVERIFY(dialog.startButton()->isEnabled());
    }

    void localMaintenanceClosesOnlyOnceDone_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("done") << false;
        QTest::newRow("refused") << true;
    }

    void localMaintenanceClosesOnlyOnceDone()
    {
        QFETCH(bool, refused);
        RecordingMessageService messages;
        TFManutBaseLocal screen(messages, [&](const ReportSink& sink) {
            // The refusal is thrown before any line is written.
            if (refused)
                throw platform::OperationError(platform::MessageIcon::Warning, QStringLiteral("Atenção"),
                                               QStringLiteral("há vendas a enviar"));
            sink(QStringLiteral("Balcora v1.5"));
        });
        screen.show();
        screen.startButton()->click();
        // Only a completed run closes the screen and leaves start disabled; a refused one stays
        // open with start enabled.
        QCOMPARE(screen.succeeded(), !refused);
        QCOMPARE(screen.isVisible(), refused);
        QCOMPARE(screen.startButton()->isEnabled(), refused);
        // The success notice says the system must be restarted, its lines split by \r.
        QCOMPARE(texts(messages),
                 QStringList{refused ? "Atenção: há vendas a enviar"
                                     : "Informação: Manutenção concluída com sucesso!!!\rO Sistema terá "
                                       "que ser reiniciado."});
    }
};

QTEST_MAIN(TstMaintenanceScreens)
#include "tst_maintenance_screens.moc"
