// The sales search, offscreen over a server database holding a few sale
// rows (one of them cancelled).
#include "core/ptbr.h"
#include "data/data_module.h"
#include "forms/testing/screen_probe.h"
#include "forms/testing/typing.h"
#include "platform/access_rights.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "pos/ui/tflocvendas.h"
#include "support/scratch_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using forms::testing::typeText;

namespace {

using forms::testing::child;

// Focuses the box and selects all its text first, so the typed keys replace whatever the box held
// and go through the same key handling a user's typing would.
void typeInto(QWidget* screen, const char* name, const QString& text)
{
    auto* box = child<QLineEdit>(screen, name);
    box->setFocus();
    box->selectAll();
    typeText(box, text);
}

// One VENDAS row to insert: key fills both NRCAD and CODPROD, charged is money text in pt-BR form,
// and cancelled alone sets CANCELADO.
struct SaleRow {
    int key;
    int number;
    const char* product;
    const char* charged;
    QDate date;
    bool cancelled = false;
};

} // namespace

// Each test function gets a fresh server database holding the five rows from init, so searches in
// one test never see another test's changes.
class TstTFLocVendas : public QObject {
    Q_OBJECT

private:
    // Made in init and dropped in cleanup, so each test function starts from the same five rows.
    std::unique_ptr<ScratchDatabase> m_file;
    std::unique_ptr<data::DataModule> m_dm;
    platform::testing::RecordingMessageService m_messages;
    platform::AllowAllRights m_rights;
    platform::Session m_session;

    // Builds the search screen over the VENDAS dataset and waits until it is exposed; qFatal stops
    // the whole run instead of failing one test, since none of the checks can work on a hidden
    // screen.
    std::unique_ptr<pos::TFLocVendas> screen()
    {
        auto s = std::make_unique<pos::TFLocVendas>(forms::ScreenServices{m_messages, m_rights, m_session, nullptr},
                                                    m_dm->dataset(QStringLiteral("VENDAS")));
        s->setCaller(QStringLiteral("RelatVendas"), {}, false, true);
        s->show();
        if (!QTest::qWaitForWindowExposed(s.get()))
            qFatal("screen not shown");
        return s;
    }

