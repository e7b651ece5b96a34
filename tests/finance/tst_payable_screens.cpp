// The payable registry, the payables search, the instalment plan, the
// payable settlement and its payment dialog, offscreen over a real server
// database.
#include "pos/recording_fixture.h"

#include "answered_searches.h"

#include "data/data_module.h"
#include "data/values.h"
#include "finance/payable_lists.h"
#include "finance/payable_settlement.h"
#include "finance/payables.h"
#include "finance/ui/tfbxcap.h"
#include "finance/ui/tfcadcap.h"
#include "finance/ui/tffechacontas2.h"
#include "finance/ui/tfloccap.h"
#include "finance/ui/tfparcelacontaapagar.h"
#include "forms/screen_catalog.h"
#include "forms/testing/screen_probe.h"
#include "platform/access_rights.h"
#include "platform/testing/recording_message_service.h"
#include "pos/card_lookup.h"
#include "reports/laid_out_document.h"
#include "reports/report_probe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

using forms::testing::child;
using forms::testing::click;
using forms::testing::typeInto;
using platform::MessageIcon;

namespace {

// Reads a field's text by object name whether the screen shows it as a QLabel or as a QLineEdit. A
// label of that name is preferred, and only when none exists is a line edit of that name looked
// up, so read-only and editable fields are checked the same way.
QString text(QWidget* screen, const char* name)
{
    if (auto* label = screen->findChild<QLabel*>(QLatin1String(name)))
        return label->text();
    return child<QLineEdit>(screen, name)->text();
}

// Moves the focus on, as Tab does, so the field is left.
void leave(QWidget* screen, const char* name)
{
    // Focus is set first so that the Tab goes to the named field. The key is then sent to whatever
    // widget actually holds the focus, which can be an inner editor rather than the named widget
    // itself, so the field's leave handling runs as it would for a user.
    child<QWidget>(screen, name)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

void show(QWidget* screen)
{
    // The screen has to be exposed before its focus and key handling behave as on a desktop. If it
    // never appears, qFatal stops the run, because no later step could be trusted.
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen))
        qFatal("screen not shown");
}

// Only the rights of one module.
struct ModuleRights final : platform::Rights {
    QString module;
    // The kind of right is ignored. An empty module grants every screen, and otherwise only the
    // screen named exactly as module is allowed, so one test can switch rights between clicks.
    bool allowed(platform::RightKind, const QString& screen) override { return module.isEmpty() || screen == module; }
};

// Shift 41 open, the suppliers 7 and 8, the bank account 1; today is 10/03/2026.
struct PayablesShop : RecordingShop {
    PayablesShop()
    {
        // The data module reads the same server file that the fixture writes through. Two
        // suppliers are inserted with a fixed registration date and user: 7 backs every account
        // and search, and 8 is there to be left out.
        module.connect(serverFile.params());
        for (const auto& [code, name] : {std::pair{7, "DISTRIBUIDORA SUL"}, std::pair{8, "ATACADO NORTE"}})
            server.execute(QStringLiteral("insert into FORNECEDOR (CODFORN, NMFANT, DTCAD, USUARIO) "
                                          "values (?, ?, '2026-01-01 08:00', 'adm')"),
                           {code, QString::fromLatin1(name)});
    }

    // These are the shared services every screen here is built with. The answered searches go by
    // pointer, so keys queued in searches after a screen is built still answer its later lookups.
    forms::ScreenServices services() { return {messages, rights, session, &searches}; }

    std::unique_ptr<finance::TFCadCAP> registryScreen()
    {
        // The registry screen is built over the CAP dataset. Its plan hand-off records each
        // PayablePlanTerms it is given in planned and returns false, and its day comes from the
        // fixture's clock.
        auto s = std::make_unique<finance::TFCadCAP>(
            services(), module.dataset(QStringLiteral("CAP")), registry,
            [this](const finance::PayablePlanTerms& account, QWidget*) {
                planned << account;
                return false;
            },
            [this] { return now.date(); });
        show(s.get());
        return s;
    }

