// The fiscal documents are told of committed sales and cancellations; their
// failures reach the operator as a warning and go no further.
#include "platform/operation_error.h"
#include "platform/testing/recording_message_service.h"
#include "pos/fiscal_documents.h"

#include <QTest>

#include <stdexcept>

using pos::FiscalEvent;

namespace {

// Four behaviours for the scripted documents after they note a call: return normally, throw an
// OperationError, throw a std::runtime_error, or throw an int that derives from no exception
// class.
enum class Failure { None, Refused, Crashed, Unknown };

// Stands in for the fiscal documents. Each notification is turned into a line of text and kept in
// told, then answered as failure dictates, so a row can check which call was made even when that
// call throws.
class ScriptedDocuments final : public pos::FiscalDocuments {
public:
    void saleRecorded(qint32 sale) override { happen(QStringLiteral("recorded %1").arg(sale)); }
    void saleCancelled(qint32 sale) override { happen(QStringLiteral("cancelled %1").arg(sale)); }

    // Set by the test before tellFiscalDocuments runs; None by default, so an untouched instance
    // only records.
    Failure failure = Failure::None;
    QStringList told;

private:
    // The line is appended before the switch, so told holds the call in failing rows too; with
    // failure None, recording is the only effect.
    void happen(const QString& what)
    {
        told << what;
        switch (failure) {
        case Failure::None:
            return;
        case Failure::Refused:
            throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                           QStringLiteral("Certificado digital vencido."));
        case Failure::Crashed:
            throw std::runtime_error("web service unreachable");
        case Failure::Unknown:
            // An int reaches the caller's catch-all path; the expected warning then holds "erro
            // desconhecido" where the thrown reason would stand.
            throw 42;
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(FiscalEvent)

class TstFiscalDocuments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows give the event, the scripted failure, the one line told must hold for sale 815, and the
    // expected warning. The warning has three lines joined by "\r\n": what was stored, the thrown
    // reason, and the action to take later.
    void failuresBecomeAWarning_data()
    {
        QTest::addColumn<FiscalEvent>("event");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("warning"); // empty: none
        QTest::newRow("recorded") << FiscalEvent::SaleRecorded << Failure::None << "recorded 815"
                                  << "";
        QTest::newRow("cancelled") << FiscalEvent::SaleCancelled << Failure::None << "cancelled 815"
                                   << "";
        QTest::newRow("recorded, refused")
            << FiscalEvent::SaleRecorded << Failure::Refused << "recorded 815"
            << "A venda nº 815 está gravada, mas o documento fiscal não foi emitido:\r\nCertificado digital vencido.\r\n"
               "Emita o documento fiscal desta venda mais tarde.";
        QTest::newRow("cancelled, crashed")
            << FiscalEvent::SaleCancelled << Failure::Crashed << "cancelled 815"
            << "O cancelamento da venda nº 815 está gravado, mas o documento fiscal não foi cancelado:\r\n"
               "web service unreachable\r\nCancele o documento fiscal desta venda mais tarde.";
        QTest::newRow("recorded, anything thrown")
            << FiscalEvent::SaleRecorded << Failure::Unknown << "recorded 815"
            << "A venda nº 815 está gravada, mas o documento fiscal não foi emitido:\r\nerro desconhecido\r\n"
               "Emita o documento fiscal desta venda mais tarde.";
    }
    // tellFiscalDocuments must return normally in every row; a throw escaping it would end the
    // slot before any comparison ran.
    void failuresBecomeAWarning()
    {
        QFETCH(FiscalEvent, event);
        QFETCH(Failure, failure);
        QFETCH(QString, told);
        QFETCH(QString, warning);
        ScriptedDocuments documents;
        documents.failure = failure;
        platform::testing::RecordingMessageService messages;
        pos::tellFiscalDocuments(documents, messages, event, 815);
        QCOMPARE(documents.told, QStringList{told});
        if (warning.isEmpty()) {
            QVERIFY(messages.shown().isEmpty());
            return;
        }
        QCOMPARE(messages.shown().size(), 1);
        // The refused row throws with an Error icon and the caption "Erro", yet the shown message
        // must carry Warning and its own caption, so only the exception's text reaches the
        // warning.
        QCOMPARE(messages.shown().first().icon, platform::MessageIcon::Warning);
        QCOMPARE(messages.shown().first().caption, QStringLiteral("Documento fiscal"));
        QCOMPARE(messages.shown().first().text, warning);
    }
};

QTEST_GUILESS_MAIN(TstFiscalDocuments)
#include "tst_fiscal_documents.moc"
