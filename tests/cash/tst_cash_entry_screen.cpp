// The cash-entry screen offscreen over a real server database: an entry
// typed and saved into the current shift, the refusals in their order with
// the focus on the field to correct, the shift balance box, and a delete.
#include "open_shift_shop.h"

#include "cash/cash_entries.h"
#include "cash/ui/tfcadlanccaixa.h"
#include "data/data_module.h"
#include "platform/testing/recording_message_service.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace closing_test;
using platform::testing::ShownMessage;
using Button = forms::RegisterScreen::Button;

namespace {

// The search screen as "Localizar" opens it: answers with a chosen key.
class ChosenEntry final : public forms::SearchScreens {
public:
    // Records the request so a test can check which table and caller asked, then answers with
    // whatever key the test set; left unset, the answer is an empty optional.
    std::optional<QVariant> open(const forms::SearchRequest& request, QWidget*) override
    {
        asked = request;
        return key;
    }
    std::optional<QVariant> key;
    forms::SearchRequest asked;
};

// Members are constructed in declaration order, so messages and search already exist when screen
// takes references to them, and module and terminal are built before the entries that use the
// module's connection.
struct Screen {
    // The comma expression in the terminal's initializer connects the module to the shop's
    // database before its connection is handed to the terminal, so every later member gets a live
    // connection.
    explicit Screen(Shop& shop)
        : module(data::Role::Server),
          terminal((module.connect(shop.file.params()), module.connection()), QStringLiteral("ana")),
          entries(module.connection(), terminal.session, terminal.rights, terminal.status),
          screen(forms::ScreenServices{messages, terminal.rights, terminal.session, &search},
                 module.dataset(QStringLiteral("CAIXA")), entries, Shift)
    {
        // The window must be active, or QApplication::focusWidget stays null and the focus checks
        // after each refused save fail.
        screen.show();
        screen.activateWindow();
        QTest::qWaitForWindowActive(&screen);
    }
    void click(Button which) { QTest::mouseClick(screen.button(which), Qt::LeftButton); }
    // findText returns -1 for an item not in the list, which leaves the box with no current item.
    void choose(const QString& column, const QString& item)
    {
        auto* box = qobject_cast<QComboBox*>(screen.editorOf(column));
        box->setCurrentIndex(box->findText(item));
    }
    // Clearing first makes the keystrokes replace the field's text instead of adding to it.
    void type(const QString& column, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(screen.editorOf(column));
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Only the texts are kept, so the comparisons ignore captions and icons.
    QStringList shown() const
    {
        QStringList all;
        for (const ShownMessage& m : messages.shown())
            all << m.text;
        return all;
    }

    data::DataModule module;
    Terminal terminal;
    platform::testing::RecordingMessageService messages;
    ChosenEntry search;
    cash::CashEntries entries;
    cash::TFCadLancCaixa screen;
};

} // namespace

class TstCashEntryScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedEntrySavedIntoTheShift()
    {
        Shop shop("100,00");
        shop.entry(QStringLiteral("Entrada"), "9,00", QStringLiteral("VENDA A VISTA"), OtherShift);
        Screen s(shop);
        QCOMPARE(s.screen.grid()->model()->rowCount(), 1); // the opening entry of this shift only
        // The fourth figure is the outflow and the last is the opening 100,00 less the outflows;
        // the 9,00 entry of the other shift counts in none of them.
        QCOMPARE(s.screen.balanceTexts(), (QStringList{"CAIXA 01", "100,00", "0,00", "0,00", "100,00"}));
        QVERIFY(!s.screen.balanceBox()->isChecked());