    std::unique_ptr<finance::TFParcelaContaAPagar> planScreen(const char* value,
                                                              QList<finance::PreparedInstalment> proposed = {})
    {
        // Fixed terms for the plan screen: supplier 7, document 1501 and the given instalment
        // value. The proposed instalments, empty by default, are the ones a supplier's invoice
        // already bills.
        finance::PayablePlanTerms account;
        account.proposed = std::move(proposed);
        account.supplier = 7;
        account.supplierName = QStringLiteral("DISTRIBUIDORA SUL");
        account.documentNumber = QStringLiteral("1501");
        account.instalmentValue = money(value);
        // Confirming goes through the registry's addPlan, so confirmed plans land in CAP. A date
        // pick returns pickedDate, which stays empty until a test sets it.
        auto s = std::make_unique<finance::TFParcelaContaAPagar>(
            messages, account,
            finance::TFParcelaContaAPagar::Needs{
                .confirm = [this](const finance::PayablePlan& plan) { registry.addPlan(plan); },
                .pickDate = [this](QWidget*) { return pickedDate; },
                .now = [this] { return now; }});
        show(s.get());
        return s;
    }

    std::unique_ptr<finance::TFLocCap> searchScreen(const QString& tag)
    {
        forms::SearchOutputs outputs;
        // Reports are captured in printed instead of being shown, so their pages can be probed.
        outputs.showReport = [this](const reports::LaidOutDocument& d, QWidget*) { printed << d; };
        auto s = std::make_unique<finance::TFLocCap>(services(), module.dataset(QStringLiteral("CAP")), outputs);
        // The caller tag reaches the search through setCaller before the screen is shown.
        forms::ScreenRequest request(QString(), nullptr);
        request.callerTag = tag;
        s->setCaller(request);
        show(s.get());
        return s;
    }

