// The sale cancellation screen and its confirmation, offscreen over a real
// server database with recorded sales.
#include "forms/testing/screen_probe.h"
#include "pos/recording_fixture.h"

#include "data/data_module.h"
#include "forms/testing/typing.h"
#include "platform/access_rights.h"
#include "platform/testing/recording_message_service.h"
#include "pos/card_lookup.h"
#include "returns/ui/tfcancvenda.h"
#include "returns/ui/tffinacancvenda.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

using forms::testing::typeText;
using pos::PaymentKind;

namespace {

using forms::testing::child;

// Reads the text of the QLabel child with that object name.
QString label(QWidget* screen, const char* name) { return child<QLabel>(screen, name)->text(); }

// Clicks through QTest, so the button's clicked signal and its slots run as they would for a real
// mouse click.
void click(QWidget* screen, const char* name) { QTest::mouseClick(child<QPushButton>(screen, name), Qt::LeftButton); }

// Focuses the field and selects its contents before typing, so the typed text replaces what is
// there instead of being appended to it.
void typeInto(QWidget* screen, const char* name, const QString& text)
{
    auto* box = child<QLineEdit>(screen, name);
    box->setFocus();
    box->selectAll();
    typeText(box, text);
}

// The terminal, its recorded sales, and the screens' own data module on the
// same server database.
struct ScreenShop : RecordingShop {
    // Points the screens' own data module at the same server file the fixture records into, so the
    // VENDAS and CAR datasets see the sales recorded by the test.
    ScreenShop() { module.connect(serverFile.params()); }

    // The cancellation screen; its confirmation is driven by `onConfirm`.
    std::unique_ptr<returns::TFCancVenda> screen(std::function<void(returns::TfFinaCancVenda&)> onConfirm)
    {
        // Stands in for the screen's confirmation step. It builds the confirmation dialog, lets
        // the test drive it synchronously through onConfirm, and returns whether the dialog
        // actually cancelled. The bank accounts come from CardLookup on the module's connection,
        // and confirming runs the same SaleCancellation the test checks.
        const auto confirm = [this, onConfirm](const returns::RefundPresets& presets,
                                               const returns::CancellationOrder& o, QWidget* parent) {
            returns::TfFinaCancVenda confirmation(
                messages, presets, o, [this] { return pos::CardLookup(module.connection()).accounts(); },
                [this](const returns::CancellationOrder& order) { cancellation.cancel(order); }, parent);
            confirmation.show();
            onConfirm(confirmation);
            return confirmation.cancelled();
        };
        // The screen gets a fixed "today", so the date-range checks in searches give the same
        // result on any day; the clock of the cancellation below is fixed to the same day.
        return std::make_unique<returns::TFCancVenda>(
            returns::CancellationScreenContext{.services = {messages, rights, session, nullptr},
                                               .cancellation = cancellation,
                                               .sales = module.dataset(QStringLiteral("VENDAS")),
                                               .receivables = module.dataset(QStringLiteral("CAR")),
                                               .today = [] { return QDate(2026, 3, 11); },
                                               .confirm = confirm});
    }

    // Collects the texts of every message shown, in order, so tests can compare either the last
    // one or the whole list.
    QStringList texts()
    {
        QStringList list;
        for (const auto& m : messages.shown())
            list << m.text;
        return list;
    }

    // Members are initialised in declaration order, and cancellation below uses
    // module.connection(), so module must stay declared before it.
    data::DataModule module{data::Role::Server};
    platform::testing::RecordingMessageService messages;
    platform::AllowAllRights rights;
    // Shares session and cash with the recording fixture and allows every right, so refusals here
    // come only from the sale's own state.
    returns::SaleCancellation cancellation{module.connection(),
                                           session,
                                           rights,
                                           cash,
                                           [] { return true; },
                                           [] { return QDateTime(QDate(2026, 3, 11), QTime(16, 0)); }};
};

// qFatal ends the whole test run when the window is never exposed, because nothing offscreen could
// be checked without it.
void show(QWidget* screen)
{
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen))
        qFatal("screen not shown");
}

// Search field 0 is the sale number, the same index the "no value" and quote rows of searches use.
void findSale(QWidget* screen, qint32 number)
{
    child<QComboBox>(screen, "cbLocalizarPor")->setCurrentIndex(0);
    typeInto(screen, "edValor", QString::number(number));
    click(screen, "btLocalizar");
}

} // namespace

class TstCancellationScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A sale found by its number shows its payment, totals and
    // receivables; "Cancelar Venda" proposes the refunds, "CONFIRMAR"
    // cancels, and the sale shown again carries the cancellation.
    void cancelsASaleFoundByNumber_data()
    {
        QTest::addColumn<bool>("debit"); // paid by debit card, else 20,00 in cash and 80,00 on credit in 2
        QTest::newRow("cash and credit") << false;
        QTest::newRow("debit card") << true;
    }
    void cancelsASaleFoundByNumber()
    {
        QFETCH(bool, debit);
        ScreenShop c;
        // The split is ordered cash, credit, card: 20,00 cash plus 80,00 credit in 2 instalments,
        // or 100,00 all on debit.
        const pos::SalePayment payment = debit
                                             ? pos::SalePayment{.kind = PaymentKind::Card,
                                                                .total = money("100,00"),
                                                                .split = {{}, {}, money("100,00")},
                                                                .tendered = {},
                                                                .customer = {2, QStringLiteral("JOSE COSTA")},
                                                                .credit = std::nullopt,
                                                                .card = cardPayment(pos::CardType::Debit, "100,00", 1)}
                                             : pos::SalePayment{.kind = PaymentKind::CashCredit,
                                                                .total = money("100,00"),
                                                                .split = {money("20,00"), money("80,00"), {}},
                                                                .tendered = money("20,00"),
                                                                .customer = {1, QStringLiteral("MARIA SILVA")},
                                                                .credit = plan("80,00", 2),
                                                                .card = std::nullopt};
        // An unrelated earlier sale of 1 of barcode 790. Its stock must stay sold after the
        // cancellation, which the stock check of product 6 confirms.
        c.recordSale({QStringLiteral("1*790")}, pos::SalePayment{.kind = PaymentKind::Cash,
                                                                 .total = money("8,60"),
                                                                 .split = {money("8,60"), {}, {}},
                                                                 .tendered = money("10"),
                                                                 .customer = {},
                                                                 .credit = std::nullopt,
                                                                 .card = std::nullopt});
        // 5 + 5 + 2 = 12 units over 3 items, which the footer reports as "Itens: 3" and "Qtd.:
        // 12,000".
        const qint32 number =
            c.recordSale({QStringLiteral("5*789"), QStringLiteral("5*790"), QStringLiteral("2*791")}, payment);

        // Set inside the confirmation callback, which runs synchronously during the click on
        // "btCancelarVenda".
        bool confirmed = false;
        auto screen = c.screen([&](returns::TfFinaCancVenda& confirmation) {
            // The refund presets follow the payment: a cash outflow of the 20,00 paid in cash, or
            // an outflow from a bank account of the 100,00 paid by debit card.
            QCOMPARE(child<QGroupBox>(&confirmation, "gbSaidaCaixa")->isChecked(), !debit);
            QCOMPARE(child<QLineEdit>(&confirmation, "ceValorCaixa")->text(),
                     debit ? QStringLiteral("0,00") : QStringLiteral("20,00"));
            QCOMPARE(child<QLineEdit>(&confirmation, "edHistCaixa")->text(), QStringLiteral("CANCELAMENTO DE VENDA"));
            QCOMPARE(child<QGroupBox>(&confirmation, "gbSaidaConta")->isChecked(), debit);
            QCOMPARE(child<QLineEdit>(&confirmation, "ceValorConta")->text(),
                     debit ? QStringLiteral("100,00") : QStringLiteral("0,00"));
            QVERIFY(child<QCheckBox>(&confirmation, "chkAtualizaEstoque")->isChecked());
            // A debit refund needs a bank account. Confirming before choosing one shows a message
            // and cancels nothing, and the account grid then offers one account to pick.
            if (debit) {
                // No account yet: refused, nothing cancelled.
                click(&confirmation, "btConfirmar");
                QCOMPARE(c.texts().last(), QStringLiteral("Selecione a Conta Bancária"));
                QVERIFY(!confirmation.cancelled());
                click(&confirmation, "btSelConta");
                auto* accounts = child<QTableWidget>(&confirmation, "dbgContas");
                QVERIFY(accounts->isVisible());
                QCOMPARE(accounts->rowCount(), 1);
                QCOMPARE(accounts->item(0, 0)->text(), QStringLiteral("1234-5"));
                QCOMPARE(accounts->item(0, 2)->text(), QStringLiteral("BANCO CENTRAL"));
                // Emits the double-click signal directly instead of simulating the mouse on the
                // cell; picking fills edConta as "number->bank".
                Q_EMIT accounts->cellDoubleClicked(0, 0);
                QCOMPARE(child<QLineEdit>(&confirmation, "edConta")->text(), QStringLiteral("1234-5->BANCO CENTRAL"));
            }
            // Confirming records the cancellation; the flag takes the dialog's own result, so a
            // refused confirmation leaves it false.
            click(&confirmation, "btConfirmar");
            confirmed = confirmation.cancelled();
        });
        show(screen.get());
        // No sale has been chosen yet, so cancelling is disabled.
        QVERIFY(!child<QPushButton>(screen.get(), "btCancelarVenda")->isEnabled());
        findSale(screen.get(), number);
        // Three rows, one for each item of the sale.
        QCOMPARE(label(screen.get(), "lblRegistros"), QStringLiteral("3 registro(s) localizado(s)."));
        QCOMPARE(label(screen.get(), "lblNrVenda"), QString::number(number));
        QCOMPARE(label(screen.get(), "lblDataVenda"), QStringLiteral("10/03/2026"));
        // The sale carries the shift it was recorded in, 41, the shift the fixture keeps open.
        QCOMPARE(label(screen.get(), "lblTurnoVenda"), QStringLiteral("41"));
        QCOMPARE(label(screen.get(), "lblDinheiro"), debit ? QStringLiteral("0,00") : QStringLiteral("20,00"));
        QCOMPARE(label(screen.get(), "lblAPrazo"), debit ? QStringLiteral("0,00") : QStringLiteral("80,00"));
        QCOMPARE(label(screen.get(), "lblCartaoDeb"), debit ? QStringLiteral("100,00") : QStringLiteral("0,00"));
        QCOMPARE(label(screen.get(), "lblTotalCobrado"), QStringLiteral("100,00"));
        QCOMPARE(label(screen.get(), "lblTotalTrocado"), QStringLiteral("0,00"));
        QCOMPARE(label(screen.get(), "lblTotalCancelavel"), QStringLiteral("100,00"));
        QCOMPARE(label(screen.get(), "lblRodape"),
                 QStringLiteral("Itens: 3    Qtd.: 12,000    Sub Total: 100,00    Acréscimo (R$): 0,00    "
                                "Desconto (R$): 0,00    Total Cobrado (R$): 100,00    Qtd. Trocado: 0,000"));
        // The receivables panel shows only when the sale was partly on credit; 2 CAR rows, one for
        // each instalment of the 80,00.
        QCOMPARE(child<QWidget>(screen.get(), "pnlContasReceber")->isVisible(), !debit);
        QCOMPARE(screen->receivables().recordCount(), debit ? 0 : 2);
        if (!debit) {
            QCOMPARE(label(screen.get(), "lblCarCobrado"), QStringLiteral("80,00"));
            QCOMPARE(label(screen.get(), "lblCarPago"), QStringLiteral("0,00"));
            QCOMPARE(label(screen.get(), "lblCliente"), QStringLiteral("MARIA SILVA"));
            QCOMPARE(label(screen.get(), "lblDocumento"), QStringLiteral("Nº da Venda ") + QString::number(number));
        }

        // Runs the confirmation callback before returning, so confirmed and the message list are
        // already settled for the checks below.
        click(screen.get(), "btCancelarVenda");
        QVERIFY(confirmed);
        QCOMPARE(c.texts().last(), QStringLiteral("Cancelamento efetuado com sucesso!"));
        // distinct over every row of the sale yields a single value only when all its item rows
        // were marked cancelled.
        QCOMPARE(c.table(c.server, QStringLiteral("select distinct CANCELADO from VENDAS where NRVENDA = ?"), {number}),
                 QStringList{QStringLiteral("1")});
        // No CAR row is left outside CANCELADA; the instalments of the credit case were cancelled
        // with the sale.
        QCOMPARE(c.table(c.server, QStringLiteral("select count(*) from CAR where SITCAR <> 'CANCELADA'")),
                 QStringList{QStringLiteral("0")});
        // "chkAtualizaEstoque" was checked, so the 5 of product 5 return to stock and it reads 100
        // again.
        QCOMPARE(c.stock(c.server, 5), qty("100"));
        QCOMPARE(c.stock(c.server, 6), qty("99")); // the other sale's item stays sold

        // Cancelled: shown with its cancellation, and refused a second time.
        click(screen.get(), "btMostrarVenda");
        // The cancellation is stamped with the shift open when it happened, 41.
        QCOMPARE(label(screen.get(), "lblTurnoCanc"), QStringLiteral("41"));
        QCOMPARE(label(screen.get(), "lblDataCanc"), QStringLiteral("11/03/2026"));
        // Clears the earlier messages so the refusal is the only text compared.
        c.messages.clear();
        // A sale already cancelled is refused with a message before any confirmation opens.
        click(screen.get(), "btCancelarVenda");
        QCOMPARE(c.texts(), QStringList{QStringLiteral("Esta venda já foi cancelada!")});
    }

    // Searches by shift and date list rows without choosing a sale;
    // refused searches say why and leave "Cancelar Venda" disabled.
    void searches_data()
    {
        // Index into "cbLocalizarPor": -1 none, 0 sale number, 1 shift, 2 date range.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("count");
        QTest::newRow("no field") << -1 << "1"
                                  << ""
                                  << ""
                                  << "Informe o campo de pesquisa!"
                                  << "";
        QTest::newRow("no value") << 0 << ""
                                  << ""
                                  << ""
                                  << "Informe o valor de pesquisa!"
                                  << "";
        // A quote in a number search is refused as incompatible with the field instead of being
        // sent to the database.
        QTest::newRow("a quote in the number") << 0 << "1'2"
                                               << ""
                                               << ""
                                               << "O valor de pesquisa digitado é incompatível com o campo de pesquisa "
                                                  "selecionado!"
                                               << "";
        // Both sales of this test belong to shift 41 and carry 2 + 1 items, hence 3 rows.
        QTest::newRow("shift 41") << 1 << "41"
                                  << ""
                                  << ""
                                  << ""
                                  << "3 registro(s) localizado(s).";
        QTest::newRow("no initial date") << 2 << ""
                                         << ""
                                         << "10/03/2026"
                                         << "Informe a Data Inicial!"
                                         << "";
        QTest::newRow("final before initial") << 2 << ""
                                              << "10/03/2026"
                                              << "09/03/2026"
                                              << "Data Inicial não pode ser maior que Data Final!"
                                              << "";
        // Checked against the screen's fixed "today", not against the system clock.
        QTest::newRow("final after today") << 2 << ""
                                           << "10/03/2026"
                                           << "12/03/2026"
                                           << "Data Final não pode ser maior que a data atual!"
                                           << "";
        // Both sales fall on the day searched, so the same 3 rows are found.
        QTest::newRow("one day") << 2 << ""
                                 << "10/03/2026"
                                 << "10/03/2026"
                                 << ""
                                 << "3 registro(s) localizado(s).";
    }
    void searches()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QString, count);
        ScreenShop c;
        c.recordSale({QStringLiteral("1*790"), QStringLiteral("2*789")},
                     pos::SalePayment{.kind = PaymentKind::Cash,
                                      .total = money("28,60"),
                                      .split = {money("28,60"), {}, {}},
                                      .tendered = money("30"),
                                      .customer = {},
                                      .credit = std::nullopt,
                                      .card = std::nullopt});
        c.recordSale({QStringLiteral("1*791")}, pos::SalePayment{.kind = PaymentKind::Cash,
                                                                 .total = money("3,50"),
                                                                 .split = {money("3,50"), {}, {}},
                                                                 .tendered = money("5"),
                                                                 .customer = {},
                                                                 .credit = std::nullopt,
                                                                 .card = std::nullopt});
        // No search selects a sale, so any confirmation opened here fails the test.
        auto screen = c.screen([](returns::TfFinaCancVenda&) { QFAIL("no confirmation expected"); });
        show(screen.get());
        child<QComboBox>(screen.get(), "cbLocalizarPor")->setCurrentIndex(field);
        // The date search reads the two date fields, while the other searches read "edValor".
        if (field == 2) {
            typeInto(screen.get(), "edDataInicial", from);
            typeInto(screen.get(), "edDataFinal", to);
        } else {
            typeInto(screen.get(), "edValor", value);
        }
        click(screen.get(), "btLocalizar");
        // An empty expected message means the search must show no message at all.
        QCOMPARE(c.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(label(screen.get(), "lblRegistros"), count);
        // Listing rows by shift or by date chooses no sale, so cancelling stays disabled and no
        // receivables are shown.
        QVERIFY(!child<QPushButton>(screen.get(), "btCancelarVenda")->isEnabled());
        QVERIFY(!child<QWidget>(screen.get(), "pnlContasReceber")->isVisible());
    }
};

QTEST_MAIN(TstCancellationScreens)
#include "tst_cancellation_screens.moc"
