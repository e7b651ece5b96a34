// The finishing screen and the two instalment screens driven by their
// widgets, offscreen, over real databases and the real recording.
#include "recording_fixture.h"

#include "data/fault_injection.h"
#include "forms/screen_catalog.h"
#include "forms/testing/screen_probe.h"
#include "platform/ini_file.h"
#include "platform/operation_error.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "pos/receipt_builder.h"
#include "pos/recorded_receipt.h"
#include "pos/ui/pix_charge_screen.h"
#include "pos/ui/tfcadparccartao.h"
#include "pos/ui/tfcadparcvenda.h"
#include "pos/ui/tffinavenda.h"
#include "pos/ui/tfvendas.h"
#include "support/qr_reader.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

using platform::testing::RecordingMessageService;
using pos::PaymentKind;
using pos::TFFinaVenda;

namespace {

using forms::testing::child;

// Types text into a box and leaves it with Enter.
void type(QWidget* screen, const char* box, const QString& text)
{
    // child<> finds the widget by object name; selectAll makes the typed text replace what the box
    // holds instead of being appended to it.
    auto* edit = child<QLineEdit>(screen, box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // The screens act when a box is left with Enter, so totals, lookups and checks only happen
    // after this key.
    QTest::keyClick(edit, Qt::Key_Return);
}

void click(QWidget* screen, const char* button)
{
    // QTest would click a disabled button without effect, so the enabled check makes such a click
    // fail the test with the button's name.
    auto* b = child<QPushButton>(screen, button);
    QVERIFY2(b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The text as the box shows it, in the screens' comma-decimal format such as "37,20".
QString boxText(QWidget* screen, const char* box) { return child<QLineEdit>(screen, box)->text(); }

// The instalment screens as the operator fills them in.
struct CreditTerms {
    // Defaults: one instalment, the first due date below and no surcharge; an empty
    // surchargePercent means fillCredit leaves the surcharge box untouched.
    int count = 1;
    QString firstDue = QStringLiteral("10/04/2026");
    QString surchargePercent;
};
struct CardTerms {
    // Typed into the operator box; the card screen completes a typed prefix to the operator's full
    // name (see cardOperators).
    QString operatorText;
    int count = 1;
    // Non-empty only for a debit card: fillCard then types this account instead of an instalment
    // count.
    QString account; // for a debit card
};

// A checkout with a sale open and its finishing screen; the instalment
// screens are the real ones, filled in as the test says.
struct Finishing : RecordingShop {
    // RecordingShop supplies the databases, session, sale, clock and recording; `mode` picks a
    // server or a client installation.
    explicit Finishing(platform::InstallationMode mode = platform::InstallationMode::Server) : RecordingShop(mode)
    {
        server.execute(
            QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, CNPJ, DTCAD) values (1, 'MERCADO', '1', ?)"),
            {QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
        // The closing message goes into both databases so a client terminal working offline finds
        // one too; offlineClient changes the local copy to tell them apart.
        for (data::Connection* c : {&server, &local})
            c->execute(QStringLiteral("insert into MSGCF (NRCAD, MSG, ATIVO) values (1, 'VOLTE SEMPRE!', 1)"));
        // Each operator gets an admin rate of 2 and its own number of days to the first due date.
        const auto op = [this](int code, const char* name, const char* type, int days) {
            server.execute(
                QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, DTCAD, HRCAD, TX_ADM, NR_DIAS, "
                               "TPCARTAO) values (?, ?, '2026-01-01', '09:00', 2, ?, ?)"),
                {code, QString::fromUtf8(name), days, QString::fromUtf8(type)});
        };
        // Operator 3 is a credit card with 30 days; the card due dates the tests expect sit 30
        // days apart.
        op(3, "VISA", "Crédito", 30);
        // Operator 4 is a debit card with 0 days: choosing it switches the card screen to booking
        // into a bank account.
        op(4, "ELO", "Débito", 0);
        // A plain user group; creditLimit sets the group again before opening when it needs the
        // administrator's.
        session.setUserGroup(QStringLiteral("Usuário"));
        // These two screens are not built: opening one only appends its name to `opened`, which
        // creditLimit compares.
        catalog.add(QStringLiteral("TFCadCliente"),
                    [this](const forms::ScreenRequest&) { opened << QStringLiteral("TFCadCliente"); });
        catalog.add(QStringLiteral("TFLoginAutoriz"),
                    [this](const forms::ScreenRequest&) { opened << QStringLiteral("TFLoginAutoriz"); });
    }

    // Every screen shares the fixture's message recorder, rights and session, so the messages and
    // rights they use can be checked here.
    forms::ScreenServices services() { return {messages, rights, session, nullptr}; }

    // Finishing the sale in progress `inProgress`.
    pos::FinishingContext context(pos::SaleInProgress& inProgress)
    {
        // Every callback points back into this fixture, so what finishing shows, records and
        // prints lands in fields the tests inspect.
        return {
            .services = services(),
            .screens = catalog,
            .databases = databases,
            .sale = inProgress,
            .root = platform::InstallRoot(root.path()),
            .clock = [this] { return now; },
            .receipt = given,
            .showReceipt = [this](const pos::ReceiptDraft& d) { show(d); },
            .record =
                [this, &inProgress](const pos::SalePayment& p, const pos::RecordedReceipt& r) {
                    // Records through the real recording with the sale's own number and shift and
                    // no pre-sale, and returns its outcome to the screen unchanged.
                    const pos::RecordingOutcome outcome = recording->record({.number = inProgress.number(),
                                                                             .shift = inProgress.shift(),
                                                                             .preSale = std::nullopt,
                                                                             .payment = p,
                                                                             .receipt = r});
                    // Runs after the recording has returned, so a fault armed here hits what the
                    // screen does next with the database, not the recording itself.
                    if (afterRecording)
                        afterRecording();
                    return outcome;
                },
            .findCustomer = [](QWidget*) { return std::optional<int>(2); },
            .creditPlan = [this](QWidget* parent, const pos::PlanRequest& r) { return fillCredit(parent, r); },
            .cardPlan = [this](QWidget* parent, const pos::PlanRequest& r) { return fillCard(parent, r); },
            .pixCharge = [this](QWidget* parent, const pos::PixCharge& c) { return answerPix(parent, c); },
            .printReceipt =
                [this](QWidget*, const QStringList& lines, bool cashTaken, const QString& pixCode) {
                    // A print keeps three things for the tests: the PIX code sent along, the
                    // lines, and whether cash was taken, which opens the drawer.
                    printedPix = pixCode;
                    printed = lines;
                    drawerOpened = cashTaken;
                },
            .printNote =
                [this](QWidget*, qint32 number) {
                    // Throwing OperationError is how a failing printer is simulated; a4Note checks
                    // that the screen reports it and still closes the sale.
                    if (notePrinterFails)
                        throw platform::OperationError(platform::MessageIcon::Error, QStringLiteral("Erro"),
                                                       QStringLiteral("Impressora desligada."));
                    // notePrinted stays 0 when the printer fails, which a4Note tells apart from a
                    // printed sale number.
                    notePrinted = number;
                },
        };
    }

    // `adjust` changes the sale's rows before finishing opens.
    TFFinaVenda& open(const QStringList& entries, const std::function<void()>& adjust = {})
    {
        // sell and adjust run before the draft is built, so an item discount set in `adjust` is
        // already in the items handed over.
        sell(entries);
        if (adjust)
            adjust();
        // As the sale screen hands it over: the items and the provisional totals.
        given = {};
        // The draft is rebuilt from nothing: company, number, start text and the sale's current
        // items.
        given.company = pos::readReceiptCompany(server);
        given.saleNumber = QString::number(sale->number());
        given.started = QStringLiteral("10/03/2026 09:00:00");
        given.items = sale->items();
        // Provisional totals are replaced once finishing knows the payment; leavingAndFinishing
        // shows they vanish when finishing is left.
        given.totals = pos::ReceiptDraft::Totals::Provisional;
        // Showing the draft first sets `shown`, `header` and `body`, so what finishing later
        // appends can be told from what it was given.
        show(given);
        // Kept in the fixture so the screen outlives open(); the returned reference stays valid
        // until `screen` is replaced.
        screen = std::make_unique<TFFinaVenda>(context(*sale));
        screen->show();
        return *screen;
    }

    std::optional<pos::PlanOutcome<pos::PaymentPlan>> fillCredit(QWidget* parent, const pos::PlanRequest& r)
    {
        // Kept so tests can check the amount and customer name finishing passed to the credit
        // plan.
        creditAsked = r;
        pos::TFCadParcVenda s(
            services(), [this] { return now; }, r, parent);
        s.show();
        // The surcharge is typed before the count because the instalment value is only recomputed
        // when the count box is left (see surcharge).
        if (!credit.surchargePercent.isEmpty())
            type(&s, "cePctAcres", credit.surchargePercent);
        type(&s, "edQtdParc", QString::number(credit.count));
        type(&s, "edDtVenc", credit.firstDue);
        // Generate, confirm, then close: the screen refuses to close before "Encerrar", and the
        // outcome returned is the one "Ok" accepted.
        click(&s, "btGerarParc");
        click(&s, "btOk");
        click(&s, "btEncerrar");
        return s.outcome();
    }

    std::optional<pos::PlanOutcome<pos::CardPayment>> fillCard(QWidget* parent, const pos::PlanRequest& r)
    {
        // Kept so tests can check the amount finishing passed to the card plan.
        cardAsked = r;
        pos::TFCadParcCartao s(
            services(), databases, [this] { return now; }, r, parent);
        s.show();
        type(&s, "edNMBANDEIRA", card.operatorText);
        // A debit card books into a bank account with its count box disabled, so the account is
        // typed instead of a count.
        if (!card.account.isEmpty())
            type(&s, "edNrConta", card.account);
        else
            type(&s, "edQtdParc", QString::number(card.count));
        // The card number and authorisation typed here are the "Nº Cartão" and "Autoriz." lines
        // the receipt later shows.
        type(&s, "edNrCartao", QStringLiteral("4111"));
        type(&s, "edAutorizacao", QStringLiteral("AUT99"));
        click(&s, "btGerarParc");
        if (s.isVisible()) { // not left to give the customer first
            click(&s, "btOk");
            click(&s, "btEncerrar");
        }
        return s.outcome();
    }

    // The shop receives PIX by its CNPJ into bank account 1.
    void configurePix()
    {
        // Fills every PIX setting company 1 needs for a charge; without them pixNotConfigured's
        // message about the missing key appears instead.
        server.execute(QStringLiteral("update EMPRESA set PIX_TPCHAVE = 'CNPJ', PIX_CHAVE = '11222333000181', "
                                      "PIX_NOME = 'Mercado Sao Ze', PIX_CIDADE = 'Sao Paulo', PIX_ID_CONTA = 1"));
    }

    // The charge screen as shown: what its QR code reads, then the answer.
    bool answerPix(QWidget* parent, const pos::PixCharge& c)
    {
        // The real charge screen, so the QR image and copy-and-paste text are what the operator
        // would see.
        pos::PixChargeScreen s(services(), c, parent);
        s.show();
        // The request is kept before the answer, so a cancelled charge can still be checked.
        pixAsked = c;
        // The QR code is decoded from the rendered pixmap, so cashAndPix checks the image carries
        // the charge's own code, not merely that one was drawn.
        pixRead = readQrCodes(s.qrCode()->pixmap().toImage());
        pixText = s.copyAndPaste()->toPlainText();
        // pixReceived picks the operator's answer; only an accepted dialog lets finishing go on to
        // record the sale.
        click(&s, pixReceived ? "btPagamentoRecebido" : "btCancelar");
        return s.result() == QDialog::Accepted;
    }

    void choose(PaymentKind kind) { choose(*screen, kind); }
    // Sets the combo index straight from the enum value, so the combo's order must match
    // PaymentKind: cash 0, credit 1, card 2, and so on.
    void choose(QWidget& on, PaymentKind kind) { child<QComboBox>(&on, "cbFPgto")->setCurrentIndex(int(kind)); }
    // Empty text when nothing was shown, so a test can compare without checking the count first.
    QString lastMessage() const { return messages.shown().isEmpty() ? QString() : messages.shown().last().text; }
    QStringList lastMessages(int n) const
    {
        QStringList texts;
        for (const auto& m : messages.shown())
            texts << m.text;
        // The last n message texts, oldest first.
        return texts.mid(texts.size() - n);
    }
    // VENDAS on the server holds one row per item recorded: two-item sales expect 2, one-item
    // sales 1, and offline sales leave it at 0.
    int recordedRows() { return server.queryValue(QStringLiteral("select count(*) from VENDAS")).toInt(); }
    void show(const pos::ReceiptDraft& d)
    {
        // Header and body are copied out so tests can index lines, for example header[6], the
        // customer line.
        shown = d;
        header = d.header();
        body = d.body();
    }
    // The lines finishing appended to the receipt body.
    QStringList appended() const { return shown.payments + shown.plans + shown.message; }

    RecordingMessageService messages;
    platform::testing::ScriptedRights rights;
    forms::ScreenCatalog catalog{messages};
    // One recording per fixture, so a retried "Ok" goes through the same recording that saw the
    // first attempt.
    std::unique_ptr<pos::SaleRecording> recording = newRecording();
    // Empty unless a test sets it to act between the recording and the screen's next step.
    std::function<void()> afterRecording;
    QStringList opened;
    pos::ReceiptDraft given;
    pos::ReceiptDraft shown;
    QStringList header;
    QStringList body;
    QStringList printed;
    // 0 means no note was printed.
    qint32 notePrinted = 0;
    bool notePrinterFails = false;
    bool drawerOpened = false;
    CreditTerms credit;
    CardTerms card;
    std::optional<pos::PlanRequest> creditAsked;
    std::optional<pos::PlanRequest> cardAsked;
    // Owned here so the screen lives as long as the fixture; the pre-sale tests set it themselves
    // instead of calling open().
    std::unique_ptr<TFFinaVenda> screen;
    // By default the operator confirms the PIX charge as received.
    bool pixReceived = true;
    QString printedPix;
    std::optional<pos::PixCharge> pixAsked;
    QStringList pixRead;
    QString pixText;
};

} // namespace

// Each slot builds its own Finishing, so tests share nothing but the fault-injection state that
// cleanup resets.
class TstTFFinaVenda : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Disarms any fault left armed by a test that failed before its own disarm, so it cannot hit
    // the next test's database work.
    void cleanup() { data::FaultInjection::disarm(); }

    // Tendered 50,00 on 37,20 gives 12,80 change; the sale is recorded at
    // "Ok", printed at "Imprimir" and the screen closes at "Encerrar".
    void cashSale()
    {
        Finishing f;
        TFFinaVenda& s = f.open({QStringLiteral("2*789"), QStringLiteral("2*790")});
        // "2*789" and "2*790" give 20,00 and 17,20 ("10*789" gives 100,00 elsewhere, so 789 costs
        // 10,00), together 37,20.
        QCOMPARE(boxText(&s, "ceTotal"), QStringLiteral("37,20"));
        f.choose(PaymentKind::Cash);
        // Cash alone puts the whole total in the cash part and disables the credit part.
        QCOMPARE(boxText(&s, "ceVlDinheiro"), QStringLiteral("37,20"));
        QVERIFY(!child<QLineEdit>(&s, "ceVlAPrazo")->isEnabled());
        // White: with cash the customer is optional; kinds that need one colour the box (see
        // splitSaleAndItsReceipt).
        QVERIFY(child<QLineEdit>(&s, "edCODCLI")->styleSheet().contains(QStringLiteral("white")));
        type(&s, "ceDINHEIRO", QStringLiteral("50,00"));
        // 50,00 - 37,20 = 12,80.
        QCOMPARE(boxText(&s, "ceTROCO"), QStringLiteral("12,80"));

        // The confirmation question after "Ok" gets yes; it must be the first message shown.
        f.messages.queueAnswer(true);
        click(&s, "btIniciaFech");
        QCOMPARE(f.messages.shown().first().text,
                 QStringLiteral(
                     "Ao prosseguir, não será mais possível cancelar\rou alterar esta venda.\r\nDeseja prosseguir?"));
        QCOMPARE(f.lastMessage(), QStringLiteral("Venda finalizada"));
        // No customer was given, so the receipt's customer line shows a dash.
        QCOMPARE(f.header[6], QStringLiteral("CLIENTE: -"));
        QCOMPARE(f.appended(), (QStringList{QString(), QStringLiteral("Dinheiro..................:          50,00"),
                                            QStringLiteral("Troco.....................:          12,80")}));
        // The cash register entry is the sale value, 37,20, not the 50,00 tendered.
        QCOMPARE(f.table(f.server, QStringLiteral("select VLLANC from CAIXA")), QStringList{QStringLiteral("37,20")});
        QCOMPARE(f.recordedRows(), 2);
        // f.rows() counts the items still in progress; 0 means recording cleared them.
        QCOMPARE(f.rows(), 0);

        // Recorded: no way out but "Encerrar".
        QVERIFY(!child<QPushButton>(&s, "btIniciaFech")->isEnabled());
        QVERIFY(!child<QPushButton>(&s, "BitBtn4")->isEnabled());
        // Escape is refused once recorded: the screen stays open and asks for the sale to be
        // finished.
        QTest::keyClick(&s, Qt::Key_Escape);
        QVERIFY(s.isVisible());
        QCOMPARE(f.lastMessage(), QStringLiteral("Finalize a venda!"));

        // "Imprimir" opens the drawer because cash was taken; the printed receipt ends with a rule
        // and the closing message.
        click(&s, "btPrint");
        QVERIFY(f.drawerOpened);
        QCOMPARE(f.printed.mid(f.printed.size() - 2),
                 (QStringList{QStringLiteral("------------------------------------------"),
                              QStringLiteral("VOLTE SEMPRE!")}));
        // Printing a second time must not append the closing message again.
        click(&s, "btPrint");
        QCOMPARE(f.body.count(QStringLiteral("VOLTE SEMPRE!")), 1);
        click(&s, "BitBtn4");
        QCOMPARE(f.lastMessage(), QStringLiteral("Venda encerrada!"));
        QVERIFY(!s.isVisible());
        QCOMPARE(s.result(), int(QDialog::Accepted));
        // Closing removes the installation's sale-number file and closes the sale; it records
        // nothing more, so the row count stays 2.
        QVERIFY(!QFile::exists(platform::InstallRoot(f.root.path()).nrVendaIni()));
        QVERIFY(!f.sale->isOpen());
        QCOMPARE(f.notePrinted, 0);
        QCOMPARE(f.recordedRows(), 2);
    }

    // Kind 8 over 37,20: 20,00 in cash leaves 17,20 to PIX, charged by its
    // QR code and copy-and-paste text and recorded once the operator saw it
    // received; cancelled, nothing is recorded and the payment can be changed.
    void cashAndPix_data()
    {
        QTest::addColumn<bool>("received");
        QTest::newRow("received") << true;
        QTest::newRow("cancelled") << false;
    }
    void cashAndPix()
    {
        QFETCH(bool, received);
        Finishing f;
        // PIX is configured before open so the charge has a key to use.
        f.configurePix();
        f.pixReceived = received;
        TFFinaVenda& s = f.open({QStringLiteral("2*789"), QStringLiteral("2*790")});
        f.choose(PaymentKind::CashPix);
        // Kind 8 takes cash and PIX only, so the card box is disabled.
        QVERIFY(!child<QLineEdit>(&s, "ceVlCartao")->isEnabled());
        type(&s, "ceVlDinheiro", QStringLiteral("20,00"));
        // 37,20 - 20,00 cash part = 17,20 left for PIX.
        QCOMPARE(boxText(&s, "ceVlPix"), QStringLiteral("17,20"));
        type(&s, "ceDINHEIRO", QStringLiteral("50,00"));
        // Change is reckoned on the cash part only: 50,00 - 20,00 = 30,00.
        QCOMPARE(boxText(&s, "ceTROCO"), QStringLiteral("30,00"));

        f.messages.queueAnswer(true);
        click(&s, "btIniciaFech");
        // The charge screen was shown, asking for the PIX part, not the sale total.
        QVERIFY(f.pixAsked);
        QCOMPARE(f.pixAsked->amount, money("17,20"));
        // The shop's key, the PIX part and the sale's number as its id.
        const QString code = f.pixAsked->code;
        QVERIFY2(code.startsWith(QStringLiteral("00020126360014br.gov.bcb.pix011411222333000181520400005303986540517.20"
                                                "5802BR5914Mercado Sao Ze6009Sao Paulo")),
                 qPrintable(code));
        // The sale's number is part of the code, so each sale gets its own charge.
        QVERIFY(code.contains(QStringLiteral("VENDA%1").arg(f.sale->number())));
        // Exactly one code must be read from the image, equal to the charge's code, and the text
        // box must hold the same code.
        QCOMPARE(f.pixRead, QStringList{f.pixAsked->code});
        QCOMPARE(f.pixText, f.pixAsked->code);

        // A cancelled charge leaves the sale as it was: nothing recorded or appended, the items
        // kept, and "Ok" and the PIX box usable to change the payment.
        if (!received) {
            QCOMPARE(f.recordedRows(), 0);
            QCOMPARE(f.appended(), QStringList());
            QVERIFY(child<QPushButton>(&s, "btIniciaFech")->isEnabled());
            QVERIFY(child<QLineEdit>(&s, "ceVlPix")->isEnabled());
            QCOMPARE(f.rows(), 2);
            return;
        }
        // The last message is the bank entry's, made for the PIX part.
        QCOMPARE(f.lastMessage(), QStringLiteral("Lançamento bancário efetuado com sucesso!"));
        QCOMPARE(f.appended(), (QStringList{QStringLiteral("------------------------------------------"),
                                            QStringLiteral("FORMA DE PAGAMENTO"),
                                            QStringLiteral("------------------------------------------"),
                                            QStringLiteral("A Vista...................:          20,00"), QString(),
                                            QStringLiteral("Dinheiro..................:          50,00"),
                                            QStringLiteral("Troco.....................:          30,00"),
                                            QStringLiteral("------------------------------------------"),
                                            QStringLiteral("Forma de Pgto: PIX"),
                                            QStringLiteral("PIX.......................:          17,20"),
                                            QStringLiteral("------------------------------------------")}));
        // The cash register gets only the 20,00 cash part; the 17,20 goes to bank account 1 as a
        // bank entry, the account set by configurePix.
        QCOMPARE(f.table(f.server, QStringLiteral("select VLLANC from CAIXA")), QStringList{QStringLiteral("20,00")});
        QCOMPARE(f.table(f.server, QStringLiteral("select VL_LANC, DESCR_LANC, ID_CONTA from LANCCB")),
                 QStringList{QStringLiteral("17,20|VENDA PIX|1")});
        QCOMPARE(f.recordedRows(), 2);
        // Once recorded the PIX part can no longer be changed.
        QVERIFY(!child<QLineEdit>(&s, "ceVlPix")->isEnabled());
        click(&s, "btPrint");
        QVERIFY(f.drawerOpened);
        // The printer is sent the very code that was charged.
        QCOMPARE(f.printedPix, code);
    }

    // Without the shop's PIX settings the sale is not committed to: the
    // operator is told what is missing before the question.
    void pixNotConfigured()
    {
        Finishing f;
        TFFinaVenda& s = f.open({QStringLiteral("1*789")});
        f.choose(PaymentKind::Pix);
        // With PIX alone the PIX part is the whole 10,00 total and cannot be edited.
        QCOMPARE(boxText(&s, "ceVlPix"), QStringLiteral("10,00"));
        QVERIFY(child<QLineEdit>(&s, "ceVlPix")->isReadOnly());
        click(&s, "btIniciaFech");
        QCOMPARE(f.lastMessage(), QStringLiteral("O PIX não está configurado: falta a chave PIX.\r\n"
                                                 "Informe-o no Cadastro do Estabelecimento."));
        // A single message: the configuration check comes before the confirmation question, and no
        // charge is made.
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(!f.pixAsked);
        QCOMPARE(f.recordedRows(), 0);
    }

    // Kind 3 over 100,00: 40,00 cash leaves 30,00 to credit and 30,00 to
    // card; the receipt gets each part's lines and the sale is recorded once.
    void splitSaleAndItsReceipt()
    {
        Finishing f;
        // Three credit instalments, and a card plan of two on the operator the card screen
        // completes from the two letters typed.
        f.credit = {.count = 3, .firstDue = QStringLiteral("10/04/2026"), .surchargePercent = {}};
        f.card = {.operatorText = QStringLiteral("VI"), .count = 2, .account = {}};
        TFFinaVenda& s = f.open({QStringLiteral("10*789")});
        // Customer 1 has a 500,00 limit with 100,00 used, so 400,00 remains (customerFields reads
        // the same customer).
        type(&s, "edCODCLI", QStringLiteral("1"));
        QCOMPARE(boxText(&s, "edNMCLI"), QStringLiteral("MARIA SILVA"));
        QCOMPARE(child<QLabel>(&s, "lblCredRest")->text(), QStringLiteral("400,00"));
        f.choose(PaymentKind::CashCreditCard);
        // This colour marks the customer box once a kind with credit or card is chosen.
        QVERIFY(child<QLineEdit>(&s, "edCODCLI")->styleSheet().contains(QStringLiteral("252, 255, 187")));
        type(&s, "ceVlDinheiro", QStringLiteral("40,00"));
        // 100,00 - 40,00 cash = 60,00, split evenly: 30,00 to credit and 30,00 to card.
        QCOMPARE(boxText(&s, "ceVlAPrazo"), QStringLiteral("30,00"));
        QCOMPARE(boxText(&s, "ceVlCartao"), QStringLiteral("30,00"));
        type(&s, "ceDINHEIRO", QStringLiteral("50,00"));

        f.messages.queueAnswer(true);
        click(&s, "btIniciaFech");
        // The credit plan's success message comes before the card plan's closing one.
        QCOMPARE(f.lastMessages(2), (QStringList{QStringLiteral("Conta a receber cadastrada com sucesso!"),
                                                 QStringLiteral("Parcelamento finalizado")}));
        QCOMPARE(f.creditAsked->amount, money("30,00"));
        QCOMPARE(f.creditAsked->customerName, QStringLiteral("MARIA SILVA"));
        QCOMPARE(f.cardAsked->amount, money("30,00"));
        QCOMPARE(f.header[6], QStringLiteral("CLIENTE: 1-MARIA SILVA"));
        const QString rule(42, QLatin1Char('-'));
        // Order: the cash part with tendered and change (50,00 - 40,00 = 10,00), then credit's 3 ×
        // 10,00 with due dates 30 days apart, then card's 2 × 15,00.
        QCOMPARE(f.appended(), (QStringList{rule,
                                            QStringLiteral("FORMA DE PAGAMENTO"),
                                            rule,
                                            QStringLiteral("A Vista...................:          40,00"),
                                            QString(),
                                            QStringLiteral("Dinheiro..................:          50,00"),
                                            QStringLiteral("Troco.....................:          10,00"),
                                            rule,
                                            QStringLiteral("Forma de Pagamento: À Prazo"),
                                            QStringLiteral("Parcelas: 3"),
                                            QStringLiteral("Valor da Parcela: 10,00"),
                                            rule,
                                            QStringLiteral("1º Vencimento.................: 10/04/2026"),
                                            QStringLiteral("2º Vencimento.................: 10/05/2026"),
                                            QStringLiteral("3º Vencimento.................: 09/06/2026"),
                                            rule,
                                            QStringLiteral("Forma de Pgto: Cartão"),
                                            QStringLiteral("Autoriz.: AUT99"),
                                            QStringLiteral("Nº Cartão: 4111"),
                                            QStringLiteral("Parcelas: 2"),
                                            QStringLiteral("Valor da Parcela: 15,00"),
                                            rule,
                                            QStringLiteral("1º Vencimento.................: 09/04/2026"),
                                            QStringLiteral("2º Vencimento.................: 09/05/2026"),
                                            rule}));
        // One sale row whose TPPGTO lists the three kinds and whose value columns hold each part.
        QCOMPARE(
            f.table(f.server, QStringLiteral("select distinct TPPGTO, VLPGDIN, VLPGCREDIARIO, VLPGCARTAO from VENDAS")),
            QStringList{QStringLiteral("Dinheiro, À Prazo, Cartão|40,00|30,00|30,00")});
        // Both plans become receivables for customer 1: card instalments of 15,00 and credit
        // instalments of 10,00.
        QCOMPARE(
            f.table(f.server,
                    QStringLiteral("select DESCRCAR, NRPARC, VLCOBRADO, CODCLI from CAR order by DESCRCAR, NRPARC")),
            (QStringList{QStringLiteral("VENDA CARTÃO|1|15,00|1"), QStringLiteral("VENDA CARTÃO|2|15,00|1"),
                         QStringLiteral("VENDA CREDIÁRIO|1|10,00|1"), QStringLiteral("VENDA CREDIÁRIO|2|10,00|1"),
                         QStringLiteral("VENDA CREDIÁRIO|3|10,00|1")}));
        // One item, so one sale row though two plans were made; the label below then drops from
        // 400,00 to 340,00, the 60,00 of credit and card together.
        QCOMPARE(f.recordedRows(), 1);
        // The labels show the credit the sale took.
        QCOMPARE(child<QLabel>(&s, "lblCredRest")->text(), QStringLiteral("340,00"));
    }

    // Kind 6 takes no cash: the cash rows are hidden and the card part is
    // booked to the bank account of a debit card; offline, to the account as
    // the terminal's copy has it, in the terminal's database.
    void creditAndDebitCard_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("bank"); // VL_LANC|DESCR_LANC|NR_CONTA|NM_BANCO
        // The bank name shows which database supplied the account: the server's copy or the
        // terminal's.
        QTest::newRow("server") << false << "30,00|VENDA CARTÃO DÉBITO|1234-5|BANCO CENTRAL";
        QTest::newRow("offline client") << true << "30,00|VENDA CARTÃO DÉBITO|1234-5|BANCO DO TERMINAL";
    }
    void creditAndDebitCard()
    {
        QFETCH(bool, offline);
        QFETCH(QString, bank);
        Finishing f(offline ? platform::InstallationMode::Client : platform::InstallationMode::Server);
        if (offline) {
            // Marked offline, the client works from its local database, so the debit operator and
            // bank account must exist there too.
            f.online = false;
            f.local.execute(
                QStringLiteral("insert into OPCARTAO (CODOPCARTAO, NMBANDEIRA, DTCAD, HRCAD, TX_ADM, NR_DIAS, "
                               "TPCARTAO) values (4, 'ELO', '2026-01-01', '09:00', 2, 0, 'Débito')"));
            // Same account number as the server's, another bank name.
            f.local.execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) "
                                           "values (1, 'BANCO DO TERMINAL', '1234-5', '0001', 0)"));
        }
        // The database the sale is recorded in: the terminal's own when offline.
        data::Connection& sales = offline ? f.local : f.server;
        // The account typed, "1234", books the entry to account "1234-5".
        f.card = {.operatorText = QStringLiteral("EL"), .count = 1, .account = QStringLiteral("1234")};
        TFFinaVenda& s = f.open({QStringLiteral("10*789")});
        type(&s, "edCODCLI", QStringLiteral("1"));
        f.choose(PaymentKind::CreditCard);
        // Kind 6 takes no cash, so the cash part is hidden and the tendered box disabled.
        QVERIFY(!child<QWidget>(&s, "ceVlDinheiro")->isVisible());
        QVERIFY(!child<QLineEdit>(&s, "ceDINHEIRO")->isEnabled());
        type(&s, "ceVlAPrazo", QStringLiteral("70,00"));
        // 100,00 - 70,00 credit = 30,00 to the card.
        QCOMPARE(boxText(&s, "ceVlCartao"), QStringLiteral("30,00"));

        f.messages.queueAnswer(true);
        click(&s, "btIniciaFech");
        QCOMPARE(f.lastMessages(3), (QStringList{QStringLiteral("Conta a receber cadastrada com sucesso!"),
                                                 QStringLiteral("Lançamento bancário efetuado com sucesso!"),
                                                 QStringLiteral("Parcelamento finalizado")}));
        QVERIFY(f.appended().contains(QStringLiteral("Forma de Pgto: Cartão Débito")));
        QCOMPARE(f.table(sales, QStringLiteral("select VL_LANC, DESCR_LANC, NR_CONTA, NM_BANCO from LANCCB")),
                 QStringList{bank});
        QCOMPARE(f.table(sales, QStringLiteral("select distinct DESCRCAR from CAR")),
                 QStringList{QStringLiteral("VENDA CREDIÁRIO")});
        // A debit card's value goes to VLPGCARTAODEB, leaving VLPGCARTAO at 0,00.
        QCOMPARE(f.table(sales, QStringLiteral("select distinct VLPGCREDIARIO, VLPGCARTAO, VLPGCARTAODEB from VENDAS")),
                 QStringList{QStringLiteral("70,00|0,00|30,00")});
        // Offline, the bank entry is written to the terminal's database only.
        if (offline)
            QCOMPARE(f.server.queryValue(QStringLiteral("select count(*) from LANCCB")).toInt(), 0);
    }

    // What "Ok" refuses leaves the sale as it was: nothing recorded, the
    // items still in progress, "Ok" still there.
    void refusedAtOk_data()
    {
        // A kind of -1 leaves the combo untouched, so no payment kind is chosen.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("text");
        QTest::newRow("no kind") << -1 << ""
                                 << ""
                                 << ""
                                 << "Você precisa selecionar uma forma de pagamento!";
        QTest::newRow("credit without a customer") << 1 << ""
                                                   << ""
                                                   << ""
                                                   << "Você precisa informar um cliente!";
        QTest::newRow("cash without tendering") << 0 << ""
                                                << ""
                                                << ""
                                                << "Dinheiro não informado!";
        // Kind 4 with 60,00 cash and 10,00 credit sums 70,00, short of the 100,00 total.
        QTest::newRow("parts below the total") << 4 << "1"
                                               << "60,00"
                                               << "10,00"
                                               << "Os valores do pagamento não conferem com o total a pagar!\r\n"
                                                  "À Vista 60,00 + A Prazo 10,00 + Cartão 0,00 devem somar 100,00.";
        // 120,00 cash on a 100,00 sale leaves -20,00 to credit, refused though the parts do add up
        // to 100,00.
        QTest::newRow("a negative part") << 4 << "1"
                                         << "120,00"
                                         << ""
                                         << "Os valores do pagamento não conferem com o total a pagar!\r\n"
                                            "À Vista 120,00 + A Prazo -20,00 + Cartão 0,00 devem somar 100,00.";
    }

    void refusedAtOk()
    {
        QFETCH(int, kind);
        QFETCH(QString, customer);
        QFETCH(QString, cash);
        QFETCH(QString, credit);
        QFETCH(QString, text);
        Finishing f;
        TFFinaVenda& s = f.open({QStringLiteral("10*789")});
        if (!customer.isEmpty())
            type(&s, "edCODCLI", customer);
        if (kind >= 0)
            f.choose(PaymentKind(kind));
        if (!cash.isEmpty())
            type(&s, "ceVlDinheiro", cash);
        // setText, not type(): without Enter the screen never recomputes the other parts, so "Ok"
        // sees the credit as given.
        if (!credit.isEmpty())
            child<QLineEdit>(&s, "ceVlAPrazo")->setText(credit);
        click(&s, "btIniciaFech");
        QCOMPARE(f.lastMessage(), text);
        // Refusals are plain messages; the confirmation question is never reached.
        QVERIFY(!f.messages.shown().last().isQuestion());
        QCOMPARE(f.recordedRows(), 0);
        QCOMPARE(f.rows(), 1);
        QVERIFY(child<QPushButton>(&s, "btIniciaFech")->isEnabled());
        // The credit plan screen was never opened.
        QVERIFY(!f.creditAsked);
    }

    // Amounts the operator cannot mean are refused with their own text, on
    // leaving the box and again at "Ok", and the sale stays as it was.
    void unmeantAmounts_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        const QString tooLong = QStringLiteral("123456789012345678");
        const QString limit = QStringLiteral("\r\rInforme no máximo 12 dígitos antes da vírgula.");
        // At most 12 digits are accepted before the comma, so both 18 and 13 digits are refused.
        QTest::newRow("18-digit cash") << "ceDINHEIRO" << tooLong << "Valor inválido em Dinheiro: " + tooLong + limit;
        QTest::newRow("13-digit cash") << "ceDINHEIRO"
                                       << "1000000000000"
                                       << "Valor inválido em Dinheiro: 1000000000000" + limit;
        QTest::newRow("18-digit discount")
            << "ceVlDesc" << tooLong << "Valor inválido em Desconto (R$): " + tooLong + limit;
        // One cent over the 100,00 total.
        QTest::newRow("discount above the sale") << "ceVlDesc"
                                                 << "100,01"
                                                 << "O desconto não pode ser maior que o total da venda!";
    }

    void unmeantAmounts()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        Finishing f;
        TFFinaVenda& s = f.open({QStringLiteral("10*789")});
        f.choose(PaymentKind::Cash);
        // `box` is a data column; toLatin1 gives the object name type() needs.
        type(&s, box.toLatin1().constData(), typed);
        QCOMPARE(f.lastMessage(), text);
        // The refused amount changes nothing: the total stays 100,00 and no discount is stored on
        // the items.
        QCOMPARE(boxText(&s, "ceTotal"), QStringLiteral("100,00"));
        QCOMPARE(f.table(f.local, QStringLiteral("select sum(VL_TOT_DESC) from VENDASTMP")),
                 QStringList{QStringLiteral("0,00")});
        // For the tendered cash the same message must come again at "Ok".
        if (box == QLatin1String("ceDINHEIRO")) {
            click(&s, "btIniciaFech");
            QCOMPARE(f.lastMessage(), text);
        }
        QCOMPARE(f.recordedRows(), 0);
        QCOMPARE(f.rows(), 1);
    }

    void tenderedBelowTheCashPart()
    {
        Finishing f;
        TFFinaVenda& s = f.open({QStringLiteral("2*789"), QStringLiteral("2*790")});
        f.choose(PaymentKind::Cash);
        // One cent below the 37,20 cash part.
        type(&s, "ceDINHEIRO", QStringLiteral("37,19"));
        QCOMPARE(f.lastMessage(), QStringLiteral("O dinheiro não pode ser inferior ao valor a vista!"));
        // The refused amount is cleared rather than kept, and the change reset.
        QCOMPARE(boxText(&s, "ceDINHEIRO"), QStringLiteral("0,00"));
        QCOMPARE(boxText(&s, "ceTROCO"), QStringLiteral("0,00"));
    }

    // Enter in the percentage left at 0 leads on to the discount in R$.
    void enterFromNoPercentageReachesTheValue()
    {
        Finishing f;
        TFFinaVenda& s = f.open({QStringLiteral("1*789")});
        // Focus changes need an active window; offscreen it has to be waited for.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        auto* percent = child<QLineEdit>(&s, "cePctDesc");
        percent->setFocus();
        QTest::keyClick(percent, Qt::Key_Return);
        // QTRY_COMPARE waits for the focus to arrive; the short wait and second check then catch
        // focus that moves away again.
        QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(&s, "ceVlDesc"));
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&s, "ceVlDesc"));
    }

    // A percentage replaces every item's discount; F2 takes it away again;
    // a value discount leaves exactly the total less the value.
    void saleDiscount()
    {
        Finishing f;
        TFFinaVenda& s = f.open({QStringLiteral("1*789"), QStringLiteral("2*790")});
        // An item discount of 1,00 on product 5, the one unit of "789" at 10,00.
        f.local.execute(QStringLiteral("update VENDASTMP set VL_UNIT_DESC = 1, VL_TOT_DESC = 1, VLTOTALCOBRADO = 9 "
                                       "where CODPROD = 5"));
        f.choose(PaymentKind::Cash);
        type(&s, "cePctDesc", QStringLiteral("10"));
        // 10% of the 27,20 subtotal (10,00 + 17,20) is 2,72, leaving 24,48.
        QCOMPARE(boxText(&s, "ceVlDesc"), QStringLiteral("2,72"));
        QCOMPARE(boxText(&s, "ceTotal"), QStringLiteral("24,48"));
        QCOMPARE(boxText(&s, "ceVlDinheiro"), QStringLiteral("24,48"));
        // Each item's discount becomes 10%: 1,00 of 10,00 (as before) and 1,72 of 17,20, charging
        // 9,00 and 15,48.
        QCOMPARE(f.table(f.local, QStringLiteral("select VL_TOT_DESC, VLTOTALCOBRADO from VENDASTMP order by CODPROD")),
                 (QStringList{QStringLiteral("1,00|9,00"), QStringLiteral("1,72|15,48")}));
        const QString rule(42, QLatin1Char('-'));
        // The body's last five lines: a rule, subtotal, discount, a rule under the values, and the
        // total.
        QCOMPARE(f.body.mid(f.body.size() - 5),
                 (QStringList{rule, QStringLiteral("Sub Total.................:          27,20"),
                              QStringLiteral("Desconto..................:           2,72"),
                              QString(27, QLatin1Char(' ')) + QString(15, QLatin1Char('-')),
                              QStringLiteral("Total.....................:          24,48")}));
        // The lower-case word belongs to an item's own discount line (see
        // secondCopyIsThePrintedReceipt); under a sale discount no item shows one.
        QVERIFY(!f.body.join(QLatin1Char('\n')).contains(QStringLiteral("desconto")));
        // Once given, leaving the fields again changes nothing.
        type(&s, "ceVlDesc", QStringLiteral("5,00"));
        // Once a discount is given, a value typed in the R$ box is ignored.
        QCOMPARE(boxText(&s, "ceTotal"), QStringLiteral("24,48"));

        // F2 in the percentage box takes the sale discount off every item.
        QTest::keyClick(child<QLineEdit>(&s, "cePctDesc"), Qt::Key_F2);
        QCOMPARE(boxText(&s, "ceTotal"), QStringLiteral("27,20"));
        QCOMPARE(boxText(&s, "cePctDesc"), QStringLiteral("0,00"));
        QCOMPARE(f.table(f.local, QStringLiteral("select sum(VL_TOT_DESC) from VENDASTMP")),
                 QStringList{QStringLiteral("0,00")});
        // The remove button is enabled only while a sale discount is given.
        QVERIFY(!child<QPushButton>(&s, "btRemoveDesc")->isEnabled());

        type(&s, "ceVlDesc", QStringLiteral("7,20"));
        // 27,20 - 7,20 = 20,00.
        QCOMPARE(boxText(&s, "ceTotal"), QStringLiteral("20,00"));
        QCOMPARE(f.table(f.local, QStringLiteral("select sum(VLTOTALCOBRADO) from VENDASTMP")),
                 QStringList{QStringLiteral("20,00")});

        // Leaving without finishing takes the sale discount away.
        QTest::keyClick(&s, Qt::Key_Escape);
        // Escape closes finishing without recording.
        QVERIFY(!s.isVisible());
        // Leaving restores the items: no discount and 27,20 charged.
        QCOMPARE(f.table(f.local, QStringLiteral("select sum(VL_TOT_DESC), sum(VLTOTALCOBRADO) from VENDASTMP")),
                 QStringList{QStringLiteral("0,00|27,20")});
    }

    // The credit check reads the customer again at "Ok": a limit of 0 is
    // never checked; over the limit the operator may ask for a new one.
    void creditLimit_data()
    {
        QTest::addColumn<int>("customer");
        // When set, customer 1's remaining credit on the server is overwritten after the screen
        // has read it; the check at "Ok" must see the new value.
        QTest::addColumn<QString>("remainingNow");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("raise");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("recorded");
        // Customer 1 has 400,00 left against the 100,00 sale.
        QTest::newRow("within the limit") << 1 << ""
                                          << "Usuário" << false << "" << true;
        QTest::newRow("used up on another terminal meanwhile") << 1 << "50"
                                                               << "Usuário" << false << "" << false;
        QTest::newRow("over: authorisation") << 1 << "50"
                                             << "Usuário" << true << "TFLoginAutoriz" << false;
        // Raising the limit opens the authorisation login for a plain user and the customer
        // registry for an administrator.
        QTest::newRow("over: the administrator's registry") << 1 << "50"
                                                            << "Administrador" << true << "TFCadCliente" << false;
        // Customer 2 keeps a limit of 0, which is never checked.
        QTest::newRow("no limit kept") << 2 << ""
                                       << "Usuário" << false << "" << true;
    }

    void creditLimit()
    {
        QFETCH(int, customer);
        QFETCH(QString, remainingNow);
        QFETCH(QString, group);
        QFETCH(bool, raise);
        QFETCH(QString, opened);
        QFETCH(bool, recorded);
        Finishing f;
        f.session.setUserGroup(group);
        // One instalment, so the credit plan needs a single due date.
        f.credit.count = 1;
        TFFinaVenda& s = f.open({QStringLiteral("10*789")});
        type(&s, "edCODCLI", QString::number(customer));
        f.choose(PaymentKind::Credit);
        // Green while the remaining credit covers the sale.
        if (customer == 1)
            QCOMPARE(child<QLabel>(&s, "lblCredRest")->styleSheet(), QStringLiteral("color: green;"));
        if (!remainingNow.isEmpty())
            f.server.execute(QStringLiteral("update CLIENTE set CREDREST = ? where CODCLI = 1"),
                             {QVariant::fromValue(money(remainingNow.toUtf8()))});
        // The limit question gets `raise`, queued ahead of the yes for the confirmation question.
        if (!recorded)
            f.messages.queueAnswer(raise);
        f.messages.queueAnswer(true);
        click(&s, "btIniciaFech");
        QCOMPARE(f.recordedRows() > 0, recorded);
        if (!recorded) {
            QCOMPARE(f.messages.shown().last().text,
                     QStringLiteral("Limite de crédito ultrapassado!\r\nDeseja alterar o limite para este cliente? \r\n"
                                    "Será necessário digitar uma senha de Administrador!"));
            // The label is read again at "Ok": red and showing the new 50,00.
            QCOMPARE(child<QLabel>(&s, "lblCredRest")->styleSheet(), QStringLiteral("color: red;"));
            QCOMPARE(child<QLabel>(&s, "lblCredRest")->text(), QStringLiteral("50,00"));
            // The limit refusal stops before the confirmation question, so its queued yes is still
            // waiting.
            QCOMPARE(f.messages.pendingAnswers(), 1);
            QVERIFY(child<QPushButton>(&s, "btIniciaFech")->isEnabled());
        }
        // The screens opened, joined by commas; empty when the limit is not raised.
        QCOMPARE(f.opened.join(QLatin1Char(',')), opened);
    }

    // Names are looked up as they are typed; the list stands in for the
    // split panel until a customer is taken.
    void customerFields()
    {
        Finishing f;
        // A name containing "%" that shares its first letters with customer 1.
        f.server.execute(
            QStringLiteral("insert into CLIENTE (CODCLI, NMCLI, LIMCRED, CREDUS, CREDREST, DTCAD, HRCAD, USUARIO) "
                           "values (3, 'MARCOS 100%', 0, 0, 0, '2026-01-01', '09:00', 'adm')"));
        TFFinaVenda& s = f.open({QStringLiteral("10*789")});
        auto* name = child<QLineEdit>(&s, "edNMCLI");
        QTest::keyClicks(name, QStringLiteral("MAR"));
        auto* list = child<QTableWidget>(&s, "grdClientes");
        // Typing a name swaps the data panel for the list of matches.
        QCOMPARE(child<QStackedWidget>(&s, "pnlDados")->currentWidget(), list);
        // The three letters typed match two customers: customer 1 and the one inserted above.
        QCOMPARE(list->rowCount(), 2);
        // Down moves into the list and fills the code from the selected row.
        QTest::keyClick(name, Qt::Key_Down);
        QCOMPARE(boxText(&s, "edCODCLI"), QStringLiteral("1"));
        // Enter takes the customer: name, limit and used credit are loaded and the list hides
        // again.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(boxText(&s, "edNMCLI"), QStringLiteral("MARIA SILVA"));
        QCOMPARE(child<QLabel>(&s, "lblLimCred")->text(), QStringLiteral("500,00"));
        QCOMPARE(child<QLabel>(&s, "lblCredUs")->text(), QStringLiteral("100,00"));
        // Green: 400,00 of the 500,00 limit remains against a 100,00 sale.
        QCOMPARE(child<QLabel>(&s, "lblCredRest")->styleSheet(), QStringLiteral("color: green;"));
        QVERIFY(!list->isVisible());

        // "%" is a character of the name, not a pattern.
        name->clear();
        QTest::keyClicks(name, QStringLiteral("MARCOS 100%"));
        QCOMPARE(list->rowCount(), 1);
        name->clear();
        // Nothing matches: "%" is compared as itself, not as a wildcard.
        QTest::keyClicks(name, QStringLiteral("M%"));
        QCOMPARE(list->rowCount(), 0);

        // Cleared so lastMessage reflects only the lookup below.
        f.messages.clear();
        // An unknown code clears the code, the name and the credit label.
        type(&s, "edCODCLI", QStringLiteral("99"));
        QCOMPARE(f.lastMessage(), QStringLiteral("Cliente não localizado!"));
        QVERIFY(boxText(&s, "edCODCLI").isEmpty());
        QVERIFY(boxText(&s, "edNMCLI").isEmpty());
        QVERIFY(child<QLabel>(&s, "lblCredRest")->text().isEmpty());

        // The search button goes through the fixture's findCustomer, which always returns customer
        // 2.
        click(&s, "btLocCliente");
        QCOMPARE(boxText(&s, "edNMCLI"), QStringLiteral("JOSE COSTA"));
    }

    // A failed recording leaves nothing recorded and the screen ready for
    // "Ok" again with the receipt as it was; an answer lost after the commit,
    // or the server lost once the sale is recorded, still finishes the sale,
    // once.
    void failedRecordingCanBeRepeated_data()
    {
        // afterCommit: the commit ran but its answer was lost; afterRecording: the first server
        // statement after recording returned fails instead.
        QTest::addColumn<bool>("afterCommit");
        QTest::addColumn<bool>("afterRecording");
        QTest::newRow("connection lost before the commit") << false << false;
        QTest::newRow("answer to the commit lost") << true << false;
        QTest::newRow("server lost once the sale is recorded") << true << true;
    }

    void failedRecordingCanBeRepeated()
    {
        QFETCH(bool, afterCommit);
        QFETCH(bool, afterRecording);
        Finishing f;
        TFFinaVenda& s = f.open({QStringLiteral("2*789"), QStringLiteral("2*790")});
        if (afterRecording) // the credit it took is shown once recorded
            type(&s, "edCODCLI", QStringLiteral("1"));
        f.choose(PaymentKind::Cash);
        type(&s, "ceDINHEIRO", QStringLiteral("40,00"));
        // The first server commit fails with a lost connection, before or after it ran as
        // afterStep says.
        const data::FaultInjection::Fault lost{.role = data::Role::Server,
                                               .step = data::Step::Commit,
                                               .occurrence = 1,
                                               .error = data::FaultInjection::Error::ConnectionLost,
                                               .afterStep = afterCommit};
        // Armed only once recording returns, so the sale itself is committed and the next server
        // statement fails.
        if (afterRecording)
            f.afterRecording = [&] {
                data::FaultInjection::fail({.role = data::Role::Server,
                                            .step = data::Step::Execute,
                                            .occurrence = 1,
                                            .error = data::FaultInjection::Error::ConnectionLost});
            };
        else
            data::FaultInjection::fail(lost);
        f.messages.queueAnswer(true);
        click(&s, "btIniciaFech");
        // Disarmed right after the click, so the retry and the checks run against a working
        // server.
        data::FaultInjection::disarm();
        // Failed before the commit: an error is shown, nothing recorded or appended, the items
        // kept and "Ok" enabled, so a second "Ok" records the sale.
        if (!afterCommit) {
            QCOMPARE(f.messages.shown().last().caption, QStringLiteral("Erro"));
            QCOMPARE(f.recordedRows(), 0);
            QCOMPARE(f.rows(), 2);
            QCOMPARE(f.appended(), QStringList());
            QVERIFY(child<QPushButton>(&s, "btIniciaFech")->isEnabled());
            f.messages.queueAnswer(true);
            click(&s, "btIniciaFech");
        }
        // In every row the sale ends recorded once: two item rows, no items left and the three
        // cash lines appended, as in cashSale.
        QCOMPARE(f.lastMessage(), QStringLiteral("Venda finalizada"));
        QCOMPARE(f.recordedRows(), 2);
        QCOMPARE(f.rows(), 0);
        QCOMPARE(f.appended().size(), 3);
        QVERIFY(!child<QPushButton>(&s, "btIniciaFech")->isEnabled());
        QVERIFY(child<QPushButton>(&s, "btPrint")->isEnabled());
    }

    // The second copy of a finished sale is the receipt finishing printed,
    // line for line, with "2a Via" under the title.
    void secondCopyIsThePrintedReceipt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("itemDiscount");
        QTest::addColumn<QString>("salePercent");
        QTest::addColumn<QString>("cashPart");
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QString>("shownLine"); // a line the receipt must hold
        // 50,00 on 37,20 leaves 12,80.
        QTest::newRow("cash with change")
            << int(PaymentKind::Cash) << QString() << false << QString() << QString() << QStringLiteral("50,00")
            << QStringLiteral("Troco.....................:          12,80");
        // Item 789 gets 1,00 off its 20,00 and is charged 19,00.
        QTest::newRow("item discount") << int(PaymentKind::Cash) << QString() << true << QString() << QString()
                                       << QStringLiteral("40,00")
                                       << QStringLiteral("desconto          -1,00            19,00");
        // The sale percentage replaces the item discount: 10% of 37,20 is 3,72.
        QTest::newRow("item discount, then a sale discount")
            << int(PaymentKind::Cash) << QString() << true << QStringLiteral("10") << QString()
            << QStringLiteral("40,00") << QStringLiteral("Desconto..................:           3,72");
        // Three instalments, as f.credit sets below.
        QTest::newRow("credit in instalments") << int(PaymentKind::Credit) << QStringLiteral("1") << false << QString()
                                               << QString() << QString() << QStringLiteral("Parcelas: 3");
        QTest::newRow("card") << int(PaymentKind::Card) << QStringLiteral("1") << false << QString() << QString()
                              << QString() << QStringLiteral("Forma de Pgto: Cartão");
        // 20,00 in cash leaves 17,20 to PIX.
        QTest::newRow("cash and PIX") << int(PaymentKind::CashPix) << QString() << false << QString()
                                      << QStringLiteral("20,00") << QStringLiteral("50,00")
                                      << QStringLiteral("PIX.......................:          17,20");
    }
    void secondCopyIsThePrintedReceipt()
    {
        QFETCH(int, kind);
        QFETCH(QString, customer);
        QFETCH(bool, itemDiscount);
        QFETCH(QString, salePercent);
        QFETCH(QString, cashPart);
        QFETCH(QString, tendered);
        QFETCH(QString, shownLine);
        Finishing f;
        // PIX is configured in every row so the PIX row can charge.
        f.configurePix();
        f.credit = {.count = 3, .firstDue = QStringLiteral("10/04/2026"), .surchargePercent = {}};
        f.card = {.operatorText = QStringLiteral("VI"), .count = 2, .account = {}};
        // VLSUBTOTAL - 1 keeps the item's charged total in step with the 1,00 discount whatever
        // its quantity.
        TFFinaVenda& s = f.open({QStringLiteral("2*789"), QStringLiteral("2*790")}, [&f, itemDiscount] {
            if (itemDiscount)
                f.local.execute(QStringLiteral("update VENDASTMP set VL_UNIT_DESC = 1, VL_TOT_DESC = 1, "
                                               "VLTOTALCOBRADO = VLSUBTOTAL - 1 where CODPROD = 5"));
        });
        // Kept to read the recorded sale back once finishing is done.
        const qint32 number = f.sale->number();
        if (!customer.isEmpty())
            type(&s, "edCODCLI", customer);
        f.choose(PaymentKind(kind));
        if (!salePercent.isEmpty())
            type(&s, "cePctDesc", salePercent);
        if (!cashPart.isEmpty())
            type(&s, "ceVlDinheiro", cashPart);
        if (!tendered.isEmpty())
            type(&s, "ceDINHEIRO", tendered);
        f.messages.queueAnswer(true);
        click(&s, "btIniciaFech");
        QCOMPARE(f.recordedRows(), 2);
        click(&s, "btPrint");
        // On failure the whole printed receipt is shown.
        QVERIFY2(f.printed.contains(shownLine), qPrintable(f.printed.join(QLatin1Char('\n'))));

        // The copy is rebuilt only from what the server holds for that sale number.
        const std::optional<pos::RecordedSale> recorded = pos::readRecordedSale(f.server, number);
        QVERIFY(recorded);
        QStringList copy =
            pos::receiptCopy(pos::readReceiptCompany(f.server), *recorded, QStringLiteral("VOLTE SEMPRE!"));
        QCOMPARE(copy.takeAt(5), QString(17, QLatin1Char(' ')) + QStringLiteral("2a Via"));
        QCOMPARE(copy, f.printed);
    }

    // The answer to the first "Ok" is lost after the sale was recorded; at
    // the retry, perhaps with another payment, the sale is found recorded:
    // the operator is told, the receipt shows the payment that was recorded
    // and the drawer opens only when that took cash. Unreadable, no receipt
    // is printed at all.
    void retryFindsTheSaleRecorded_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("retry");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("recordedKind"); // TPPGTO
        QTest::addColumn<QString>("paymentLine");  // a line of the recorded payment
        QTest::addColumn<QString>("retryLine");    // a line only the retry's payment shows
        QTest::addColumn<QString>("customerLine");
        QTest::addColumn<bool>("drawer");
        const int cash = int(PaymentKind::Cash);
        const int card = int(PaymentKind::Card);
        const int credit = int(PaymentKind::Credit);
        const QString cashLine = QStringLiteral("Dinheiro..................:          40,00");
        const QString cardLine = QStringLiteral("Forma de Pgto: Cartão");
        // Same payment twice: cash is recorded, so the drawer opens.
        QTest::newRow("same payment") << false << cash << cash << true << "Dinheiro" << cashLine << QString()
                                      << "CLIENTE: -" << true;
        // Card recorded first: the retry's cash line must not appear and the drawer stays shut.
        QTest::newRow("card first, cash at the retry")
            << false << card << cash << true << "Cartão" << cardLine << cashLine << "CLIENTE: 1-MARIA SILVA" << false;
        QTest::newRow("cash first, card at the retry")
            << false << cash << card << true << "Dinheiro" << cashLine << cardLine << "CLIENTE: -" << true;
        // Offline the sale lives in the terminal's database, where the first, credit payment was
        // recorded.
        QTest::newRow("offline, credit first, cash at the retry")
            << true << credit << cash << true << "À Prazo" << QStringLiteral("Forma de Pagamento: À Prazo") << cashLine
            << "CLIENTE: 1-MARIA SILVA" << false;
        // The recorded sale cannot be read at the retry: no receipt, printing disabled.
        QTest::newRow("recorded sale unreadable at the retry")
            << false << card << cash << false << "Cartão" << QString() << QString() << "" << false;
    }

    void retryFindsTheSaleRecorded()
    {
        QFETCH(bool, offline);
        QFETCH(int, first);
        QFETCH(int, retry);
        QFETCH(bool, readable);
        QFETCH(QString, recordedKind);
        QFETCH(QString, paymentLine);
        QFETCH(QString, retryLine);
        QFETCH(QString, customerLine);
        QFETCH(bool, drawer);
        Finishing f(offline ? platform::InstallationMode::Client : platform::InstallationMode::Server);
        f.online = !offline;
        data::Connection& sales = offline ? f.local : f.server;
        f.card = {.operatorText = QStringLiteral("VI"), .count = 1, .account = {}};
        TFFinaVenda& s = f.open({QStringLiteral("2*789"), QStringLiteral("2*790")});
        const qint32 number = f.sale->number();
        // Kinds other than cash get customer 1; cash is tendered 40,00 on the 37,20 total.
        const auto pay = [&](int kind) {
            if (PaymentKind(kind) != PaymentKind::Cash)
                type(&s, "edCODCLI", QStringLiteral("1"));
            f.choose(PaymentKind(kind));
            if (PaymentKind(kind) == PaymentKind::Cash)
                type(&s, "ceDINHEIRO", QStringLiteral("40,00"));
            f.messages.queueAnswer(true);
            click(&s, "btIniciaFech");
        };

        // Recorded, but the connection went with the commit's answer and
        // did not come back for the check that follows.
        data::FaultInjection::fail({.role = offline ? data::Role::Local : data::Role::Server,
                                    .step = data::Step::Commit,
                                    .occurrence = 1,
                                    .error = data::FaultInjection::Error::ConnectionLost,
                                    .afterStep = true,
                                    .lasting = !offline});
        // The first attempt records the sale but reports an error; `lasting`, set only for the
        // server, keeps it failing for the check that follows.
        pay(first);
        data::FaultInjection::disarm();
        QCOMPARE(f.messages.shown().last().caption, QStringLiteral("Erro"));
        // Both item rows are already recorded.
        QCOMPARE(f.table(sales, QStringLiteral("select count(*) from VENDAS")), QStringList{QStringLiteral("2")});
        QVERIFY(child<QPushButton>(&s, "btIniciaFech")->isEnabled());

        // Armed after recording, so the retry finds the sale recorded but cannot read how it was
        // paid.
        if (!readable)
            f.afterRecording = [] {
                data::FaultInjection::fail({.role = data::Role::Server,
                                            .step = data::Step::Execute,
                                            .occurrence = 1,
                                            .error = data::FaultInjection::Error::ConnectionLost,
                                            .lasting = true});
            };
        pay(retry);
        data::FaultInjection::disarm();
        // Held once, as the first attempt paid it.
        QCOMPARE(f.table(sales, QStringLiteral("select TPPGTO, count(*) from VENDAS group by TPPGTO")),
                 QStringList{recordedKind + QStringLiteral("|2")});
        // A cash register entry exists only when the first attempt was cash, whatever the retry
        // chose.
        QCOMPARE(f.table(sales, QStringLiteral("select count(*) from CAIXA")),
                 QStringList{QString::number(int(PaymentKind(first) == PaymentKind::Cash))});
        QCOMPARE(f.rows(), 0);
        QVERIFY(!child<QPushButton>(&s, "btIniciaFech")->isEnabled());
        // A warning, not an error: the sale is closed as recorded.
        QCOMPARE(f.messages.shown().last().caption, QStringLiteral("Atenção"));

        if (!readable) {
            QCOMPARE(f.lastMessage(),
                     QStringLiteral("A venda nº %1 já estava gravada, mas não foi possível ler como foi paga.\r\n"
                                    "Imprima o cupom pela 2ª Via de Cupom Não Fiscal e confira o pagamento nele.")
                         .arg(number));
            QCOMPARE(f.appended(), QStringList());
            // Printing is disabled, and "Encerrar" prints nothing and leaves the drawer shut.
            QVERIFY(!child<QPushButton>(&s, "btPrint")->isEnabled());
            click(&s, "BitBtn4");
            QVERIFY(f.printed.isEmpty());
            QVERIFY(!f.drawerOpened);
            QCOMPARE(f.lastMessage(), QStringLiteral("Venda encerrada!"));
            return;
        }
        QCOMPARE(f.lastMessage(), QStringLiteral("A venda nº %1 já estava gravada.\r\n"
                                                 "Confira o cupom: ele mostra o pagamento que foi gravado, não o "
                                                 "informado agora.")
                                      .arg(number));
        // The receipt the first attempt recorded: its items, totals and the
        // payment recorded, nothing of the retry's.
        const std::optional<pos::RecordedSale> recorded = pos::readRecordedSale(sales, number);
        QVERIFY(recorded);
        // The body rebuilt from the recorded sale must be what the screen showed.
        const QStringList body = pos::recordedReceiptDraft({}, *recorded).body();
        QCOMPARE(f.body, body);
        QVERIFY2(body.contains(paymentLine), qPrintable(body.join(QLatin1Char('\n'))));
        QCOMPARE(f.header[6], customerLine);
        click(&s, "btPrint");
        // The printed receipt holds the same body after its first 11 lines.
        QCOMPARE(f.printed.mid(11, body.size()), body);
        if (!retryLine.isEmpty())
            QVERIFY(!f.printed.contains(retryLine));
        QCOMPARE(f.drawerOpened, drawer);
    }

    // Offline, a client terminal finds its customers and records the sale in
    // its own database; the message comes from there too.
    void offlineClient()
    {
        Finishing f(platform::InstallationMode::Client);
        f.online = false;
        // Local rows differ from the server's, so where names and the message come from is
        // visible.
        f.local.execute(QStringLiteral("update CLIENTE set NMCLI = 'MARIA LOCAL' where CODCLI = 1"));
        f.local.execute(QStringLiteral("update MSGCF set MSG = 'MENSAGEM DO TERMINAL'"));
        TFFinaVenda& s = f.open({QStringLiteral("1*789")});
        auto* name = child<QLineEdit>(&s, "edNMCLI");
        QTest::keyClicks(name, QStringLiteral("MARIA L"));
        // The letters typed match only the local name.
        QCOMPARE(child<QTableWidget>(&s, "grdClientes")->rowCount(), 1);
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(boxText(&s, "edCODCLI"), QStringLiteral("1"));
        f.choose(PaymentKind::Credit);
        f.messages.queueAnswer(true);
        click(&s, "btIniciaFech");
        QCOMPARE(f.lastMessage(), QStringLiteral("Conta a receber cadastrada com sucesso!"));
        QCOMPARE(f.table(f.local, QStringLiteral("select TPPGTO, VLPGCREDIARIO from VENDAS")),
                 QStringList{QStringLiteral("À Prazo|10,00")});
        // Nothing reaches the server's VENDAS.
        QCOMPARE(f.recordedRows(), 0);
        click(&s, "btPrint");
        QCOMPARE(f.printed.last(), QStringLiteral("MENSAGEM DO TERMINAL"));
    }

    // Model 1 prints the A4 note of the recorded sale at "Encerrar"; a
    // printer that fails is reported and the recorded sale closes anyway.
    void a4Note_data()
    {
        QTest::addColumn<bool>("printerFails");
        QTest::newRow("printed") << false;
        QTest::newRow("printer fails") << true;
    }
    void a4Note()
    {
        QFETCH(bool, printerFails);
        Finishing f;
        f.notePrinterFails = printerFails;
        // MODELOCUPOM 1 in the installation's config selects the A4 note; it is saved before open
        // so the screen reads it.
        platform::IniFile config(platform::InstallRoot(f.root.path()).configZozIni());
        config.writeInt(QStringLiteral("FORMVENDAS"), QStringLiteral("MODELOCUPOM"), 1);
        QVERIFY(config.save());
        TFFinaVenda& s = f.open({QStringLiteral("1*789")});
        f.choose(PaymentKind::Cash);
        type(&s, "ceDINHEIRO", QStringLiteral("10,00"));
        f.messages.queueAnswer(true);
        click(&s, "btIniciaFech");
        click(&s, "btPrint");
        QCOMPARE(f.lastMessage(),
                 QStringLiteral("A impressão para o modelo A4 iniciará quando a venda for encerrada!"));
        // With the A4 model "Imprimir" prints no receipt, only tells when the note will print.
        QVERIFY(f.printed.isEmpty());
        const qint32 number = f.sale->number();
        click(&s, "BitBtn4");
        // The note gets the sale number; with the printer failing nothing is printed.
        QCOMPARE(f.notePrinted, printerFails ? 0 : number);
        if (printerFails) {
            const auto& shown = f.messages.shown();
            QVERIFY(shown.size() >= 2);
            // The printer's message, with a line saying the sale is recorded, comes just before
            // "Venda encerrada!".
            QCOMPARE(
                shown[shown.size() - 2].text,
                QStringLiteral("Impressora desligada.\r\nA venda está gravada; a nota pode ser impressa depois pela 2ª "
                               "via de cupom."));
        }
        QCOMPARE(f.lastMessage(), QStringLiteral("Venda encerrada!"));
        QCOMPARE(s.result(), int(QDialog::Accepted));
    }
    // A card payment may go without a customer once the operator says so;
    // "No" leads back to the customer code with nothing recorded. A sale
    // from a pre-sale settled its customer at the counter: no question.
    void cardWithoutCustomer_data()
    {
        QTest::addColumn<bool>("fromPreSale");
        QTest::addColumn<bool>("proceed");
        QTest::newRow("proceeds") << false << true;
        QTest::newRow("goes back to the customer") << false << false;
        QTest::newRow("from a pre-sale") << true << true;
    }
    void cardWithoutCustomer()
    {
        QFETCH(bool, fromPreSale);
        QFETCH(bool, proceed);
        const QString question =
            QStringLiteral("O Cliente não foi informado.\r\nDeseja prosseguir sem informar o cliente?");
        Finishing f;
        f.card = {.operatorText = QStringLiteral("VI"), .count = 2, .account = {}};
        if (fromPreSale) {
            // A pre-sale paid by card with no customer.
            f.server.execute(
                QStringLiteral("insert into PREVENDA (NRCAD, NRPREVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                               "SUBTOTAL, VLTOTALCOBRADO, TPPGTO, DTCAD, HRCAD, USUARIO, SITUACAO) values "
                               "(1, 88, 5, 'ARROZ', 'UN', 2, 10, 20, 20, 'Cartão', '2026-03-10', '09:00', 'adm', "
                               "'ABERTA')"));
            // loadPreSale puts the pre-sale's items in the sale; the screen is built directly
            // because open() would sell new items.
            f.sale->loadPreSale(88);
            f.screen = std::make_unique<TFFinaVenda>(f.context(*f.sale));
            f.screen->show();
        } else {
            f.open({QStringLiteral("2*789")});
        }
        TFFinaVenda& s = *f.screen;
        const QString creditUsed = QStringLiteral("select CODCLI, CREDUS from CLIENTE order by CODCLI");
        // Customers' used credit before finishing, to show a card sale without a customer takes
        // none.
        const QStringList creditBefore = f.table(f.server, creditUsed);
        f.choose(PaymentKind::Card);
        const QStringList bodyBefore = f.body;
        // A yes is queued, plus `proceed` for the no-customer question when that question is
        // expected.
        f.messages.queueAnswer(true);
        if (!fromPreSale)
            f.messages.queueAnswer(proceed);
        click(&s, "btIniciaFech");
        const auto& shown = f.messages.shown();
        // Finds the no-customer question among every message shown.
        const auto asked = std::find_if(shown.begin(), shown.end(), [&](const auto& m) { return m.text == question; });
        QCOMPARE(asked != shown.end(), !fromPreSale);
        // Its default button is No, so Enter alone does not skip the customer.
        if (asked != shown.end())
            QCOMPARE(asked->questionDefault, std::optional(platform::DefaultButton::No));
        if (!proceed) {
            QCOMPARE(f.recordedRows(), 0);
            QCOMPARE(f.body, bodyBefore);
            QVERIFY(child<QPushButton>(&s, "btIniciaFech")->isEnabled());
            // "No" puts the focus in the customer code box.
            QCOMPARE(s.focusWidget(), child<QLineEdit>(&s, "edCODCLI"));
            return;
        }
        QCOMPARE(f.lastMessage(), QStringLiteral("Parcelamento finalizado"));
        // Both card instalments carry no customer (CODCLI null, shown as 0).
        QCOMPARE(
            f.table(f.server, QStringLiteral("select NRPARC, coalesce(CODCLI, 0), DESCRCAR from CAR order by NRPARC")),
            (QStringList{QStringLiteral("1|0|VENDA CARTÃO"), QStringLiteral("2|0|VENDA CARTÃO")}));
        QCOMPARE(f.table(f.server, creditUsed), creditBefore);
        if (!fromPreSale)
            QCOMPARE(f.header[6], QStringLiteral("CLIENTE: -"));
    }

    // A sale loaded from a pre-sale opens with the pre-sale's payment kind
    // and customer, the tendered cash open only for kinds taking cash.
    void presetFromThePreSale_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("customer");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        // The combo index of the pre-sale's TPPGTO text: 0 cash, 1 credit, 2 card, 5 cash and
        // card.
        QTest::newRow("cash") << "Dinheiro" << 1 << 0 << "MARIA SILVA";
        QTest::newRow("credit") << "À Prazo" << 1 << 1 << "MARIA SILVA";
        QTest::newRow("card without customer") << "Cartão" << 0 << 2 << "";
        QTest::newRow("cash and card") << "Dinheiro, Cartão" << 2 << 5 << "JOSE COSTA";
    }
    void presetFromThePreSale()
    {
        QFETCH(QString, kind);
        QFETCH(int, customer);
        QFETCH(int, index);
        QFETCH(QString, name);
        Finishing f;
        // Customer and name are bound as NULL when the row has none.
        f.server.execute(
            QStringLiteral("insert into PREVENDA (NRCAD, NRPREVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                           "SUBTOTAL, VLTOTALCOBRADO, TPPGTO, CODCLI, NMCLI, DTCAD, HRCAD, USUARIO, SITUACAO) "
                           "values (1, 88, 5, 'ARROZ', 'UN', 2, 10, 20, 20, ?, ?, ?, '2026-03-10', '09:00', 'adm', "
                           "'ABERTA')"),
            {kind, customer ? QVariant(customer) : QVariant(), name.isEmpty() ? QVariant() : QVariant(name)});
        f.sale->loadPreSale(88);
        f.screen = std::make_unique<TFFinaVenda>(f.context(*f.sale));
        f.screen->show();
        QCOMPARE(child<QComboBox>(f.screen.get(), "cbFPgto")->currentIndex(), index);
        QCOMPARE(boxText(f.screen.get(), "edCODCLI"), customer ? QString::number(customer) : QString());
        QCOMPARE(boxText(f.screen.get(), "edNMCLI"), name);
        QCOMPARE(child<QLineEdit>(f.screen.get(), "ceDINHEIRO")->isEnabled(),
                 kind.startsWith(QStringLiteral("Dinheiro")));
        // Two units at 10 give 20,00.
        QCOMPARE(boxText(f.screen.get(), "ceTotal"), QStringLiteral("20,00"));
    }
};