    // The settlement screen; onPay handles the payment dialog once shown.
    std::unique_ptr<finance::TFBxCAP> settlementScreen(std::function<void(finance::TFFechaContas2&)> onPay = {})
    {
        // The dialog is built, driven and destroyed inside each payment request. It is shown
        // without a local event loop, so onPay runs synchronously against the live dialog before
        // paid() is read. Bank accounts are looked up from the typed start through the module's
        // connection, and the dialog's order goes to settlement.pay.
        const auto pay = [this, onPay](const finance::SettlementSummary& payables, QWidget* parent) {
            finance::TFFechaContas2 dialog(
                messages, payables,
                [this](const QString& start) { return pos::CardLookup(module.connection()).accounts(start); },
                [this](const finance::PaymentOrder& o) { settlement.pay(o); }, parent);
            dialog.show();
            if (onPay)
                onPay(dialog);
            return dialog.paid();
        };
        // Finding does nothing and receipts print nothing. The settlement screen's day is pinned
        // to 10 March 2026 independently of the fixture clock.
        auto s = std::make_unique<finance::TFBxCAP>(
            finance::AccountSettlementServices{.services = services(),
                                               .screens = catalog,
                                               .accounts = module.dataset(QStringLiteral("CAP")),
                                               .find = [](QWidget*) { return std::nullopt; },
                                               .printReceipt = [](data::Dataset&, QWidget*) {},
                                               .today = [] { return QDate(2026, 3, 10); }},
            pay);
        show(s.get());
        return s;
    }
    void select(finance::TFBxCAP& s, const QList<int>& rows)
    {
        // The old selection is cleared so only the given rows are selected, each as a whole row.
        s.grid()->clearSelection();
        for (int r : rows)
            s.grid()->selectionModel()->select(s.grid()->model()->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The current index moves to the first given row with NoUpdate, so the selection just made
        // is left as it is. An empty list falls back to row 0 through value(0).
        s.grid()->selectionModel()->setCurrentIndex(s.grid()->model()->index(rows.value(0), 0),
                                                    QItemSelectionModel::NoUpdate);
    }

    // An account of 90,00 in 3 (NF 881), supplier 7, first due 8 March.
    QList<qint64> account()
    {
        // This goes through the registry operation rather than the screen, so its three
        // instalments of 30,00 exist without any clicks.
        finance::PayableInput in;
        in.supplier = 7;
        in.supplierName = QStringLiteral("DISTRIBUIDORA SUL");
        in.history = QStringLiteral("COMPRA DE MERCADORIAS");
        in.value = money("90,00");
        in.documentKind = QStringLiteral("Duplicata");
        in.documentNumber = QStringLiteral("NF 881");
        in.due = QDate(2026, 3, 8);
        in.instalments = 3;
        registry.add(in);
        QList<qint64> keys;
        // Every CAP key is returned in code order, including rows written before this call.
        for (const QString& k : rows("CODCAP"))
            keys << k.toLongLong();
        return keys;
    }

    QStringList texts() const
    {
        QStringList list;
        // Only the texts are kept, in the order they were shown, so expectations can list them
        // exactly.
        for (const auto& m : messages.shown())
            list << m.text;
        return list;
    }
    QStringList rows(const char* columns)
    {
        // The columns are pasted into the SQL as given. Each row comes back ordered by code with
        // its values joined by '|'.
        return table(server, QStringLiteral("select %1 from CAP order by CODCAP").arg(QLatin1String(columns)));
    }

    data::DataModule module{data::Role::Server};
    platform::testing::RecordingMessageService messages;
    ModuleRights rights;
    AnsweredSearches searches;
    forms::ScreenCatalog catalog{messages};
    // The registry writes through the fixture's server connection, while the settlement writes
    // through the data module's own connection. Both get now from the fixture clock.
    finance::Payables registry{server, session, rights, cash, [this] { return now; }};
    finance::PayableSettlement settlement{module.connection(), session, rights, cash, [this] { return now; }};
    // Records every hand-off the registry screen makes to the plan.
    QList<finance::PayablePlanTerms> planned;
    QList<reports::LaidOutDocument> printed;
    // Stays empty until a test chooses a date, so any earlier date pick yields no date.
    std::optional<QDate> pickedDate;
};

// Starts a new account and fills what the registry asks for.
void fillAccount(finance::TFCadCAP& s, PayablesShop& shop, int supplier, const QString& value,
                 const QString& instalments, const QString& history = QStringLiteral("COMPRA DE MERCADORIAS"))
{
    // A supplier of 0 skips the search, leaving the supplier unset. Otherwise the queued key
    // answers the FORNECEDOR search that btLocFornecedor opens.
    click(&s, "btInserir");
    if (supplier) {
        shop.searches.keys.insert(QStringLiteral("FORNECEDOR"), supplier);
        click(&s, "btLocFornecedor");
    }
    // An empty history types nothing, so that field stays blank.
    if (!history.isEmpty())
        typeInto(&s, "edDESCRCAP", history);
    typeInto(&s, "edVLCAP", value);
    child<QComboBox>(&s, "cbTPDOC")->setCurrentText(QStringLiteral("Duplicata"));
    typeInto(&s, "edNRDOC", QStringLiteral("NF 881"));
    // The fixed first due date is 31 January, so a split into three shows the month-end rule:
    // 31/01, 28/02, 31/03.
    typeInto(&s, "edDTVENC", QStringLiteral("31/01/2026"));
    typeInto(&s, "edTOTPARC", instalments);
    // Leaving the instalment count is what recomputes the charged value per instalment that the
    // callers read back.
    leave(&s, "edTOTPARC");
}

} // namespace

