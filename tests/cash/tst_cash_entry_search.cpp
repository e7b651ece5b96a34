// The cash-entry search offscreen over a real server database: every
// search field and filter with typed values bound (a pt-BR amount compared
// by value), the date range, the cash-register choice and its refusals,
// and the fixed choice of an ordinary user.
#include "open_shift_shop.h"

#include "cash/ui/tfloclanccaixa.h"
#include "data/data_module.h"
#include "platform/testing/recording_message_service.h"
#include "reports/laid_out_document.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace closing_test;
using platform::testing::ShownMessage;

namespace {

// Builds the search screen for one test with a session logged in as ana in the given group and
// tied to Register; the two names passed are the cash registers the screen offers.
struct Search {
    Search(Shop& shop, const QString& group = QStringLiteral("Administrador")) : module(data::Role::Server)
    {
        // Connected before the screen is built, since the screen is given a dataset of this
        // module.
        module.connect(shop.file.params());
        session.setLogin(QStringLiteral("ana"));
        session.setUserGroup(group);
        session.setCashRegisterName(Register);
        // The print callback only counts the documents it receives, so a test checks printing
        // through reports.
        screen = std::make_unique<cash::TFLocLancCaixa>(
            forms::ScreenServices{messages, rights, session}, module.dataset(QStringLiteral("CAIXA")),
            QStringList{QStringLiteral("CAIXA 01"), QStringLiteral("CAIXA 02")}, forms::SavePathQuestion{},
            [this](const reports::LaidOutDocument&, QWidget*) { ++reports; });
        screen->setCaller(QStringLiteral("RelatLancCaixa"), QStringLiteral("RELATÓRIO DE LANÇAMENTOS DO CAIXA"), false,
                          true);
        screen->show();
    }
    template <typename T>
    T* child(const char* name) const
    {
        return screen->findChild<T*>(QLatin1String(name));
    }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // The codes listed, in their order.
    QStringList codes() const
    {
        QStringList all;
        const QAbstractItemModel* model = screen->grid()->model();
        while (model->canFetchMore({}))
            const_cast<QAbstractItemModel*>(model)->fetchMore({});
        for (int row = 0; row < model->rowCount(); ++row)
            all << model->index(row, 0).data().toString();
        return all;
    }
    // Unlike the entry-screen helper, the caption is kept, so the kind of a refusal (Erro or
    // Atenção) is compared too.
    QStringList shown() const
    {
        QStringList all;
        for (const ShownMessage& m : messages.shown())
            all << m.caption + QStringLiteral(": ") + m.text;
        return all;
    }

    data::DataModule module;
    platform::Session session;
    platform::testing::RecordingMessageService messages;
    platform::testing::ScriptedRights rights;
    int reports = 0;
    std::unique_ptr<cash::TFLocLancCaixa> screen;
};

// Entries 1 to 6: the opening entry of shift 7 (100,00, 14/05) and five more.
void fillEntries(Shop& shop)
{
    // Every added entry has the document number 55%, the note troco, the same time and the same
    // user; only kind, amount, history, date, register and shift vary.
    const auto add = [&shop](const char* kind, const char* value, const char* history, const char* date,
                             const char* cashRegister, int shift) {
        shop.server.execute(QStringLiteral("insert into CAIXA (CODLANC, TPLANC, VLLANC, DESCRLANC, NRDOC, OBS, DTCAD, "
                                           "HRCAD, USUARIO, NRAFCAIXA, NM_CADCAIXAS) values (next value for CAIXA, ?, "
                                           "?, ?, '55%', 'troco', ?, '09:00:00', 'ana', ?, ?)"),
                            {QString::fromUtf8(kind), amount(value), QString::fromUtf8(history),
                             QString::fromLatin1(date), shift, QString::fromLatin1(cashRegister)});
    };
    // Gets code 2, entry 1 being the opening entry; the next ones get 3 to 6 in order.
    add("Entrada", "10,50", "VENDA A VISTA", "2024-05-14", "CAIXA 01", Shift);
    add("Saída", "1050,00", "CONTA DE ENERGIA", "2024-05-15", "CAIXA 01", Shift);
    // Entries 4 and 5 belong to CAIXA 02 and shift 8; the others to CAIXA 01 and Shift.
    add("Entrada", "10,50", "RECEBIMENTO DE CONTA", "2024-05-15", "CAIXA 02", 8);
    // The history holds the text 10,50, yet an amount search for 10,50 must not find this entry.
    add("Saída", "3,00", "CONTA 10,50", "2024-05-13", "CAIXA 02", 8);
    add("Entrada", "1,05", "VENDA A VISTA", "2024-05-16", "CAIXA 01", Shift);
}

} // namespace

class TstCashEntrySearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void searches_data()
    {
        // field and filter are combo indexes: the row names show field 0 as the code, 1 the kind,
        // 2 the amount, 3 the history, 4 the document number and 6 the shift, and filter 0 as
        // containing, 1 as starting with, 2 as equal.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("scope"); // 0 every cash register, 1 "CAIXA 02", 2 none picked
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("message");
        const QString none;
        // 10,50 matches the amounts of entries 2 and 4 only.
        QTest::newRow("amount equal to a pt-BR value") << 2 << 2 << "10,50" << 0 << QStringList{"2", "4"} << none;
        QTest::newRow("amount equal, in one cash register") << 2 << 2 << "10,50" << 1 << QStringList{"4"} << none;
        // With the thousands dot, 1.050,00 is read as 1050 and finds entry 3.
        QTest::newRow("amount with thousands") << 2 << 2 << "1.050,00" << 0 << QStringList{"3"} << none;
        // Ordered by the field searched.
        QTest::newRow("history containing") << 3 << 0 << "CONTA" << 0 << QStringList{"5", "3", "4"} << none;
        // Starting with CONTA drops RECEBIMENTO DE CONTA; 5 precedes 3 because CONTA 10,50 sorts
        // before CONTA DE ENERGIA.
        QTest::newRow("history starting with") << 3 << 1 << "CONTA" << 0 << QStringList{"5", "3"} << none;
        // A quote in the value finds nothing and raises no error.
        QTest::newRow("a quote in the value") << 3 << 0 << "O'BRIEN" << 0 << QStringList{} << none;
        // With scope 1 only the two CAIXA 02 entries take part; 55% is matched as written.
        QTest::newRow("a percent sign matches itself") << 4 << 2 << "55%" << 1 << QStringList{"4", "5"} << none;
        QTest::newRow("kind equal") << 1 << 2 << "Saída" << 0 << QStringList{"3", "5"} << none;
        // Shift 8 holds entries 4 and 5.
        QTest::newRow("shift") << 6 << 2 << "8" << 0 << QStringList{"4", "5"} << none;
        // A shift must be a number, so 8a is refused before any search runs.
        QTest::newRow("shift that is no number") << 6 << 0 << "8a" << 0 << QStringList{}
                                                 << "Erro: O valor de pesquisa digitado é incompatível com o campo de "
                                                    "pesquisa selecionado!";
        // 1, is not a whole number, so it is refused for the code field.
        QTest::newRow("code that is no number") << 0 << 1 << "1," << 0 << QStringList{}
                                                << "Erro: O valor de pesquisa digitado é incompatível com o campo de "
                                                   "pesquisa selecionado!";
        // Scope 2 picks a single register but names none.
        QTest::newRow("no cash register picked")
            << 3 << 0 << "CONTA" << 2 << QStringList{} << "Atenção: Selecione o caixa!";
    }
    void searches()
    {
        QFETCH(int, field);
        QFETCH(int, filter);
        QFETCH(QString, value);
        QFETCH(int, scope);
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        Shop shop;
        fillEntries(shop);
        Search s(shop);
        s.child<QComboBox>("cbLocalizarPor")->setCurrentIndex(field);
        s.child<QComboBox>("cbOpcaoFiltro")->setCurrentIndex(filter);
        s.child<QLineEdit>("edValor")->setText(value);
        // Index 1 of the register choice limits the search to one register.
        if (scope > 0)
            s.screen->registerChoice()->setCurrentIndex(1);
        // Scope 2 leaves the name empty, which the search refuses.
        if (scope == 1)
            s.screen->registerName()->setCurrentText(QStringLiteral("CAIXA 02"));
        s.click("btLocalizar");
        // An empty message expects no message at all.
        QCOMPARE(s.shown(), message.isEmpty() ? QStringList() : QStringList{message});
        QStringList listed = s.codes();
        if (field == 4) // every document number is the same: any order
            listed.sort();
        // Codes are compared only when the search ran; a refused search is checked by its message
        // alone.
        if (message.isEmpty())
            QCOMPARE(listed, codes);
    }

    void dateRangeOrderedByDateAndCode()
    {
        Shop shop;
        fillEntries(shop);
        Search s(shop);
        // Field 7 searches by the range in the two date boxes; the value box is not used.
        s.child<QComboBox>("cbLocalizarPor")->setCurrentIndex(7);
        s.child<QLineEdit>("edDataInicial")->setText(QStringLiteral("14/05/2024"));
        s.child<QLineEdit>("edDataFinal")->setText(QStringLiteral("15/05/2024"));
        s.click("btLocalizar");
        // 14/05 to 15/05 keeps entries 1 and 2 of the 14th, then 3 and 4 of the 15th; 5 (13th) and
        // 6 (16th) fall outside, and both registers are included.
        QCOMPARE(s.codes(), (QStringList{"1", "2", "3", "4"}));
        s.click("btImprimir");
        // Printing hands the listing to the print callback exactly once.
        QCOMPARE(s.reports, 1);
    }

    void everyEntryOfOneCashRegister()
    {
        Shop shop;
        fillEntries(shop);
        Search s(shop);
        s.screen->registerChoice()->setCurrentIndex(1);
        // Choosing one register without naming it is refused.
        s.click("btTodos");
        QCOMPARE(s.shown(), QStringList{"Atenção: Informe o caixa!"});
        s.screen->registerName()->setCurrentText(QStringLiteral("CAIXA 01"));
        s.click("btTodos");
        // The CAIXA 01 entries: the opening entry, then 2, 3 and 6.
        QCOMPARE(s.codes(), (QStringList{"1", "2", "3", "6"}));
    }

    void anOrdinaryUserSearchesTheOwnCashRegister()
    {
        Shop shop;
        fillEntries(shop);
        // Usuário is an ordinary group, unlike the Administrador used by the other tests.
        Search s(shop, QStringLiteral("Usuário"));
        // The choice is fixed on one register, the session's, and both boxes are disabled so the
        // user cannot widen the search.
        QCOMPARE(s.screen->registerChoice()->currentIndex(), 1);
        QCOMPARE(s.screen->registerName()->currentText(), Register);
        QVERIFY(!s.screen->registerChoice()->isEnabled() && !s.screen->registerName()->isEnabled());
        s.click("btTodos");
        // The listing matches the CAIXA 01 case above.
        QCOMPARE(s.codes(), (QStringList{"1", "2", "3", "6"}));
    }
};

QTEST_MAIN(TstCashEntrySearch)
#include "tst_cash_entry_search.moc"