// Finishing as the sale screen opens it with F7.
class TstFinishingFromTheSaleScreen : public QObject {
    Q_OBJECT

    static pos::SaleScreenContext saleScreenContext(Finishing& f)
    {
        return {
            .services = f.services(),
            .session = f.session,
            .screens = f.catalog,
            .databases = f.databases,
            .cash = f.cash,
            .root = platform::InstallRoot(f.root.path()),
            .clock = [&f] { return f.now; },
            .menusEnabled = {},
            .choosePriceTable = [](QWidget*) { return std::optional<pos::PriceTable>(pos::PriceTable::I); },
            .chooseSearchMode = {},
            .readScaleLabel = {},
            .askQuantity = {},
        };
    }

private Q_SLOTS:
    void leavingAndFinishing()
    {
        Finishing f;
        pos::TFVendas sales(saleScreenContext(f));
        // Reassigned before each F7, so one catalog entry serves both passes.
        std::function<void(TFFinaVenda&)> script;
        QStringList bodyGiven;
        // With TFFinaVenda registered here, F7 opens finishing through this lambda, and the key
        // press returns only once the script is done.
        f.catalog.add(QStringLiteral("TFFinaVenda"), [&](const forms::ScreenRequest& r) {
            auto* parent = qobject_cast<pos::TFVendas*>(r.parent);
            QVERIFY(parent);
            QCOMPARE(r.callerTag, QStringLiteral("Vendas"));
            // The draft comes from the sale screen itself, as F7 hands it over.
            f.given = parent->receiptDraft();
            f.show(f.given);
            bodyGiven = f.body;
            pos::FinishingContext context = f.context(parent->sale());
            // Receipt updates go to the sale screen's receipt box, so the test sees what it
            // displays.
            context.showReceipt = [parent](const pos::ReceiptDraft& d) { parent->showReceipt(d); };
            TFFinaVenda screen(std::move(context), r.parent);
            screen.setCaller(r.callerTag);
            screen.show();
            script(screen);
        });
        sales.show();
        // "btInserir" starts a sale before items can be entered.
        QTest::mouseClick(child<QPushButton>(&sales, "btInserir"), Qt::LeftButton);
        for (const char* entry : {"2*789", "2*790"})
            type(&sales, "edLocProd", QString::fromLatin1(entry));
        auto* receipt = child<QPlainTextEdit>(&sales, "RichEdit1");
        // Four lines after two items: no totals yet.
        QCOMPARE(receipt->toPlainText().split(QLatin1Char('\n')).size(), 4);

        // Left without finishing: the sale stays open, its provisional totals go.
        script = [](TFFinaVenda& s) {
            QCOMPARE(boxText(&s, "ceTotal"), QStringLiteral("37,20"));
            QTest::keyClick(&s, Qt::Key_Escape);
        };
        QTest::keyClick(child<QLineEdit>(&sales, "edLocProd"), Qt::Key_F7);
        // The provisional totals follow the four item lines, starting with a 42-dash rule and
        // ending with the 37,20 total.
        QCOMPARE(bodyGiven.mid(4).first(), QString(42, QLatin1Char('-')));
        QCOMPARE(bodyGiven.last(), QStringLiteral("Total.....................:          37,20"));
        // Back to four lines: leaving drops the provisional totals.
        QCOMPARE(receipt->toPlainText().split(QLatin1Char('\n')).size(), 4);
        QCOMPARE(child<QLabel>(&sales, "lblSTATUS")->text(), QStringLiteral("*****VENDA EM ANDAMENTO*****"));
        // Both items stay in progress.
        QCOMPARE(f.rows(), 2);

        // Finished: the sale screen is free for the next sale.
        script = [&f](TFFinaVenda& s) {
            f.choose(s, PaymentKind::Cash);
            type(&s, "ceDINHEIRO", QStringLiteral("50,00"));
            f.messages.queueAnswer(true);
            click(&s, "btIniciaFech");
            click(&s, "btPrint");
            QVERIFY(f.printed.contains(QStringLiteral("Troco.....................:          12,80")));
            click(&s, "BitBtn4");
        };
        QTest::keyClick(child<QLineEdit>(&sales, "edLocProd"), Qt::Key_F7);
        QCOMPARE(f.lastMessage(), QStringLiteral("Venda encerrada!"));
        QCOMPARE(child<QLabel>(&sales, "lblSTATUS")->text(), QStringLiteral("*****CAIXA LIVRE*****"));
        QVERIFY(child<QPushButton>(&sales, "btInserir")->isEnabled());
        QVERIFY(receipt->toPlainText().isEmpty());
        QVERIFY(sales.isIdle());
        // Focus is ready to start the next sale.
        QCOMPARE(sales.focusWidget(), child<QPushButton>(&sales, "btInserir"));
        QCOMPARE(f.rows(), 0);
        QCOMPARE(f.recordedRows(), 2);
    }