// Drives the payable registry, plan, search and settlement screens by clicks and typing, and
// checks both the messages shown and the CAP, LANCCB rows written.
class TstPayableScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "Salvar" registers through the operation, split at once; the charge of
    // an instalment follows the count, and a count of zero divides nothing.
    void registrySavesAndSplits_data()
    {
        QTest::addColumn<QString>("instalments");
        QTest::addColumn<QString>("charged");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("rows"); // NRPARCATU, TOTPARC, VLCAP, VLCOBRADO, DTVENC
        const QString saved = QStringLiteral("Cadastro efetuado com sucesso!");
        // A single instalment charges the whole value of 100,00.
        QTest::newRow("one") << "1"
                             << "100,00" << QStringList{saved} << QStringList{"1|1|100,00|100,00|31/01/2026"};
        // 100,00 in 3 charges 33,33 each. Save also reports the instalments it wrote, with the
        // second and third due dates following the month-end rule.
        QTest::newRow("three") << "3"
                               << "33,33"
                               << QStringList{saved, QStringLiteral("Numero de parcelas gravado com sucesso")}
                               << QStringList{"1|3|33,33|33,33|31/01/2026", "2|3|33,33|33,33|28/02/2026",
                                              "3|3|33,33|33,33|31/03/2026"};
        // With a count of zero the charge stays at 100,00, and save is refused with nothing
        // written.
        QTest::newRow("zero") << "0"
                              << "100,00" << QStringList{QStringLiteral("Total de Parcelas não informado!")}
                              << QStringList{};
    }
    void registrySavesAndSplits()
    {
        QFETCH(QString, instalments);
        QFETCH(QString, charged);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, rows);
        PayablesShop shop;
        const auto s = shop.registryScreen();
        fillAccount(*s, shop, 7, QStringLiteral("100,00"), instalments);
        // The supplier search was opened by this screen with its own tag and title.
        QCOMPARE(shop.searches.asked.last().callerTag, QStringLiteral("CadCAP"));
        QCOMPARE(shop.searches.asked.last().title, QStringLiteral("LOCALIZAR FORNECEDOR"));
        QCOMPARE(text(s.get(), "edNMFANTFORN"), QStringLiteral("DISTRIBUIDORA SUL"));
        QCOMPARE(text(s.get(), "edVLCOBRADO"), charged);
        // A new account starts in the open state.
        QCOMPARE(text(s.get(), "edSITCAP"), QStringLiteral("ABERTA"));
        click(s.get(), "btSalvar");
        QCOMPARE(shop.texts(), messages);
        QCOMPARE(shop.rows("NRPARCATU, TOTPARC, VLCAP, VLCOBRADO, DTVENC"), rows);
    }

    // A refused save names the first thing missing and moves the focus there.
    void registryRefusesAnIncompleteAccount_data()
    {
        QTest::addColumn<int>("supplier");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row leaves out exactly one thing. With two instalments, the other fields are filled
        // as in a valid account.
        QTest::newRow("no supplier") << 0 << "10,00"
                                     << "CONTA"
                                     << "Código do Fornecedor não informado!"
                                     << "btLocFornecedor";
        QTest::newRow("no value") << 7 << ""
                                  << "CONTA"
                                  << "Valor da Conta não informado!"
                                  << "edVLCAP";
        QTest::newRow("no history") << 7 << "10,00"
                                    << ""
                                    << "Informe a descrição da conta!"
                                    << "edDESCRCAP";
    }
    void registryRefusesAnIncompleteAccount()
    {
        QFETCH(int, supplier);
        QFETCH(QString, value);
        QFETCH(QString, history);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        PayablesShop shop;
        const auto s = shop.registryScreen();
        fillAccount(*s, shop, supplier, value, QStringLiteral("2"), history);
        click(s.get(), "btSalvar");
        QCOMPARE(shop.texts(), QStringList{message});
        // A refusal is a single warning shown under the attention caption.
        QCOMPARE(shop.messages.shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // The refused save wrote no row at all.
        QVERIFY(shop.rows("CODCAP").isEmpty());
    }

    // "Parcelamento" hands the account being inserted to the plan; deleting
    // takes the registry's own right.
    void registryPlansAndDeletes()
    {
        PayablesShop shop;
        const auto s = shop.registryScreen();
        // Before an insert there is no account to plan, so the screen only tells what to fill in.
        click(s.get(), "btParcelamento");
        QCOMPARE(shop.texts().last(),
                 QStringLiteral("Insira a conta a parcelar: fornecedor, histórico, documento e valor."));
        fillAccount(*s, shop, 7, QStringLiteral("1.500,00"), QStringLiteral("1"));
        click(s.get(), "btParcelamento");
        QCOMPARE(shop.planned.size(), 1);
        QCOMPARE(shop.planned[0].supplier, 7);
        QCOMPARE(shop.planned[0].documentNumber, QStringLiteral("NF 881"));
        // The amount typed as 1.500,00 reaches the plan as 1500.
        QCOMPARE(shop.planned[0].instalmentValue, money("1500"));
        // Cancelling drops the insert, so the planned account is never saved.
        click(s.get(), "btCancelar");

        const QList<qint64> keys = shop.account();
        // The dataset is reopened so that the three rows added behind the screen become visible to
        // it.
        s->dataset().reopen();
        // The settlement's right is not the registry's, so the delete is refused with the
        // access-denied text.
        shop.rights.module = QStringLiteral("FBxCAP");
        shop.messages.queueAnswer(true);
        click(s.get(), "btExcluir");
        QCOMPARE(shop.texts().last(), platform::accessDeniedText());
        shop.rights.module = QStringLiteral("FCadCAP");
        // The confirmation is answered yes. With the registry's own right, exactly one of the
        // three rows is deleted.
        shop.messages.queueAnswer(true);
        click(s.get(), "btExcluir");
        QCOMPARE(shop.rows("CODCAP").size(), keys.size() - 1);
    }

    // The plan's amounts, "Gerar Parcelas" (again, replacing), "Excluir
    // Parcela", "Alterar Data", "Confirmar" and what stays enabled.
    void planPreparesAndConfirms()
    {
        PayablesShop shop;
        const auto s = shop.planScreen("100,00");
        // The plan opens with its own history, a first instalment after 48 days, an interval of 30
        // days and at most 365 instalments. It cannot be confirmed before instalments are
        // generated.
        QCOMPARE(text(s.get(), "edHistorico"), QStringLiteral("PEDIDO DE COMPRA"));
        QCOMPARE(child<QSpinBox>(s.get(), "cePrimeiraParcela")->value(), 48);
        QCOMPARE(child<QSpinBox>(s.get(), "ceIntervalo")->value(), 30);
        QCOMPARE(child<QSpinBox>(s.get(), "ceNrParcelas")->maximum(), 365);
        QVERIFY(!child<QPushButton>(s.get(), "btConfirmar")->isEnabled());
        typeInto(s.get(), "cePctAcrescimo", QStringLiteral("10"));
        leave(s.get(), "cePctAcrescimo");
        // A 10 % surcharge on 100,00 gives 10,00 and a charge of 110,00.
        QCOMPARE(text(s.get(), "ceVlAcrescimo"), QStringLiteral("10,00"));
        QCOMPARE(text(s.get(), "ceValorCobrado"), QStringLiteral("110,00"));
        child<QSpinBox>(s.get(), "ceNrParcelas")->setValue(3);
        // 110,00 / 3 = 36,666…, shown as 36,67.
        QCOMPARE(text(s.get(), "ceValorParcela"), QStringLiteral("36,67"));

        click(s.get(), "btGerar");
        // Generating a second time replaces the first set, so three rows remain, not six.
        click(s.get(), "btGerar");
        QTableWidget* grid = s->instalmentGrid();
        QCOMPARE(grid->rowCount(), 3);
        // From 10 March: +48 days is 27/04, then +30 is 27/05, then +30 is 26/06.
        QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("26/06/2026"));
        QCOMPARE(grid->item(2, 2)->text(), QStringLiteral("36,67"));
        grid->selectRow(1);
        // Deleting the second row leaves instalments 1 and 3.
        click(s.get(), "btExcluirParcela");
        grid->selectRow(0);
        shop.pickedDate = QDate(2026, 5, 2);
        // The date picked for the selected first row replaces its due date.
        click(s.get(), "btAlterarData");
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("02/05/2026"));
        click(s.get(), "btConfirmar");
        // One success message per generation, then one on confirming.
        QCOMPARE(shop.texts(), (QStringList{"Parcelamento efetuado com sucesso!", "Parcelamento efetuado com sucesso!",
                                            "Parcelamento finalizado"}));
        // Only the two remaining instalments are written. They keep their numbers 1 and 3 and the
        // count of 3. The surcharge is folded into each value, and VLACRES reads 0,00.
        QCOMPARE(shop.rows("NRPARCATU, TOTPARC, VLCAP, VLCOBRADO, DTVENC, VLACRES, NRDOC, TPDOC"),
                 (QStringList{"1|3|36,67|36,67|02/05/2026|0,00|1501|Código do Pedido",
                              "3|3|36,67|36,67|26/06/2026|0,00|1501|Código do Pedido"}));
        // Once confirmed, the plan can no longer be edited or confirmed again; only finishing
        // stays enabled.
        for (const char* off : {"btGerar", "btExcluirParcela", "btAlterarData", "btConfirmar"})
            QVERIFY2(!child<QPushButton>(s.get(), off)->isEnabled(), off);
        QVERIFY(child<QPushButton>(s.get(), "btFinalizar")->isEnabled());
        QVERIFY(s->confirmed());
    }

    // An account that bills its own instalments (a supplier's invoice) opens
    // with them, ready to confirm as they are.
    void planStartsWithProposedInstalments()
    {
        PayablesShop shop;
        // The proposed instalments, 100,01 and 49,99, add up to the 150,00 account and are kept to
        // the cent.
        const auto s = shop.planScreen("150,00", {{1, 2, QDate(2026, 4, 10), money("100,01"), money("100,01")},
                                                  {2, 2, QDate(2026, 5, 10), money("49,99"), money("49,99")}});
        QTableWidget* grid = s->instalmentGrid();
        QCOMPARE(grid->rowCount(), 2);
        // The count follows the proposed instalments, and confirming is possible at once.
        QCOMPARE(child<QSpinBox>(s.get(), "ceNrParcelas")->value(), 2);
        QVERIFY(child<QPushButton>(s.get(), "btConfirmar")->isEnabled());
        click(s.get(), "btConfirmar");
        QCOMPARE(shop.rows("NRPARCATU, TOTPARC, VLCAP, VLCOBRADO, DTVENC, NRDOC"),
                 (QStringList{"1|2|100,01|100,01|10/04/2026|1501", "2|2|49,99|49,99|10/05/2026|1501"}));
    }

    // By supplier name and state; the report prints the rows shown.
    void searchFindsAndPrints()
    {
        PayablesShop shop;
        // Three instalments are registered and the first is paid in full, so one of the three is
        // no longer open.
        const QList<qint64> keys = shop.account();
        shop.settlement.pay({.payables = {keys[0]}});
        const auto s = shop.searchScreen(QStringLiteral("RelatCAP"));
        // The search goes by the third kind of key, with the second filter option, for the text
        // SUL.
        child<QComboBox>(s.get(), "cbLocalizarPor")->setCurrentIndex(2);
        child<QComboBox>(s.get(), "cbOpcaoFiltro")->setCurrentIndex(1);
        typeInto(s.get(), "edValor", QStringLiteral("SUL"));
        click(s.get(), "btLocalizar");
        // With the state choice as it opens, two of the three instalments come back.
        QCOMPARE(s->dataset().fetchedCount(), 2);
        // The third state choice brings all three, including the paid one.
        s->stateChoice()->setCurrentIndex(2);
        click(s.get(), "btLocalizar");
        QCOMPARE(s->dataset().fetchedCount(), 3);
        click(s.get(), "btImprimir");
        QCOMPARE(shop.printed.size(), 1);
        // The printed page carries 3 next to the heading, the number of rows fetched.
        QCOMPARE(reports::probe::valueAfter(shop.printed[0].pages[0], QStringLiteral("CONTAS A PAGAR")),
                 QStringLiteral("3"));
    }

    // "Fechar Conta": the list's checks, a partial payment in cash, then two
    // paid in full from the bank (refused until an account is chosen).
    void settlementPays()
    {
        PayablesShop shop;
        shop.account();
        auto s = shop.settlementScreen([&](finance::TFFechaContas2& d) {
            // The first instalment of three is offered in full, 30,00, and the amount cannot be
            // edited until the payment kind changes.
            QCOMPARE(text(&d, "edParcela"), QStringLiteral("1"));
            QCOMPARE(text(&d, "edTotParcelas"), QStringLiteral("3"));
            QCOMPARE(text(&d, "ceValorPagar"), QStringLiteral("30,00"));
            QVERIFY(!child<QLineEdit>(&d, "ceValorPagar")->isEnabled());
            QCOMPARE(text(&d, "edHistorico"), QStringLiteral("PAGAMENTO DE CONTA"));
            // The second payment kind allows a partial amount. Here 12 is paid out of 30,00.
            child<QComboBox>(&d, "cbPagamento")->setCurrentIndex(1);
            typeInto(&d, "ceValorPagar", QStringLiteral("12"));
            click(&d, "btOk");
        });
        // Before any rows are shown, nothing can be selected.
        click(s.get(), "btFecharConta");
        s->showRows(finance::instalmentsOfPayable(QStringLiteral("NF 881"), 7));
        // The panel totals the three rows shown: 3 × 30,00.
        QCOMPARE(text(s.get(), "lblPainel0"), QStringLiteral("Total da Conta: 90,00"));
        s->grid()->clearSelection();
        // Rows shown but none selected draws a different refusal from having no rows.
        click(s.get(), "btFecharConta");
        QCOMPARE(shop.texts(),
                 (QStringList{"Nenhum registro selecionado!", "Selecione ao menos uma conta para continuar!"}));
        shop.messages.clear();
        shop.select(*s, {0});
        QCOMPARE(text(s.get(), "lblPainel3"), QStringLiteral("Total selecionado: 30,00"));
        click(s.get(), "btFecharConta");
        QCOMPARE(shop.texts(), QStringList{QStringLiteral("Pagamento efetuado com sucesso!")});
        // 12,00 paid of 30,00 leaves 18,00. The instalment stays open and carries today's payment
        // date.
        QCOMPARE(shop.rows("VLPG, SLDDEV, SITCAP, DTPGTO").first(), QStringLiteral("12,00|18,00|ABERTA|10/03/2026"));
        // The screen's own dataset is refreshed with the payment.
        QCOMPARE(data::moneyOf(s->accounts().valueAt(0, QStringLiteral("VLPG"))), money("12,00"));

        shop.messages.clear();
        auto several = shop.settlementScreen([&](finance::TFFechaContas2& d) {
            // Several selected payables show no single code. The debt shown is 18,00 + 30,00 =
            // 48,00, and only a total payment is offered.
            QCOMPARE(text(&d, "edCodConta"), QStringLiteral("<Várias>"));
            QCOMPARE(text(&d, "ceSaldoDevedor"), QStringLiteral("48,00"));
            QVERIFY(!child<QComboBox>(&d, "cbPagamento")->isEnabled());
            child<QComboBox>(&d, "cbLancamento")->setCurrentIndex(1);
            // Choosing the bank without an account is refused first, and the dialog stays open.
            click(&d, "btOk");
            typeInto(&d, "edNrConta", QStringLiteral("12"));
            // The line edit's editingFinished is emitted directly so the account typed is looked
            // up, filling in the bank's name.
            Q_EMIT child<QLineEdit>(&d, "edNrConta")->editingFinished();
            QCOMPARE(text(&d, "edBanco"), QStringLiteral("BANCO CENTRAL"));
            click(&d, "btOk");
        });
        several->showRows(finance::instalmentsOfPayable(QStringLiteral("NF 881"), 7));
        shop.select(*several, {0, 1});
        click(several.get(), "btFecharConta");
        // One refusal, then one payment for both payables.
        QCOMPARE(shop.texts(), (QStringList{"Conta bancária não informada!", "Pagamento efetuado com sucesso!"}));
        QCOMPARE(shop.rows("VLPG, SLDDEV, SITCAP"),
                 (QStringList{"30,00|0,00|FECHADA", "30,00|0,00|FECHADA", "0,00|30,00|ABERTA"}));
        // The bank gets one exit per payable, not one for the sum.
        QCOMPARE(shop.table(shop.server, QStringLiteral("select TP_LANC, VL_LANC from LANCCB order by ID_LANC")),
                 (QStringList{"Saída|18,00", "Saída|30,00"}));
        shop.messages.clear();
        // Row 0 is closed, so both the payment and the discount or surcharge refuse the selection
        // with the same text.
        shop.select(*several, {0, 2});
        click(several.get(), "btFecharConta");
        click(several.get(), "btDescAcres");
        QCOMPARE(shop.texts(), (QStringList{"Existem contas fechadas entre as selecionadas.",
                                            "Existem contas fechadas entre as selecionadas."}));
    }
};

QTEST_MAIN(TstPayableScreens)
#include "tst_payable_screens.moc"
