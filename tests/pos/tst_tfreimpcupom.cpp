// The second-receipt screen offscreen over a real main database: its
// searches and messages, the receivables of the chosen sale, the preview of
// the chosen sale only, "Mostrar Apenas Itens Desta Venda" and printing.
#include "finished_sales.h"

#include "data/data_module.h"
#include "platform/testing/recording_message_service.h"
#include "pos/ui/tfreimpcupom.h"
#include "support/scratch_database.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using platform::MessageIcon;
using pos::TFReimpCupom;

namespace {

// Opens a screen over a scratch main database holding the receipt company and the finished sales;
// a print callback records the lines and sale number instead of printing.
struct Screen {
    Screen()
    {
        // Members are built in declaration order, so the file and the data module exist before the
        // constructor body connects and fills them.
        main.connect(file.params());
        insertReceiptCompany(main.connection());
        insertFinishedSales(main.connection());
        // The callback holds this, so a Screen must stay where it was made for as long as the
        // screen can print.
        screen = std::make_unique<TFReimpCupom>(messages, main, [this](const QStringList& lines, qint32 sale) {
            printed = lines;
            printedSale = sale;
        });
        screen->show();
    }

    // A missing widget stops the whole run through qFatal instead of handing a null pointer to the
    // test.
    template <typename T>
    T* child(const char* name) const
    {
        T* w = screen->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // All four inputs are set on each call, empty by default, so no text from an earlier search
    // carries over.
    void search(int field, const QString& value = {}, const QString& from = {}, const QString& to = {})
    {
        child<QComboBox>("cbCampo")->setCurrentIndex(field);
        child<QLineEdit>("edValor")->setText(value);
        child<QLineEdit>("edDataIni")->setText(from);
        child<QLineEdit>("edDataFin")->setText(to);
        click("btLocalizar");
    }
    // Triggers the menu action directly, with no menu opened.
    void onlyThisSale() { child<QAction>("mnApenasItensDestaVenda")->trigger(); }
    void choose(int row) { child<QTableView>("dbgVendas")->selectRow(row); }
    int rows(const char* grid) const { return child<QTableView>(grid)->model()->rowCount(); }
    QString cell(const char* grid, int row, int column) const
    {
        const auto* model = child<QTableView>(grid)->model();
        return model->data(model->index(row, column)).toString();
    }
    QString count() const { return child<QLabel>("lblRegistros")->text(); }
    // An empty preview gives an empty list, where split would return one empty string.
    QStringList preview() const
    {
        const QString text = child<QPlainTextEdit>("mmCupom")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    ScratchDatabase file{ScratchDatabase::Schema::Server};
    data::DataModule main{data::Role::Server};
    platform::testing::RecordingMessageService messages;
    std::unique_ptr<TFReimpCupom> screen;
    // Stays empty unless the screen calls the print callback.
    QStringList printed;
    qint32 printedSale = 0;
};

} // namespace

class TstTFReimpCupom : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The search cases check validation of the search itself; the others first run a valid search,
    // then press a button or the menu.
    void messages_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        const int warning = int(MessageIcon::Warning);
        const int error = int(MessageIcon::Error);
        QTest::newRow("search without field") << "search" << -1 << "127305"
                                              << ""
                                              << "" << warning << "Atenção"
                                              << "Selecione um campo de pesquisa!";
        QTest::newRow("sale number without value") << "search" << 0 << ""
                                                   << ""
                                                   << "" << error << "Erro"
                                                   << "Informe o valor de pesquisa!";
        // A single space counts as no value for the shift.
        QTest::newRow("shift without value") << "search" << 1 << " "
                                             << ""
                                             << "" << error << "Erro"
                                             << "Informe o valor de pesquisa!";
        QTest::newRow("no start date") << "search" << 2 << ""
                                       << ""
                                       << "10/03/2026" << warning << "Atenção"
                                       << "Data inicial não informada!";
        QTest::newRow("no end date") << "search" << 2 << ""
                                     << "10/03/2026"
                                     << "" << warning << "Atenção"
                                     << "Data final não informada!";
        // 31 February is no real date, so the start date is reported as not given.
        QTest::newRow("impossible date") << "search" << 2 << ""
                                         << "31/02/2026"
                                         << "10/03/2026" << warning << "Atenção"
                                         << "Data inicial não informada!";
        QTest::newRow("start after end") << "search" << 2 << ""
                                         << "11/03/2026"
                                         << "10/03/2026" << error << "Erro"
                                         << "A data inicial não pode ser superior à data final!";
        // Sale 999 finds no row, so no sale is chosen when the button is pressed.
        QTest::newRow("receipt without a row") << "cupom" << 0 << "999"
                                               << ""
                                               << "" << warning << "Atenção"
                                               << "Nenhum registro selecionado!";
        QTest::newRow("only this sale without a row") << "menu" << 0 << "999"
                                                      << ""
                                                      << "" << warning << "Atenção"
                                                      << "Nenhum registro selecionado!";
        // The search finds rows, but btCupom is never pressed, so no receipt is loaded.
        QTest::newRow("print without a receipt") << "print" << 0 << "127305"
                                                 << ""
                                                 << "" << error << "Erro"
                                                 << "Nenhum cupom carregado!";
    }
    void messages()
    {
        QFETCH(QString, action);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, icon);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        Screen s;
        if (action == QLatin1String("search")) {
            s.search(field, value, from, to);
            // A rejected search leaves the count label empty.
            QVERIFY(s.count().isEmpty());
        } else {
            s.search(field, value);
            // The preliminary search must raise nothing, so the single message checked below comes
            // from the action.
            QCOMPARE(s.messages.shown().size(), 0);
            if (action == QLatin1String("cupom"))
                s.click("btCupom");
            else if (action == QLatin1String("menu"))
                s.onlyThisSale();
            else
                s.click("btImprimir");
        }
        QCOMPARE(s.messages.shown().size(), 1);
        const platform::testing::ShownMessage& shown = s.messages.shown().first();
        QCOMPARE(int(shown.icon), icon);
        QCOMPARE(shown.caption, caption);
        QCOMPARE(shown.text, text);
        QVERIFY(s.printed.isEmpty());
    }

    void leavingTheFieldChoiceEmpty()
    {
        Screen s;
        // Waits for an active window, since focus and the Tab key need one.
        QVERIFY(QTest::qWaitForWindowActive(s.screen.get()));
        auto* field = s.child<QComboBox>("cbCampo");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(s.messages.shown().size(), 1);
        QCOMPARE(s.messages.shown().first().text, QStringLiteral("Informe o campo de procura!"));
    }

    // A shift lists the rows of two sales; each receipt holds the chosen
    // sale's items only, then the list narrows to that sale and prints.
    void receiptOfTheChosenSaleOnly()
    {
        Screen s;
        // Field 1 is the shift; shift 41 holds three rows from sales 127305 and 127306.
        s.search(1, QStringLiteral("41"));
        QVERIFY(s.messages.shown().isEmpty());
        QCOMPARE(s.count(), QStringLiteral("3 registro(s) localizado(s)."));
        QCOMPARE(s.rows("dbgVendas"), 3);
        QCOMPARE(s.rows("dbgCAR"), 0); // the first row's sale left none

        // Row 1 is sale 127306, whose receivable is owed by MARIA DA SILVA in column 5.
        s.choose(1);
        QCOMPARE(s.cell("dbgVendas", 1, 0), QStringLiteral("127306"));
        QCOMPARE(s.rows("dbgCAR"), 1);
        QCOMPARE(s.cell("dbgCAR", 0, 5), QStringLiteral("MARIA DA SILVA"));
        s.click("btCupom");
        QStringList receipt = s.preview();
        QCOMPARE(receipt.value(6), QStringLiteral("VENDA Nº: 127306 10/03/2026 11:05:00"));
        QCOMPARE(receipt.value(7), QStringLiteral("CLIENTE: 5-MARIA DA SILVA"));
        QCOMPARE(receipt.filter(QStringLiteral("I1")).size(), 1);
        QCOMPARE(receipt.filter(QStringLiteral("LEITE INTEGRAL")).size(), 1);

        s.choose(2);
        s.click("btCupom");
        receipt = s.preview();
        QCOMPARE(receipt.value(6), QStringLiteral("VENDA Nº: 127305 10/03/2026 10:42:15"));
        // Sale 127305's receipt has two lines with I1 and none of 127306's LEITE INTEGRAL.
        QCOMPARE(receipt.filter(QStringLiteral("I1")).size(), 2);
        QVERIFY(receipt.filter(QStringLiteral("LEITE INTEGRAL")).isEmpty());

        // Narrowing to sale 127305 leaves its two rows and clears the preview, so printing right
        // after reports that no receipt is loaded.
        s.onlyThisSale();
        QCOMPARE(s.count(), QStringLiteral("2 registro(s) localizado(s)."));
        QCOMPARE(s.rows("dbgVendas"), 2);
        QVERIFY(s.preview().isEmpty());
        s.click("btImprimir");
        QCOMPARE(s.messages.shown().last().text, QStringLiteral("Nenhum cupom carregado!"));

        // After narrowing, row 0 is sale 127305.
        s.choose(0);
        s.click("btCupom");
        s.click("btImprimir");
        // The printed lines equal the preview, and the message count stays at the one raised
        // before.
        QCOMPARE(s.printed, s.preview());
        QCOMPARE(s.printedSale, 127305);
        QCOMPARE(s.messages.shown().size(), 1);

        // Escape hides the screen.
        QTest::keyClick(s.screen.get(), Qt::Key_Escape);
        QVERIFY(!s.screen->isVisible());
    }

    void searchesCountTheirRows_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("count");
        QTest::newRow("sale number") << 0 << "127305"
                                     << ""
                                     << ""
                                     << "2 registro(s) localizado(s).";
        // A cancelled sale is not listed, so its number finds no rows.
        QTest::newRow("cancelled sale") << 0 << "127290"
                                        << ""
                                        << ""
                                        << "0 registro(s) localizado(s).";
        QTest::newRow("two days") << 2 << ""
                                  << "09/03/2026"
                                  << "10/03/2026"
                                  << "4 registro(s) localizado(s).";
    }
    void searchesCountTheirRows()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, count);
        Screen s;
        s.search(field, value, from, to);
        QVERIFY(s.messages.shown().isEmpty());
        QCOMPARE(s.count(), count);
        // The grid's row count must match the number that starts the label, e.g. 2 for "2
        // registro(s) localizado(s).".
        QCOMPARE(s.rows("dbgVendas"), count.section(QLatin1Char(' '), 0, 0).toInt());
    }
};

QTEST_MAIN(TstTFReimpCupom)
#include "tst_tfreimpcupom.moc"