    // The program ends while finishing shows a sale discount: started
    // again, the sale screen shows the receipt as it was.
    void restartedWhileFinishing()
    {
        Finishing f;
        QStringList shown;
        {
            // Destroyed at the end of this block while finishing never returned, as if the program
            // had ended there.
            pos::TFVendas sales(saleScreenContext(f));
            f.catalog.add(QStringLiteral("TFFinaVenda"), [&](const forms::ScreenRequest& r) {
                auto* parent = qobject_cast<pos::TFVendas*>(r.parent);
                pos::FinishingContext context = f.context(parent->sale());
                context.receipt = parent->receiptDraft();
                context.showReceipt = [parent](const pos::ReceiptDraft& d) { parent->showReceipt(d); };
                TFFinaVenda screen(std::move(context), r.parent);
                screen.show();
                // 10% on 37,20 gives 33,48.
                type(&screen, "cePctDesc", QStringLiteral("10"));
                // The receipt as the sale screen displays it after the discount.
                shown = child<QPlainTextEdit>(parent, "RichEdit1")->toPlainText().split(QLatin1Char('\n'));
                // Ended here: finishing is never left.
            });
            sales.show();
            QTest::mouseClick(child<QPushButton>(&sales, "btInserir"), Qt::LeftButton);
            for (const char* entry : {"2*789", "2*790"})
                type(&sales, "edLocProd", QString::fromLatin1(entry));
            QTest::keyClick(child<QLineEdit>(&sales, "edLocProd"), Qt::Key_F7);
        }
        QCOMPARE(shown.mid(shown.size() - 5).first(), QString(42, QLatin1Char('-')));
        QCOMPARE(shown.last(), QStringLiteral("Total.....................:          33,48"));

        // A new sale screen on the same databases shows the receipt of the sale left open.
        pos::TFVendas again(saleScreenContext(f));
        again.show();
        QCOMPARE(child<QPlainTextEdit>(&again, "RichEdit1")->toPlainText().split(QLatin1Char('\n')), shown);
    }
};