        s.click(Button::Insert);
        // Refused in order, the focus on the field to correct.
        const QList<std::pair<QString, QString>> steps = {
            {QStringLiteral("TPLANC"), QStringLiteral("Informe o tipo de lançamento!")},
            {QStringLiteral("VLLANC"), QStringLiteral("Informe o valor do lançamento!")},
            {QStringLiteral("DESCRLANC"), QStringLiteral("Informe o motivo/descrição do lançamento!")},
        };
        for (const auto& [column, text] : steps) {
            // Cleared on each pass, so each comparison sees only the message of that one save.
            s.messages.clear();
            s.click(Button::Save);
            QCOMPARE(s.shown(), QStringList{text});
            QCOMPARE(QApplication::focusWidget(), s.screen.editorOf(column));
            // Each refused field is filled before the next save, so the following save stops at
            // the next rule; the description is left for after the loop.
            if (column == QLatin1String("TPLANC"))
                s.choose(column, QStringLiteral("Saída"));
            else if (column == QLatin1String("VLLANC"))
                s.type(column, QStringLiteral("12,50"));
        }
        // Typed in lower case; the query below finds it stored as CONTA DE ENERGIA.
        s.type(QStringLiteral("DESCRLANC"), QStringLiteral("conta de energia"));
        // The document type has no refusal of its own; it is set only so its stored value can be
        // checked.
        s.choose(QStringLiteral("TPDOC"), QStringLiteral("Boleto Bancário"));
        s.messages.clear();
        s.click(Button::Save);
        QCOMPARE(s.shown(), QStringList{"Cadastro efetuado com sucesso!"});
        // NRAFCAIXA 7 is the shift the entry went into, VLLANC 12.5 is the typed 12,50, and
        // USUARIO is the terminal's login.
        QCOMPARE(shop.count(QStringLiteral("select count(*) from CAIXA where NRAFCAIXA = 7 and TPLANC = 'Saída' and "
                                           "VLLANC = 12.5 and DESCRLANC = 'CONTA DE ENERGIA' and USUARIO = 'ana' and "
                                           "TPDOC = 'Boleto Bancário' and NM_CADCAIXAS = 'CAIXA 01'")),
                 1);
        QCOMPARE(s.screen.grid()->model()->rowCount(), 2);
        // The outflow is now 12,50, and 100,00 − 12,50 = 87,50.
        QCOMPARE(s.screen.balanceTexts(), (QStringList{"CAIXA 01", "100,00", "0,00", "12,50", "87,50"}));
        QVERIFY(s.screen.button(Button::Change)->isEnabled());

        // Deleting the opening entry leaves the opening balance at 0 and the current balance in red.
        s.screen.grid()->selectRow(0);
        // Locating by description puts the dataset on the opening entry whatever order the grid
        // shows.
        s.screen.dataset().locate(QStringLiteral("DESCRLANC"), QStringLiteral("SALDO INICIAL"));
        s.messages.clear();
        // Answers the deletion question with yes.
        s.messages.queueAnswer(true);
        s.click(Button::Delete);
        QCOMPARE(s.messages.shown().first().text, QStringLiteral("Confirma Exclusão?"));
        QCOMPARE(s.screen.balanceTexts(), (QStringList{"CAIXA 01", "0,00", "0,00", "12,50", "-12,50"}));
        QCOMPARE(s.screen.findChild<QWidget*>(QStringLiteral("lbSaldoAtual"))->styleSheet(),
                 QStringLiteral("color: red"));
    }

    // An entry of another shift chosen in the search is shown, so it can be changed.
    void entryChosenInTheSearch()
    {
        Shop shop;
        shop.entry(QStringLiteral("Saída"), "9,00", QStringLiteral("TROCO"), OtherShift);
        const int other = shop.count(QStringLiteral("select CODLANC from CAIXA where NRAFCAIXA = 6"));
        Screen s(shop);
        // The search answers with the code of the other shift's entry, which the grid does not
        // list.
        s.search.key = other;
        s.click(Button::Search);
        QCOMPARE(s.search.asked.table, QStringLiteral("CAIXA"));
        QCOMPARE(s.search.asked.callerTag, QStringLiteral("CadLancCaixa"));
        // The dataset moves to the chosen entry even though it belongs to another shift.
        QCOMPARE(s.screen.dataset().value(QStringLiteral("CODLANC")).toInt(), other);
        QCOMPARE(s.screen.dataset().value(QStringLiteral("DESCRLANC")).toString(), QStringLiteral("TROCO"));
    }
};

QTEST_MAIN(TstCashEntryScreen)
#include "tst_cash_entry_screen.moc"