    // Gives one "NRVENDA NMPROD" string per row, e.g. "2357 ACUCAR", in dataset order; recordCount
    // is called with its result unused, then the loop reads only the first fetchedCount rows.
    QStringList numbersShown(pos::TFLocVendas& s)
    {
        QStringList numbers;
        data::Dataset& d = s.dataset();
        d.recordCount();
        for (int r = 0; r < d.fetchedCount(); ++r)
            numbers << d.valueAt(r, QStringLiteral("NRVENDA")).toString() + QLatin1Char(' ') +
                           d.valueAt(r, QStringLiteral("NMPROD")).toString();
        return numbers;
    }

private Q_SLOTS:
    void init()
    {
        // The file is made before the data module connects with its params, and cleanup drops them
        // in reverse order.
        m_file = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_file->params());
        // 23571 starts with 2357 to tell a prefix match from equality; the quote and "50%" test
        // literal matching; dates of 1 and 31 March and 1 April sit on the period bounds; the
        // cancelled CAFE EXTRA falls inside March and matches "CAFE".
        const SaleRow rows[] = {
            {1, 2357, "CAFE TORRADO", "10,00", QDate(2015, 3, 1)},
            {2, 2357, "ACUCAR", "2,50", QDate(2015, 3, 1)},
            {3, 23571, "AGUA D'OURO", "1.000,00", QDate(2015, 3, 31)},
            {4, 2400, "CAFE 50% DESCAFEINADO", "7,00", QDate(2015, 4, 1)},
            {5, 2401, "CAFE EXTRA", "9,00", QDate(2015, 3, 15), true},
        };
        for (const SaleRow& r : rows) {
            // parseMoney reads the pt-BR form, so "1.000,00" becomes one thousand; with QTD fixed
            // at 1, the same value goes to unit price, subtotal and charged total.
            const QVariant value = QVariant::fromValue(*core::ptbr::parseMoney(QString::fromLatin1(r.charged)));
            m_dm->connection().execute(
                QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, VLSUBTOTAL, "
                               "VL_UNIT_DESC, VLTOTALCOBRADO, TPPGTO, DTCAD, HRCAD, USUARIO, NRAFCAIXA, CANCELADO) "
                               "values (?, ?, ?, ?, 'UN', 1, ?, ?, 0, ?, 'Dinheiro', ?, '10:00', 'caixa', 7, ?)"),
                {r.key, r.number, r.key, QString::fromLatin1(r.product), value, value, value, r.date,
                 r.cancelled ? QVariant(1) : QVariant()});
        }
        // Empties the recorded messages so each test sees only the messages its own actions
        // raised.
        m_messages.clear();
    }
    void cleanup()
    {
        // The data module goes first so its connection is closed before the scratch database is
        // removed.
        m_dm.reset();
        m_file.reset();
    }

    // What a search finds, never a cancelled row; the value is matched
    // literally, the period narrows other columns.
    void finds_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("option"); // position in "Opção de Filtro:"
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("from"); // a period when set
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("message");
        // Expected rows for every case whose search is rejected with a message.
        const QStringList none;
        // Column 3 is the product name and option 1 matches within it; CAFE EXTRA also contains
        // CAFE but is cancelled, so only two rows come back.
        QTest::newRow("name contains CAFE")
            << 3 << 1 << "CAFE"
            << ""
            << "" << QStringList{"2357 CAFE TORRADO", "2400 CAFE 50% DESCAFEINADO"} << "";
        // Option 0 on the sale number is a prefix match, so 23571 is found along with both rows of
        // 2357.
        QTest::newRow("sale number starting with 2357")
            << 0 << 0 << "2357"
            << ""
            << "" << QStringList{"2357 CAFE TORRADO", "2357 ACUCAR", "23571 AGUA D'OURO"} << "";
        // Option 2 is equality, so 23571 is left out and only the two rows of sale 2357 remain.
        QTest::newRow("sale number equal to 2357") << 0 << 2 << "2357"
                                                   << ""
                                                   << "" << QStringList{"2357 CAFE TORRADO", "2357 ACUCAR"} << "";
        // If % acted as a wildcard, "50%" would still match only row 4; the case shows the value
        // passes through without breaking the search.
        QTest::newRow("50% taken literally") << 3 << 1 << "50%"
                                             << ""
                                             << "" << QStringList{"2400 CAFE 50% DESCAFEINADO"} << "";
        // The apostrophe in D'OURO must reach the query as text; here it matches exactly one row.
        QTest::newRow("a quote found literally") << 3 << 1 << "D'OURO"
                                                 << ""
                                                 << "" << QStringList{"23571 AGUA D'OURO"} << "";
        // CAFE over March: the 2400 row on 1 April is outside the period and 2401 is cancelled,
        // leaving CAFE TORRADO alone.
        QTest::newRow("name within a period") << 3 << 1 << "CAFE"
                                              << "01/03/2015"
                                              << "31/03/2015" << QStringList{"2357 CAFE TORRADO"} << "";
        // Column 10 is the sale date and takes no value: March holds rows 1 to 3, 2400 falls in
        // April and 2401 is cancelled.
        QTest::newRow("sale date, March 2015")
            << 10 << 0 << ""
            << "01/03/2015"
            << "31/03/2015" << QStringList{"2357 CAFE TORRADO", "2357 ACUCAR", "23571 AGUA D'OURO"} << "";
        // Both bounds on 31/03 find the row dated that day, so the period is inclusive at each
        // end.
        QTest::newRow("sale date, one day") << 10 << 0 << ""
                                            << "31/03/2015"
                                            << "31/03/2015" << QStringList{"23571 AGUA D'OURO"} << "";
        // Start after end is rejected with a message and leaves the grid empty.
        QTest::newRow("final date before the initial") << 10 << 0 << ""
                                                       << "31/03/2015"
                                                       << "30/03/2015" << none << "Data Inicial maior que Data Final!";
        QTest::newRow("period without the initial date") << 3 << 1 << "CAFE"
                                                         << ""
                                                         << "31/03/2015" << none << "Data Inicial não informada!";
        QTest::newRow("no value") << 3 << 1 << ""
                                  << ""
                                  << "" << none << "Informe um valor de pesquisa!";
        // Index -1 leaves the column combo with no selection.
        QTest::newRow("no column") << -1 << 1 << "CAFE"
                                   << ""
                                   << "" << none << "Selecione um campo de pesquisa!";
    }
    void finds()
    {
        QFETCH(int, column);
        QFETCH(int, option);
        QFETCH(QString, value);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, found);
        QFETCH(QString, message);
        auto s = screen();
        // The screen does not run a search on opening.
        QCOMPARE(s->dataset().recordCount(), 0); // opens empty
        child<QComboBox>(s.get(), "cbLocalizarPor")->setCurrentIndex(column);
        child<QComboBox>(s.get(), "cbOpcaoFiltro")->setCurrentIndex(option);
        // Other columns take a period only once chkPeriodo is ticked; the sale date column ticks
        // it by itself, as columnsEnableWhatTheyTake checks.
        if (column != 10 && (!from.isEmpty() || !to.isEmpty()))
            child<QCheckBox>(s.get(), "chkPeriodo")->setChecked(true);
        if (!value.isEmpty())
            typeInto(s.get(), "edValor", value);
        if (!from.isEmpty())
            typeInto(s.get(), "edDataInicial", from);
        if (!to.isEmpty())
            typeInto(s.get(), "edDataFinal", to);
        // Every case clicks search, including those expected to be rejected with a message.
        QTest::mouseClick(child<QPushButton>(s.get(), "btLocalizar"), Qt::LeftButton);
        QStringList shown;
        for (const auto& m : m_messages.shown())
            shown << m.text;
        // A case passes only with exactly the expected message or no message at all; an extra
        // message fails it.
        QCOMPARE(shown, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(numbersShown(*s), found);
    }

    // The sale number and the shift take neither the filter option nor the
    // period; the sale date takes the period alone.
    void columnsEnableWhatTheyTake()
    {
        auto s = screen();
        auto* columns = child<QComboBox>(s.get(), "cbLocalizarPor");
        auto* option = child<QComboBox>(s.get(), "cbOpcaoFiltro");
        auto* period = child<QCheckBox>(s.get(), "chkPeriodo");
        auto* value = child<QLineEdit>(s.get(), "edValor");
        // Columns 0 and 9 take a value only, column 3 takes all three, and column 10 takes the
        // period without a value and ticks the period box itself.
        for (const auto& [column, optionOn, periodOn, valueOn, periodTicked] :
             {std::tuple{0, false, false, true, false}, std::tuple{3, true, true, true, false},
              std::tuple{9, false, false, true, false}, std::tuple{10, false, true, false, true}}) {
            columns->setCurrentIndex(column);
            QCOMPARE(option->isEnabled(), optionOn);
            QCOMPARE(period->isEnabled(), periodOn);
            QCOMPARE(value->isEnabled(), valueOn);
            QCOMPARE(period->isChecked(), periodTicked);
        }
        // Option 1 is set while column 3 is current, before switching to column 0 disables the
        // option combo.
        option->setCurrentIndex(1);
        columns->setCurrentIndex(0);
        QCOMPARE(option->currentIndex(), 1); // disabled, it keeps its entry
    }

    // "Somar" counts and sums the charged totals of the rows found.
    void sumsTheChargedTotals()
    {
        auto s = screen();
        // March period on the sale date finds 10,00, 2,50 and 1.000,00; the cancelled 9,00 row is
        // left out.
        child<QComboBox>(s.get(), "cbLocalizarPor")->setCurrentIndex(10);
        typeInto(s.get(), "edDataInicial", QStringLiteral("01/03/2015"));
        typeInto(s.get(), "edDataFinal", QStringLiteral("31/03/2015"));
        QTest::mouseClick(child<QPushButton>(s.get(), "btLocalizar"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(s.get(), "btSomar"), Qt::LeftButton);
        // The label shows the count and the sum joined by a slash: 3 rows, and 10,00 + 2,50 +
        // 1.000,00 = 1.012,50.
        QCOMPARE(child<QLabel>(s.get(), "lblExportacao")->text(), QStringLiteral("Soma do Total Cobrado: 3/1.012,50"));
        QCOMPARE(child<QLabel>(s.get(), "lblRegistros")->text(), QStringLiteral("3 registro(s) localizado(s)."));
    }

    // Opened by the exchange screen: its title, "Selecionar" shown,
    // "Imprimir" hidden and equality preset; the chosen sale stays current.
    void handsTheChosenSaleBack()
    {
        // Built directly rather than through screen(), because openForExchange is used here in
        // place of setCaller.
        pos::TFLocVendas s(forms::ScreenServices{m_messages, m_rights, m_session, nullptr},
                           m_dm->dataset(QStringLiteral("VENDAS")));
        s.openForExchange(QStringLiteral("Troca"));
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        // Equality is preset, so the search below finds sale 23571 alone and not the 2357 rows.
        QCOMPARE(child<QComboBox>(&s, "cbOpcaoFiltro")->currentText(), QStringLiteral("2 - Igual a"));
        QVERIFY(child<QPushButton>(&s, "btSelecionar")->isVisible());
        QVERIFY(!child<QPushButton>(&s, "btImprimir")->isVisible());
        child<QComboBox>(&s, "cbLocalizarPor")->setCurrentIndex(0);
        typeInto(&s, "edValor", QStringLiteral("23571"));
        QTest::mouseClick(child<QPushButton>(&s, "btLocalizar"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&s, "btSelecionar"), Qt::LeftButton);
        // Selecting accepts the dialog, and the dataset's current record is the sale that was
        // found.
        QCOMPARE(s.result(), int(QDialog::Accepted));
        QCOMPARE(s.dataset().value(QStringLiteral("NRVENDA")).toInt(), 23571);
        QCOMPARE(s.dataset().value(QStringLiteral("TPPGTO")).toString(), QStringLiteral("Dinheiro"));
    }
};

QTEST_MAIN(TstTFLocVendas)
#include "tst_tflocvendas.moc"