// The instalment screens on their own.
class TstInstalmentScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void creditPlan()
    {
        Finishing f;
        // The clock is set for this test only; the instalments' due dates follow from the first
        // due date typed.
        f.now = QDateTime(QDate(2026, 8, 1), QTime(9, 0));
        pos::TFCadParcVenda s(f.services(), [&f] { return f.now; },
                              {.customerCode = 1,
                               .customerName = QStringLiteral("MARIA"),
                               .amount = money("100,00"),
                               .kind = PaymentKind::Credit});
        s.show();
        // Closing before "Encerrar" is refused.
        QTest::keyClick(&s, Qt::Key_Escape);
        QVERIFY(s.isVisible());
        // Escape is refused until the plan is closed with "Encerrar".
        QCOMPARE(f.lastMessage(), QStringLiteral("Finalize o cadastro da conta a receber"));

        type(&s, "edQtdParc", QStringLiteral("0"));
        click(&s, "btGerarParc");
        QCOMPARE(f.lastMessage(), QStringLiteral("Número de parcelas não pode ser igual a 0."));
        type(&s, "edQtdParc", QStringLiteral("3"));
        // 100,00 / 3: the first instalment takes 33,34 so the three add up to 100,00, then 33,33
        // twice.
        QCOMPARE(boxText(&s, "ceVlParcela"), QStringLiteral("1ª 33,34, demais 33,33"));
        click(&s, "btGerarParc");
        QCOMPARE(f.lastMessage(), QStringLiteral("Informe a data de vencimento da primeira parcela!"));
        type(&s, "edDtVenc", QStringLiteral("10/08/2026"));
        click(&s, "btGerarParc");
        QCOMPARE(f.lastMessage(), QStringLiteral("Parcelamento efetuado com sucesso!"));
        auto* list = child<QTableWidget>(&s, "grdParcelas");
        // Three rows, due dates 30 days apart from the first.
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("33,34"));
        QCOMPARE(list->item(1, 1)->text(), QStringLiteral("09/09/2026"));
        QCOMPARE(list->item(2, 1)->text(), QStringLiteral("09/10/2026"));

        // A correction that breaks the sum is refused at "Ok".
        list->setCurrentCell(2, 0);
        // btAlterarParc opens the selected row for editing; btSalvarParc stores it.
        click(&s, "btAlterarParc");
        list->item(2, 2)->setText(QStringLiteral("30,00"));
        click(&s, "btSalvarParc");
        // 33,34 + 33,33 + 30,00 = 96,67, refused against 100,00.
        click(&s, "btOk");
        QCOMPARE(
            f.lastMessage(),
            QStringLiteral("A soma das parcelas (96,67) difere do total cobrado (100,00)!\r\nCorrija as parcelas."));
        list->setCurrentCell(2, 0);
        click(&s, "btAlterarParc");
        // Date and value can both be corrected; the changed due date is kept in the plan.
        list->item(2, 1)->setText(QStringLiteral("15/10/2026"));
        list->item(2, 2)->setText(QStringLiteral("33,33"));
        click(&s, "btSalvarParc");
        click(&s, "btOk");
        QVERIFY(s.outcome());
        QCOMPARE(s.outcome()->plan.instalments().last().due, QDate(2026, 10, 15));
        QCOMPARE(
            s.outcome()->receiptLines.mid(4),
            (QStringList{QStringLiteral("1º Vencimento.................: 10/08/2026"),
                         QStringLiteral("2º Vencimento.................: 09/09/2026"),
                         QStringLiteral("3º Vencimento.................: 15/10/2026"), QString(42, QLatin1Char('=')),
                         QStringLiteral("         Reconheço a compra acima"), QString(),
                         QStringLiteral("                  _____"), QStringLiteral("                  MARIA")}));
        click(&s, "btEncerrar");
        QVERIFY(!s.isVisible());
    }

    // 10% on 200,00 charges 220,00; the receipt shows the surcharge.
    void surcharge()
    {
        Finishing f;
        pos::TFCadParcVenda s(f.services(), [&f] { return f.now; },
                              {.customerCode = 1,
                               .customerName = QStringLiteral("MARIA"),
                               .amount = money("200,00"),
                               .kind = PaymentKind::CreditCard});
        s.show();
        type(&s, "cePctAcres", QStringLiteral("10"));
        // 10% of 200,00 is 20,00, so 220,00 is charged.
        QCOMPARE(boxText(&s, "ceVlAcres"), QStringLiteral("20,00"));
        QCOMPARE(boxText(&s, "ceTotalCobrado"), QStringLiteral("220,00"));
        // The instalment value follows once the count is left again.
        QCOMPARE(boxText(&s, "ceVlParcela"), QStringLiteral("200,00"));
        type(&s, "edQtdParc", QStringLiteral("2"));
        // 220,00 / 2 = 110,00.
        QCOMPARE(boxText(&s, "ceVlParcela"), QStringLiteral("110,00"));
        type(&s, "edDtVenc", QStringLiteral("10/04/2026"));
        click(&s, "btGerarParc");
        click(&s, "btOk");
        // The surcharge shows as a percentage, not as its value.
        QCOMPARE(s.outcome()->receiptLines.mid(0, 9),
                 (QStringList{QStringLiteral("Forma de Pagamento: À Prazo"), QString(),
                              QStringLiteral("Sub total...............:         200,00"),
                              QStringLiteral("Acréscimo...............:          10,00%"),
                              QString(25, QLatin1Char(' ')) + QString(15, QLatin1Char('-')),
                              QStringLiteral("Total...................:         220,00"), QString(),
                              QStringLiteral("Parcelas: 2"), QStringLiteral("Valor da Parcela: 110,00")}));
        QCOMPARE(s.outcome()->receiptLines.last(), QString(42, QLatin1Char('-')));
    }

    void cardOperators()
    {
        Finishing f;
        pos::TFCadParcCartao s(f.services(), f.databases, [&f] { return f.now; },
                               {.customerCode = 1,
                                .customerName = QStringLiteral("MARIA"),
                                .amount = money("30,00"),
                                .kind = PaymentKind::Card});
        s.show();
        click(&s, "btGerarParc");
        // Generating without an operator is refused.
        QCOMPARE(f.lastMessage(), QStringLiteral("Informe a bandeira!"));
        type(&s, "edNMBANDEIRA", QStringLiteral("XX"));
        QCOMPARE(f.lastMessage(), QStringLiteral("Bandeira não localizada!"));

        type(&s, "edNMBANDEIRA", QStringLiteral("VI"));
        // The two letters typed become the operator's full name, and its 30 days give the first
        // due date.
        QCOMPARE(boxText(&s, "edNMBANDEIRA"), QStringLiteral("VISA"));
        QCOMPARE(boxText(&s, "edDtVenc"), QStringLiteral("09/04/2026"));
        // A credit operator needs no account.
        QVERIFY(!child<QLineEdit>(&s, "edNrConta")->isEnabled());

        type(&s, "edNMBANDEIRA", QStringLiteral("ELO"));
        // The debit operator turns the button into booking into an account and disables the count.
        QCOMPARE(child<QPushButton>(&s, "btGerarParc")->text(), QStringLiteral("Lançar em Conta"));
        QVERIFY(!child<QLineEdit>(&s, "edQtdParc")->isEnabled());
        click(&s, "btGerarParc");
        QCOMPARE(f.lastMessage(), QStringLiteral("Informe a conta bancária!"));
        type(&s, "edNrConta", QStringLiteral("12"));
        // The account typed is found and its bank filled in.
        QCOMPARE(boxText(&s, "edBanco"), QStringLiteral("BANCO CENTRAL"));
        click(&s, "btGerarParc");
        // A single booking, so there is no instalment to delete.
        QVERIFY(!child<QPushButton>(&s, "btExcluirParc")->isEnabled());
        click(&s, "btOk");
        const pos::CardPayment card = s.outcome()->plan;
        QVERIFY(card.debit());
        QCOMPARE(card.account->id, 1);
        // A debit card becomes one instalment booked to account 1.
        QCOMPARE(card.plan.count(), 1);
        QCOMPARE(s.outcome()->receiptLines,
                 (QStringList{QStringLiteral("Forma de Pgto: Cartão Débito"), QStringLiteral("Parcelas: 1"),
                              QStringLiteral("Valor da Parcela: 30,00"), QString(42, QLatin1Char('-'))}));
    }
};

// Three test objects in one executable share one QApplication; each runs in its own scope, so it
// is gone before the next runs.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TstTFFinaVenda finishing;
        // qExec returns the failure count; OR-ing keeps the result nonzero if any object failed.
        status |= QTest::qExec(&finishing, argc, argv);
    }
    {
        TstFinishingFromTheSaleScreen fromSales;
        status |= QTest::qExec(&fromSales, argc, argv);
    }
    {
        TstInstalmentScreens instalments;
        status |= QTest::qExec(&instalments, argc, argv);
    }
    return status;
}

#include "tst_tffinavenda.moc"
