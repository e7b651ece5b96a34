// The sale screen driven by its keys, offscreen, over real databases.
#include "checkout_fixture.h"
#include "devices/fake_scale.h"

#include "forms/screen_catalog.h"
#include "forms/search_screens.h"
#include "platform/ini_file.h"
#include "platform/server_watch.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "pos/receipt_builder.h"
#include "pos/ui/tfdesconto.h"
#include "pos/ui/tfvendas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using platform::testing::RecordingMessageService;
using pos::TFVendas;
using test_devices::FakeScale;
using test_devices::PtyPair;

Q_DECLARE_METATYPE(pos::SaleScreenState)

namespace {

// The product search answered by the test: the key of the product chosen.
class ChosenProduct final : public forms::SearchScreens {
public:
    // Records the request so tests can check the title and caller tag the screen asked with, and
    // returns whatever key the test set beforehand. With no key set it returns an empty optional,
    // and tests treat an empty title in `asked` as proof that no search was opened.
    std::optional<QVariant> open(const forms::SearchRequest& request, QWidget*) override
    {
        asked = request;
        return key;
    }
    // Key returned to the screen as the chosen product, set by a test before it presses F5; the
    // product search test sets 2.
    std::optional<QVariant> key;
    // Left default-constructed until a search opens, so an empty title means no search screen was
    // asked for.
    forms::SearchRequest asked;
};

// The checkout with its screen, every dialog answered by the test.
struct Screen {
    // Runs in server mode unless a test asks for a client. It seeds the company row that heads the
    // receipt, then four products with ten in stock each: codes 1 to 3 sold by the unit with
    // barcodes 789, 790 and 791, and code 4 sold by the kilogram with barcode 1234. Totals and
    // stock levels asserted below are worked from these prices.
    explicit Screen(platform::InstallationMode mode = platform::InstallationMode::Server) : c(mode)
    {
        c.server.execute(QStringLiteral("insert into EMPRESA (CODEMP, NMFANT, CNPJ, DTCAD) "
                                        "values (1, 'MERCADO BOM PRECO', '11.222.333/0001-81', ?)"),
                         {QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
        // Prices and stock are given as decimal-comma strings, the same form the screen shows.
        c.addProduct({.code = 1,
                      .name = QStringLiteral("ARROZ 5KG"),
                      .barcode = QStringLiteral("789"),
                      .price = "20,00",
                      .stock = "10"});
        c.addProduct({.code = 2,
                      .name = QStringLiteral("FEIJAO 1KG"),
                      .barcode = QStringLiteral("790"),
                      .price = "7,50",
                      .stock = "10"});
        c.addProduct({.code = 3,
                      .name = QStringLiteral("ACUCAR 1KG"),
                      .barcode = QStringLiteral("791"),
                      .price = "4,25",
                      .stock = "10"});
        // The only product with unit KG, which is what lets the scale tests weigh it while barcode
        // 789 is never weighed.
        c.addProduct({.code = 4,
                      .name = QStringLiteral("QUEIJO"),
                      .barcode = QStringLiteral("1234"),
                      .price = "30,00",
                      .stock = "10",
                      .unit = "KG"});
    }

    // Builds the screen with every dependency pointing back into this fixture. The clock, search
    // mode, scale label and quantity prompt are lambdas that read `c.now`, `mode` and `label` when
    // the screen calls them, so a test can change these after opening and the next key press sees
    // the new value. The price table is always I, and each asked quantity is "3". A test must call
    // `configure` before `open`, because the screen reads its settings while it is being built.
    TFVendas& open()
    {
        screen = std::make_unique<TFVendas>(pos::SaleScreenContext{
            .services = {messages, rights, c.session, &searches},
            .session = c.session,
            .screens = catalog,
            .databases = c.databases,
            .cash = c.cash,
            .root = platform::InstallRoot(c.root.path()),
            .clock = [this] { return c.now; },
            .serverWatch = &watch,
            .menusEnabled = {},
            .choosePriceTable = [](QWidget*) { return std::optional<pos::PriceTable>(pos::PriceTable::I); },
            .chooseSearchMode = [this](QWidget*) { return std::optional<std::optional<int>>(mode); },
            .readScaleLabel = [this](QWidget*, pos::SaleInProgress&) { return std::optional<QString>(label); },
            .askQuantity = [](QWidget*) { return std::optional<QString>(QStringLiteral("3")); },
        });
        // Shown so that isVisible and focus checks in the tests mean something under the offscreen
        // platform.
        screen->show();
        return *screen;
    }

    // Looks a child widget up by object name and aborts the whole run when it is missing. A
    // renamed control therefore fails loudly instead of letting a null pointer pass into a
    // comparison.
    template <typename T>
    T* child(const char* name) const
    {
        T* w = screen->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    QString text(const char* label) const { return child<QLabel>(label)->text(); }
    QLineEdit* code() const { return child<QLineEdit>("edLocProd"); }
    QTableWidget* items() const { return child<QTableWidget>("JvDBGrid1"); }
    void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    // Types the text one key at a time into the code field and then presses Return there, which is
    // how a cashier posts an entry. An empty string sends Return alone.
    void scan(const QString& text)
    {
        QTest::keyClicks(code(), text);
        key(code(), Qt::Key_Return);
    }
    // Clicks the new-sale button, moving the screen from idle to selling.
    void start() { QTest::mouseClick(child<QPushButton>("btInserir"), Qt::LeftButton); }
    // Gives the text of the most recent message the screen showed, or an empty string when it
    // showed none. A test comparing with an empty string therefore also proves that nothing was
    // said.
    QString lastMessage() const { return messages.shown().isEmpty() ? QString() : messages.shown().last().text; }
    // This terminal's ConfigZoz.ini, written before the screen opens.
    void configure(const QString& section, const QList<std::pair<const char*, QString>>& keys)
    {
        // Opens the terminal's configuration file under the fixture's install root, the same root
        // `open` hands to the screen, so the values written here are the ones the screen reads.
        platform::IniFile ini(platform::InstallRoot(c.root.path()).configZozIni());
        for (const auto& [key, value] : keys)
            ini.writeString(section, QString::fromLatin1(key), value);
        // QVERIFY returns from this helper on failure and not from the calling test, so the caller
        // goes on with settings that were never written.
        QVERIFY(ini.save());
    }

    // Declared first so that it is built before the members below that take its session and online
    // flag.
    Checkout c;
    // Reports the server as reachable whenever `c.online` is true, so a test that flips the flag
    // makes the screen see the link drop or return.
    platform::ServerWatch watch{c.session, [this] { return c.online; }};
    // Captures each message the screen shows and hands out answers queued with `queueAnswer` for
    // the questions it asks.
    RecordingMessageService messages;
    platform::testing::ScriptedRights rights;
    forms::ScreenCatalog catalog{messages};
    // Answer given to the search-mode prompt: 1 selects registry codes and 2 selects the
    // description search; unset returns an empty inner optional.
    std::optional<int> mode;
    // Text handed back as the scale label read on F3, for example "1,234*1234".
    QString label;
    ChosenProduct searches;
    // Destroyed first among the members, so the screen goes before the services it points at.
    std::unique_ptr<TFVendas> screen;
};

} // namespace

// Each slot builds its own Screen and therefore starts from fresh databases and a fresh screen.
class TstTFVendas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Worked totals: 789 adds 20,00, then 2*790 adds 2 x 7,50 = 15,00, then 791 adds 4,25, and 789
    // again merges into the first row as quantity 2. That leaves three rows and 40,00 + 15,00 +
    // 4,25 = 59,25, with product 1's stock on the server down from 10 to 8.
    void scanningThreeItems()
    {
        Screen s;
        TFVendas& screen = s.open();
        // The idle screen offers leaving with Esc, and the status line says the till is free.
        QCOMPARE(s.text("lblSTATUS"), QStringLiteral("*****CAIXA LIVRE*****"));
        QCOMPARE(s.text("lblMsg"), QStringLiteral("(Esc) Sair"));
        s.start();
        QCOMPARE(s.text("lblSTATUS"), QStringLiteral("*****VENDA EM ANDAMENTO*****"));
        // The price table comes from the fixture's choosePriceTable, which always answers I.
        QCOMPARE(s.text("stbPanel7"), QStringLiteral("Tabela I"));
        QVERIFY(s.code()->isEnabled());

        s.scan(QStringLiteral("789"));
        s.scan(QStringLiteral("2*790"));
        s.scan(QStringLiteral("791"));
        s.scan(QStringLiteral("789"));
        // No scan raised a message, so each of the four entries was accepted.
        QVERIFY(s.messages.shown().isEmpty());
        QCOMPARE(s.items()->rowCount(), 3);
        // Row 0 holds the merged ARROZ line; column 2 is the quantity, shown with three decimals.
        QCOMPARE(s.items()->item(0, 2)->text(), QStringLiteral("2,000"));
        // Column 7 of the second row is that line's total, 2 x 7,50.
        QCOMPARE(s.items()->item(1, 7)->text(), QStringLiteral("15,00"));
        QCOMPARE(s.text("lblTotalVenda"), QStringLiteral("59,25"));
        // Stock is taken from the server as each item posts, not at finishing.
        QCOMPARE(s.c.stock(s.c.server, 1), qty("8"));
        // After each post the code field is cleared, ready for the next scan.
        QVERIFY(s.code()->text().isEmpty());
        // The receipt preview is split into lines, and its first line starts with the item number,
        // barcode and name of the first product.
        const QStringList receipt = s.child<QPlainTextEdit>("RichEdit1")->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(receipt.size(), 6);
        QVERIFY(receipt[0].startsWith(QStringLiteral("001   789           ARROZ 5KG")));
        // The receipt header starts with the company name seeded in the fixture.
        QVERIFY(s.child<QPlainTextEdit>("reTOPO")->toPlainText().startsWith(QStringLiteral("MERCADO BOM PRECO\n")));

        // Closing is refused while the sale is open; Esc does nothing.
        s.key(s.code(), Qt::Key_Escape);
        // Esc did not close the screen while a sale was in progress.
        QVERIFY(screen.isVisible());
        // A direct close is refused too, and the screen explains why.
        screen.close();
        QVERIFY(screen.isVisible());
        QCOMPARE(s.lastMessage(), QStringLiteral("Para sair, conclua ou cancele a venda em andamento!!"));
    }

    // Each scan redraws only its own line, receipt block and the total; what
    // it leaves must be what reading the whole sale again shows, a product
    // scanned again in the middle (with a discount line) included.
    void scansShowWhatTheWholeSaleReadsAgain()
    {
        // Product 2 gets a discount of 0,50 per unit, valid until 2026-12-31, so its line carries
        // a discount that must survive the reread.
        Screen s;
        s.c.server.execute(QStringLiteral("update PRODUTO set APLICAR_DESCONTO = 1, VLDESC = 0.5, PCTDESC = 10, "
                                          "DATA_LIMITE_DESCONTO = '2026-12-31' where CODPROD = 2"));
        s.open();
        s.start();
        // The final rows are ARROZ (quantity 2), FEIJAO (2 + 3 = 5), ACUCAR and QUEIJO. The queijo
        // scan gets no weighing, since no scale is configured, and posts one kilogram.
        for (const char* typed : {"789", "2*790", "791", "3*790", "789", "1234"})
            s.scan(QString::fromLatin1(typed));
        // Captures every grid cell, the total and the receipt text, so that the state after the
        // scans can be compared whole with the state after a full reread.
        const auto shown = [&s] {
            QStringList cells;
            for (int r = 0; r < s.items()->rowCount(); ++r)
                for (int c = 0; c < s.items()->columnCount(); ++c)
                    cells << s.items()->item(r, c)->text();
            return cells << s.text("lblTotalVenda") << s.child<QPlainTextEdit>("RichEdit1")->toPlainText();
        };
        const QStringList scanned = shown();
        QCOMPARE(s.items()->rowCount(), 4);
        // The second scan of 790 added its 3 to the existing row instead of opening a new one.
        QCOMPARE(s.items()->item(1, 2)->text(), QStringLiteral("5,000"));
        // Column 6 is the line discount: 5 units x 0,50 = 2,50.
        QCOMPARE(s.items()->item(1, 6)->text(), QStringLiteral("2,50"));
        // The current row is the last one posted, QUEIJO, not the FEIJAO row that was updated in
        // the middle.
        QCOMPARE(s.items()->currentRow(), 3);
        // 40,00 + (37,50 - 2,50) + 4,25 + 30,00 = 109,25.
        QCOMPARE(s.text("lblTotalVenda"), QStringLiteral("109,25"));
        // The receipt drawn scan by scan must equal the one the receipt builder makes from all
        // items at once.
        QCOMPARE(s.child<QPlainTextEdit>("RichEdit1")->toPlainText(),
                 pos::receipt::items(s.screen->sale().items()).join(QLatin1Char('\n')));
        // The grid's second context action rereads the sale from storage, and everything drawn
        // must come out the same.
        s.items()->actions().at(1)->trigger(); // "Atualizar" reads every item again
        QCOMPARE(shown(), scanned);
    }

    void entryMistakes_data()
    {
        // Each row types one malformed or impossible entry into the code field.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // opening of the message, or the name label's text
        // A star with nothing before it leaves the quantity out.
        QTest::newRow("no quantity") << "*789"
                                     << "Quantidade não informada!";
        QTest::newRow("no code") << "5*"
                                 << "Código não informado!";
        QTest::newRow("two stars") << "5**789"
                                   << "Estrutura de inclusão inválida!";
        QTest::newRow("empty") << ""
                               << "Nenhum código informado!";
        QTest::newRow("comma alone") << ",*789"
                                     << "Quantidade inválida!";
        // One above the ten units in stock; the message names the product and its current stock.
        QTest::newRow("beyond stock")
            << "11*789"
            << "Quantidade não disponível no estoque\r\rProduto: ARROZ 5KG\rEstoque atual: 10";
        // Rows whose expected text starts with a star are checked against the product-name label
        // and not against a message.
        QTest::newRow("unknown code") << "555"
                                      << "*****ITEM NÃO LOCALIZADO*****";
    }
    void entryMistakes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Screen s;
        s.open();
        s.start();
        s.scan(typed);
        // The star prefix picks which check applies: the name label for an unknown code, the
        // opening of the last message for everything else.
        if (message.startsWith(QLatin1Char('*')))
            QCOMPARE(s.text("lblNMPROD"), message);
        else
            QVERIFY2(s.lastMessage().startsWith(message), qPrintable(s.lastMessage()));
        // Whatever the mistake, no item posted and product 1's stock stays at 10.
        QCOMPARE(s.items()->rowCount(), 0);
        QCOMPARE(s.c.stock(s.c.server, 1), qty("10"));
    }

    void removingItems()
    {
        Screen s;
        s.open();
        s.start();
        // Three ARROZ take product 1 to 7 and one FEIJAO takes product 2 to 9, before the removals
        // put both back.
        s.scan(QStringLiteral("3*789"));
        s.scan(QStringLiteral("790"));
        s.items()->selectRow(0);
        // F4 removes the selected row, and its whole quantity returns to stock.
        s.key(s.code(), Qt::Key_F4);
        QCOMPARE(s.items()->rowCount(), 1);
        QCOMPARE(s.c.stock(s.c.server, 1), qty("10"));
        // With only FEIJAO left, the second F4 removes it without a new selectRow.
        s.key(s.code(), Qt::Key_F4);
        QCOMPARE(s.items()->rowCount(), 0);
        QCOMPARE(s.c.stock(s.c.server, 2), qty("10"));
        // An open sale with no items cannot be finished or discounted, but can still be cancelled.
        QVERIFY(!s.child<QPushButton>("btFinaVenda")->isEnabled());
        QVERIFY(!s.child<QPushButton>("btDesconto")->isEnabled());
        QVERIFY(s.child<QPushButton>("btCancelaVenda")->isEnabled());
        // With the grid empty, F4 explains instead of removing anything.
        s.key(s.code(), Qt::Key_F4);
        QCOMPARE(s.lastMessage(), QStringLiteral("Nenhum item selecionado para exclusão!"));
    }

    void cancellingTheSale()
    {
        Screen s;
        TFVendas& screen = s.open();
        s.start();
        s.scan(QStringLiteral("3*789"));
        s.scan(QStringLiteral("2*790"));
        // Queues Yes for the confirmation that F8 asks next.
        s.messages.queueAnswer(true);
        s.key(s.code(), Qt::Key_F8);
        QCOMPARE(s.messages.shown().last().text, QStringLiteral("Confirma cancelamento da venda?"));
        // The question defaults to No, so a stray Enter does not cancel a sale.
        QCOMPARE(s.messages.shown().last().questionDefault, platform::DefaultButton::No);
        // Cancelling returns every posted quantity to stock: product 1 goes from 7 and product 2
        // from 8 back to 10.
        QCOMPARE(s.c.stock(s.c.server, 1), qty("10"));
        QCOMPARE(s.c.stock(s.c.server, 2), qty("10"));
        // No stored item rows remain for the cancelled sale.
        QCOMPARE(s.c.rows(), 0);
        QCOMPARE(s.text("lblSTATUS"), QStringLiteral("*****CAIXA LIVRE*****"));
        QCOMPARE(s.text("lblMsg"), QStringLiteral("(Esc) Sair"));
        QVERIFY(s.child<QPushButton>("btInserir")->isEnabled());
        QVERIFY(s.child<QPlainTextEdit>("RichEdit1")->toPlainText().isEmpty());
        // Once idle, Esc closes the screen, unlike during a sale.
        s.key(s.child<QPushButton>("btInserir"), Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }

    // F2 to the name search, a product picked from the live list, its
    // quantity typed and confirmed; F12 drops an item being entered, and F4
    // drops it before removing the stored row.
    void searchModesAndItemsBeingEntered()
    {
        Screen s;
        TFVendas& screen = s.open();
        s.start();
        s.scan(QStringLiteral("2*789"));
        // Answer given to the mode prompt that F2 opens: 2 switches to search by description.
        s.mode = 2;
        s.key(s.code(), Qt::Key_F2);
        QCOMPARE(screen.searchMode(), TFVendas::SearchMode::Description);
        QCOMPARE(s.text("lblIndicaCodProcura"), QStringLiteral("Descrição do Produto"));
        auto* name = s.child<QLineEdit>("edLocProdNM");
        // The name field takes the place of the code field instead of appearing beside it.
        QVERIFY(name->isVisible() && name->isEnabled() && !s.code()->isVisible());

        // Each key searches with the text typed before it.
        QTest::keyClicks(name, QStringLiteral("ARROZ X"));
        // Every key searches with the text before it, so the last search used "ARROZ " and matched
        // ARROZ 5KG alone.
        QCOMPARE(s.child<QTableWidget>("JvDBGrid2")->rowCount(), 1);
        name->clear();
        QTest::keyClicks(name, QStringLiteral("KGZ"));
        // Likewise the search ran on "KG", matching the three products whose names contain KG;
        // QUEIJO does not.
        QCOMPARE(s.child<QTableWidget>("JvDBGrid2")->rowCount(), 3);
        // setText types no key, so no new search runs and the list keeps its three rows.
        name->setText(QStringLiteral("KG"));
        // Down moves through the list and copies the selected product's name into the field.
        s.key(name, Qt::Key_Down);
        QCOMPARE(name->text(), QStringLiteral("ARROZ 5KG"));
        s.key(name, Qt::Key_Return);
        // A product picked by name waits for its quantity, and F12 is offered to drop it.
        QCOMPARE(s.text("lblMsg"), QStringLiteral("(F12) Cancelar Item"));
        // The label tells the cashier that two units of this product are already in the sale.
        QCOMPARE(s.text("lblQtdAnterior"), QStringLiteral("2,000 UN adicionados(as)"));
        auto* quantity = s.child<QLineEdit>("edQTD");
        quantity->clear();
        QTest::keyClicks(quantity, QStringLiteral("3"));
        // Return in the quantity field only takes the quantity; the item posts when Confirm is
        // pressed.
        s.key(quantity, Qt::Key_Return);
        QVERIFY(s.child<QPushButton>("btConfirmar")->isEnabled());
        s.key(s.child<QPushButton>("btConfirmar"), Qt::Key_Return);
        QCOMPARE(s.items()->rowCount(), 1);
        // The existing row goes from 2 to 5, and product 1's stock from 8 to 5.
        QCOMPARE(s.items()->item(0, 2)->text(), QStringLiteral("5,000"));
        QCOMPARE(s.c.stock(s.c.server, 1), qty("5"));

        // F12 while a second product waits for its quantity: nothing stored.
        QTest::keyClicks(name, QStringLiteral("FEIJAO"));
        s.key(name, Qt::Key_Return);
        // F12 drops the pending FEIJAO: the prompt clears, nothing is stored, and product 2 keeps
        // all ten in stock.
        s.key(quantity, Qt::Key_F12);
        QVERIFY(s.text("lblMsg").isEmpty());
        QCOMPARE(s.c.rows(), 1);
        QCOMPARE(s.c.stock(s.c.server, 2), qty("10"));

        // F4 while one waits: the entry goes, then the selected row.
        QTest::keyClicks(name, QStringLiteral("ACUCAR"));
        s.key(name, Qt::Key_Return);
        s.items()->selectRow(0);
        // F4 with an item pending first drops that item and then removes the selected stored row,
        // so ARROZ's five return to stock and ACUCAR never left it.
        s.key(quantity, Qt::Key_F4);
        QCOMPARE(s.c.rows(), 0);
        QCOMPARE(s.c.stock(s.c.server, 1), qty("10"));
        QCOMPARE(s.c.stock(s.c.server, 3), qty("10"));

        // Back to registry codes.
        s.mode = 1;
        s.key(name, Qt::Key_F2);
        QCOMPARE(s.text("lblIndicaCodProcura"), QStringLiteral("Qtd. * Cód. Cadastro"));
        // In registry-code mode, "4*3" means four of the product with code 3, whose barcode is
        // 791.
        s.scan(QStringLiteral("4*3"));
        QCOMPARE(s.items()->item(0, 1)->text(), QStringLiteral("ACUCAR 1KG"));
    }

    // The list a search by name shows, from the terminal's own database while
    // offline: each product's cells, out of stock in red, the sale's price
    // table shaded, the first row selected; a typed "%" is a percent sign.
    void descriptionSearchList()
    {
        // A client terminal that is offline searches its own database, so the two extra products
        // go into the local database only.
        Screen s(platform::InstallationMode::Client);
        s.c.online = false;
        // Out of stock, which makes its row red. Its name holds a literal percent sign.
        insertProduct(s.c.local, {.code = 5,
                                  .name = QStringLiteral("DESCONTO 50% CAFE"),
                                  .barcode = QStringLiteral("792"),
                                  .price = "9,90",
                                  .stock = "0"});
        insertProduct(s.c.local, {.code = 6,
                                  .name = QStringLiteral("CAFE 500G"),
                                  .barcode = QStringLiteral("793"),
                                  .price = "15,00",
                                  .stock = "2,5",
                                  .unit = "KG"});
        // Fills the second and third price columns and the group column so the list's formatting
        // can be checked, for example 1234.5 shown as "1.234,50".
        s.c.local.execute(QStringLiteral("update PRODUTO set VLVENDA2 = 9.5, VLVENDA3 = 1234.5, NMGRUPO = 'MERCEARIA' "
                                         "where CODPROD = 5"));
        s.open();
        s.start();
        s.mode = 2;
        s.key(s.code(), Qt::Key_F2);
        auto* name = s.child<QLineEdit>("edLocProdNM");
        auto* list = s.child<QTableWidget>("JvDBGrid2");
        const auto row = [list](int r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->item(r, c)->text();
            return cells;
        };

        // Were "%" a wildcard, "50%" would also match CAFE 500G; a single row shows it is searched
        // as a plain character.
        QTest::keyClicks(name, QStringLiteral("50%"));
        // End triggers the search with the full text, since each key searches with the text before
        // it.
        s.key(name, Qt::Key_End);
        QCOMPARE(list->rowCount(), 1);
        // Twelve columns are shown: code, barcode, name, unit, stock, the three prices, group and
        // three empty cells.
        QCOMPARE(row(0), (QStringList{QStringLiteral("5"), QStringLiteral("792"), QStringLiteral("DESCONTO 50% CAFE"),
                                      QStringLiteral("UN"), QStringLiteral("0,000"), QStringLiteral("9,90"),
                                      QStringLiteral("9,50"), QStringLiteral("1.234,50"), QStringLiteral("MERCEARIA"),
                                      QString(), QString(), QString()}));
        for (int c = 0; c < list->columnCount(); ++c) {
            QCOMPARE(list->item(0, c)->foreground().color(), QColor(Qt::red));
            // The background style is compared with whether the column is 5, so any shading on
            // another column fails too.
            QCOMPARE(list->item(0, c)->background().style() != Qt::NoBrush, c == 5);
        }
        QCOMPARE(list->item(0, 5)->background().color(), QColor(210, 255, 210));
        QVERIFY(list->selectionModel()->isRowSelected(0, {}));

        name->setText(QStringLiteral("CAFE"));
        s.key(name, Qt::Key_End);
        // Both products containing CAFE are listed; the one in stock, with 2,5 KG, comes first and
        // has no coloured text.
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(row(0).mid(0, 6),
                 (QStringList{QStringLiteral("6"), QStringLiteral("793"), QStringLiteral("CAFE 500G"),
                              QStringLiteral("KG"), QStringLiteral("2,500"), QStringLiteral("15,00")}));
        QCOMPARE(list->item(0, 2)->foreground().style(), Qt::NoBrush);
        QCOMPARE(list->item(1, 2)->text(), QStringLiteral("DESCONTO 50% CAFE"));
        // The first row is selected after each search, so Down then moves to the second row and
        // takes its name.
        QVERIFY(list->selectionModel()->isRowSelected(0, {}));
        s.key(name, Qt::Key_Down);
        QCOMPARE(name->text(), QStringLiteral("DESCONTO 50% CAFE"));
        QVERIFY(list->selectionModel()->isRowSelected(1, {}));
    }

    // F5: the product chosen in the search starts the sale when none is
    // open and waits in the code field, with the quantity asked, for Enter.
    void productSearch()
    {
        Screen s;
        s.searches.key = 2;
        s.open();
        // F5 works from the idle screen as well; here it starts a sale itself.
        s.key(s.child<QPushButton>("btInserir"), Qt::Key_F5);
        QCOMPARE(s.searches.asked.title, QStringLiteral("LOCALIZAR PRODUTO"));
        QCOMPARE(s.searches.asked.callerTag, QStringLiteral("Vendas"));
        QCOMPARE(s.text("lblSTATUS"), QStringLiteral("*****VENDA EM ANDAMENTO*****"));
        // The chosen product appears as the fixture's asked quantity, 3, joined to product 2's
        // barcode 790, and waits there without posting.
        QCOMPARE(s.code()->text(), QStringLiteral("3*790"));
        // Only this Return posts the item, giving quantity 3.
        s.key(s.code(), Qt::Key_Return);
        QCOMPARE(s.items()->item(0, 2)->text(), QStringLiteral("3,000"));
    }

    // The Enter that posts an item is the code field's alone, whichever
    // button the screen holds as its default.
    void enterInTheCodeFieldPressesNoButton()
    {
        Screen s;
        s.open();
        s.start();
        // If the code field's Return also reached a default button, this one would open the
        // product search and set `asked`.
        s.child<QPushButton>("btLocProd")->setDefault(true);
        s.scan(QStringLiteral("790"));
        QCOMPARE(s.items()->rowCount(), 1);
        // The product search was never opened, and exactly one item row was stored.
        QVERIFY(s.searches.asked.title.isEmpty());
        QCOMPARE(s.c.rows(), 1);
    }

    // The grid's colour as this terminal keeps it, system colours included
    // (read as the main window reads its own).
    void gridColour_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QColor>("colour");
        // The stored numbers are compared with the colours the main window would derive from them;
        // this test does not work out the mapping.
        QTest::newRow("blue-green") << "12615680" << QColor(0, 128, 192);
        QTest::newRow("button face") << "-16777201" << QApplication::palette().color(QPalette::Button);
    }
    void gridColour()
    {
        QFETCH(QString, stored);
        QFETCH(QColor, colour);
        Screen s;
        // The colour is written before open because the grid takes it while the screen is being
        // built.
        s.configure(QStringLiteral("FORMVENDAS"), {{"COLOR", stored}});
        s.open();
        // The grid shows the colour as its palette's Base role.
        QCOMPARE(s.items()->palette().color(QPalette::Base), colour);
    }

    // F11 toggles full screen without leaving the sale: the screen runs
    // modally, and a screen hidden on the way would end its exec().
    void fullScreenKeepsTheScreenOpen()
    {
        Screen s;
        TFVendas& w = s.open();
        s.start();
        s.scan(QStringLiteral("790"));
        // Recorded so the restored size can be checked after leaving full screen.
        const QSize windowed = w.size();
        bool wentFull = false;
        bool cameBack = false;
        // The key presses are queued to run inside the modal loop started below. If F11 hid the
        // screen on the way, exec() would return before the inner timer fired and cameBack would
        // stay false.
        QTimer::singleShot(0, &w, [&] {
            s.key(s.code(), Qt::Key_F11);
            wentFull = w.isFullScreen();
            // Runs only while the screen's exec() still runs.
            QTimer::singleShot(0, &w, [&] {
                s.key(s.code(), Qt::Key_F11);
                cameBack = w.isVisible() && !w.isFullScreen();
                // Hiding the screen ends its exec(), which lets the test go on.
                w.hide();
            });
        });
        w.exec();
        QVERIFY(wentFull);
        QVERIFY(cameBack);
        // Leaving full screen restores the windowed size, and the sale's item is still there.
        QCOMPARE(w.size(), windowed);
        QCOMPARE(s.items()->rowCount(), 1);
    }

    void productSearchOfflineIsRefused()
    {
        // An offline client cannot open the product search. The message is the only result, and
        // ChosenProduct is never asked.
        Screen s(platform::InstallationMode::Client);
        s.c.online = false;
        s.searches.key = 2;
        s.open();
        s.key(s.child<QPushButton>("btInserir"), Qt::Key_F5);
        QCOMPARE(s.messages.shown().last().caption, QStringLiteral("Servidor indisponível"));
        QVERIFY(s.messages.shown().last().text.startsWith(QStringLiteral("Opção de consulta indisponível!")));
        QVERIFY(s.searches.asked.title.isEmpty());
    }

    void scaleLabels()
    {
        Screen s;
        s.open();
        // F3 before a sale starts is refused with a message, and no label is read.
        s.key(s.child<QPushButton>("btInserir"), Qt::Key_F3);
        QCOMPARE(s.lastMessage(), QStringLiteral("Inicie uma venda antes de informar um código de balança!"));
        s.start();
        // The mode is switched to registry codes to show that the label's code is still looked up
        // as a barcode: 1234 is QUEIJO's barcode, while no product has code 1234.
        s.mode = 1; // registry codes: the label still names a barcode
        s.key(s.code(), Qt::Key_F2);
        // The scale label gives a weight and a barcode joined by a star, as the code field would.
        s.label = QStringLiteral("1,234*1234");
        s.key(s.code(), Qt::Key_F3);
        QCOMPARE(s.items()->rowCount(), 1);
        QCOMPARE(s.items()->item(0, 1)->text(), QStringLiteral("QUEIJO"));
        QCOMPARE(s.items()->item(0, 2)->text(), QStringLiteral("1,234"));
        // Stock goes from 10 down by the label's weight: 10 - 1,234 = 8,766.
        QCOMPARE(s.c.stock(s.c.server, 4), qty("8,766"));
    }

    // A product sold by the kilogram scanned without a quantity takes the
    // scale's weight; whatever keeps the scale from giving one leaves the
    // sale as it was.
    void weighedProducts_data()
    {
        QTest::addColumn<QString>("typed");
        // The bytes the fake scale sends when asked; the test compares outcomes only and does not
        // interpret them.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("hangUpAfter");  // bytes of the answer before the line is pulled; -1: never
        QTest::addColumn<QString>("quantity"); // of the weighed product; empty: not posted
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("weighed");
        // Each row scans QUEIJO, the kilogram product, after one ARROZ; the last three columns
        // give the expected quantity, the expected opening of any message, and whether the scale
        // should have been asked.
        QTest::newRow("stable weight") << "1234"
                                       << QByteArray("\x02"
                                                     "01234\x03")
                                       << -1 << "1,234"
                                       << "" << true;
        // A typed quantity takes precedence over the scale, so the scale is never asked and two
        // kilograms post.
        QTest::newRow("quantity typed: no weighing") << "2*1234"
                                                     << QByteArray("\x02"
                                                                   "01234\x03")
                                                     << -1 << "2,000"
                                                     << "" << false;
        QTest::newRow("unstable") << "1234" << QByteArray("\x02IIIII\x03") << -1 << ""
                                  << "O peso não estabilizou." << true;
        QTest::newRow("overload") << "1234" << QByteArray("\x02SSSSS\x03") << -1 << ""
                                  << "Peso acima da capacidade da balança." << true;
        // An empty answer means the scale stays silent until the configured time limit passes.
        QTest::newRow("no answer") << "1234" << QByteArray() << -1 << ""
                                   << "A balança não respondeu." << true;
        // The line is cut after three bytes of an answer that would otherwise post a weight.
        QTest::newRow("line pulled mid-read") << "1234"
                                              << QByteArray("\x02"
                                                            "01234\x03")
                                              << 3 << ""
                                              << "A comunicação com a balança" << true;
    }
    void weighedProducts()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, answer);
        QFETCH(int, hangUpAfter);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(bool, weighed);
        PtyPair pty;
        // The scale is a fake device on a pseudo-terminal; the screen reaches it through the path
        // written in the configuration.
        FakeScale scale(pty, FakeScale::Kind::Asked, {answer}, 1042);
        // A negative value leaves the line connected for the whole test.
        if (hangUpAfter >= 0)
            scale.hangUpAfter(hangUpAfter);
        Screen s;
        // Written before open, so the screen sets up the scale as it builds.
        s.configure(QStringLiteral("BALANCASERIAL"), {{"ATIVA", QStringLiteral("1")},
                                                      {"DISPOSITIVO", pty.path()},
                                                      {"PROTOCOLO", QStringLiteral("ENQ5")},
                                                      {"TEMPOLIMITE", QStringLiteral("700")}});
        s.open();
        s.start();
        // A product sold by the unit posts without asking the scale.
        s.scan(QStringLiteral("789")); // sold by the unit: never weighed
        QCOMPARE(scale.asked(), 0);
        s.scan(typed);
        QCOMPARE(scale.asked() > 0, weighed);
        // An empty expected quantity marks a row where weighing fails.
        if (quantity.isEmpty()) {
            // On failure the sale is unchanged: one ARROZ row, a 20,00 total, QUEIJO stock at 10
            // and one stored row.
            QVERIFY2(s.lastMessage().startsWith(message), qPrintable(s.lastMessage()));
            QCOMPARE(s.items()->rowCount(), 1);
            QCOMPARE(s.text("lblTotalVenda"), QStringLiteral("20,00"));
            QCOMPARE(s.c.stock(s.c.server, 4), qty("10"));
            QCOMPARE(s.c.rows(), 1);
            // The entry stays to be tried again.
            QCOMPARE(s.code()->text(), typed);
            QCOMPARE(s.text("lblNMPROD"), QString());
        } else {
            QVERIFY2(s.messages.shown().isEmpty(), qPrintable(s.lastMessage()));
            QCOMPARE(s.items()->rowCount(), 2);
            QCOMPARE(s.items()->item(1, 1)->text(), QStringLiteral("QUEIJO"));
            QCOMPARE(s.items()->item(1, 2)->text(), quantity);
            // Stock drops by exactly the posted quantity, for example 10 - 1,234 = 8,766.
            QCOMPARE(s.c.stock(s.c.server, 4), qty("10") - qty(quantity.toLatin1().constData()));
        }
    }

    // Chosen by name, a product sold by the kilogram offers the scale's
    // weight as its quantity; without one the quantity is typed.
    void weighedProductChosenByName_data()
    {
        // Each row gives the scale's answer, the quantity the screen should offer in the quantity
        // field, and the expected opening of any message.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("message");
        QTest::newRow("stable") << QByteArray("\x02"
                                              "00850\x03")
                                << "0,85"
                                << "";
        // When no stable weight is read, the offered quantity falls back to 1 after the message is
        // shown.
        QTest::newRow("unstable") << QByteArray("\x02IIIII\x03") << "1"
                                  << "O peso não estabilizou.";
    }
    void weighedProductChosenByName()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, offered);
        QFETCH(QString, message);
        PtyPair pty;
        // Built without the number the previous test passes, and the configuration names no
        // protocol.
        FakeScale scale(pty, FakeScale::Kind::Asked, {answer});
        Screen s;
        s.configure(
            QStringLiteral("BALANCASERIAL"),
            {{"ATIVA", QStringLiteral("1")}, {"DISPOSITIVO", pty.path()}, {"TEMPOLIMITE", QStringLiteral("500")}});
        s.open();
        s.start();
        s.mode = 2;
        s.key(s.code(), Qt::Key_F2);
        auto* name = s.child<QLineEdit>("edLocProdNM");
        QTest::keyClicks(name, QStringLiteral("QUEIJO"));
        s.key(name, Qt::Key_Return);
        auto* quantity = s.child<QLineEdit>("edQTD");
        // The weight appears in the quantity field before anything is stored.
        QCOMPARE(quantity->text(), offered);
        QVERIFY2(message.isEmpty() ? s.messages.shown().isEmpty() : s.lastMessage().startsWith(message),
                 qPrintable(s.lastMessage()));
        QCOMPARE(s.c.rows(), 0);
        // The offered quantity is taken and confirmed as is, which posts 0,850 or 1,000.
        s.key(quantity, Qt::Key_Return);
        s.key(s.child<QPushButton>("btConfirmar"), Qt::Key_Return);
        QCOMPARE(s.items()->rowCount(), 1);
        QCOMPARE(s.items()->item(0, 2)->text(),
                 offered == QLatin1String("1") ? QStringLiteral("1,000") : QStringLiteral("0,850"));
    }

    // The customer sees the idle till, each item as it is scanned, the total
    // at finishing and the change after payment, which stays a while once
    // the till is idle again.
    void customerDisplayFollowsTheSale()
    {
        PtyPair pty;
        Screen s;
        // The display is configured on a pseudo-terminal so the test can read what the screen
        // sends it.
        s.configure(QStringLiteral("VISORCLIENTE"), {{"TIPO", QStringLiteral("SERIAL")}, {"DISPOSITIVO", pty.path()}});
        QByteArray atFinishing;
        // Stands in for the finishing screen. It snapshots what the display received up to that
        // point and then reports 5,00 of change back to the sale screen.
        s.catalog.add(QStringLiteral("TFFinaVenda"), [&](const forms::ScreenRequest& r) {
            atFinishing = pty.written();
            // fromScaled(500, 2) is 500 hundredths, that is 5,00.
            qobject_cast<TFVendas*>(r.parent)->showChange(core::Money::fromScaled(500, 2));
        });
        TFVendas& screen = s.open();
        // The test reads the pseudo-terminal as what arrived since its previous read, so each
        // check below sees only its own step.
        const QByteArray opened = pty.written();
        // On failure the received bytes are printed in hex together with any message shown.
        QVERIFY2(opened.contains("    CAIXA LIVRE     "), qPrintable(opened.toHex(' ') + s.lastMessage()));
        s.start();
        s.scan(QStringLiteral("2*790"));
        const QByteArray item = pty.written();
        // The item shows the name padded to the line's width and, on a second line, the quantity
        // and its total of 2 x 7,50.
        QVERIFY2(item.contains("FEIJAO 1KG          ") && item.contains("2 UN        R$ 15,00"), item.constData());
        s.key(s.code(), Qt::Key_F7);
        // The bytes between the label and the amount are compared verbatim, not interpreted.
        QVERIFY2(atFinishing.contains("TOTAL               \x1F\x24\x01\x02            R$ 15,00"),
                 atFinishing.constData());
        QVERIFY(pty.written().contains("TROCO               \x1F\x24\x01\x02             R$ 5,00"));
        s.messages.queueAnswer(true);
        // Cancelling makes the screen idle, but the change stays on the display, so nothing new is
        // written yet.
        s.key(s.code(), Qt::Key_F8);
        QVERIFY(screen.isIdle());
        QVERIFY(pty.written().isEmpty());
        // The timer that holds the change on the display is running; its interval is cut to 10 ms
        // so the idle text follows quickly.
        auto* changeShown = screen.findChild<QTimer*>(QStringLiteral("tmTrocoNoVisor"));
        QVERIFY(changeShown && changeShown->isActive());
        changeShown->setInterval(10);
        QByteArray idle;
        // Bytes are collected across retries, because each read returns only what arrived since
        // the previous one.
        QTRY_VERIFY2((idle += pty.written()).contains("    CAIXA LIVRE     "),
                     qPrintable(idle.toHex(' ') + s.lastMessage()));
    }

    // A display that stops answering is reported once and the till goes on.
    void customerDisplayGoneDoesNotStopTheSale()
    {
        PtyPair pty;
        Screen s;
        s.configure(QStringLiteral("VISORCLIENTE"), {{"TIPO", QStringLiteral("SERIAL")}, {"DISPOSITIVO", pty.path()}});
        s.open();
        // The display goes away after opening, so the first write during the sale fails.
        pty.hangUp();
        s.start();
        s.scan(QStringLiteral("789"));
        s.scan(QStringLiteral("790"));
        // Only one message is shown over two scans, and both items still posted.
        QCOMPARE(s.messages.shown().size(), 1);
        QVERIFY2(s.lastMessage().startsWith(QStringLiteral("O visor do cliente em %1 não respondeu.").arg(pty.path())),
                 qPrintable(s.lastMessage()));
        QCOMPARE(s.items()->rowCount(), 2);
    }

    void resumingAnUnfinishedSale()
    {
        Screen s;
        // Starts a sale with two ARROZ straight through the checkout before the screen exists,
        // leaving it unfinished.
        s.c.sale->start();
        s.c.sale->addItem(QStringLiteral("2"), QStringLiteral("789"), pos::LookupKey::Barcode);
        const qint32 number = s.c.sale->number();
        TFVendas& screen = s.open();
        // The screen finds the unfinished sale while opening, says so, and resumes it under its
        // own number.
        QCOMPARE(s.lastMessage(), QStringLiteral("Foram verificadas vendas não finalizadas!"));
        // Here the hint names Alt + F4 instead of Esc.
        QCOMPARE(s.text("lblMsg"), QStringLiteral("(Alt + F4) Sair"));
        QCOMPARE(s.text("lblSTATUS"), QStringLiteral("*****VENDA EM ANDAMENTO*****"));
        QCOMPARE(screen.sale().number(), number);
        QCOMPARE(s.items()->rowCount(), 1);
        // Two ARROZ at 20,00.
        QCOMPARE(s.text("lblTotalVenda"), QStringLiteral("40,00"));
        // A resumed sale takes no new items, so the code field stays disabled while finishing is
        // allowed.
        QVERIFY(!s.code()->isEnabled());
        QVERIFY(s.child<QPushButton>("btFinaVenda")->isEnabled());
        // Esc does not close the screen in this state.
        s.key(s.child<QPushButton>("btFinaVenda"), Qt::Key_Escape);
        QVERIFY(screen.isVisible());
        // A direct close is accepted here, unlike in a sale started on the screen, and the sale's
        // stored row is kept for later.
        screen.close();
        QVERIFY(!screen.isVisible());
        QCOMPARE(s.c.rows(), 1);
    }

    // A sale sent to the server without an answer stays on the screen, as
    // it was, while the server cannot say; found recorded once it answers,
    // the screen is free for the next sale.
    void unansweredSaleStaysUntilTheServerAnswers()
    {
        Screen s(platform::InstallationMode::Client);
        // Registered as a no-op so that the server screen the client may open on reconnecting does
        // nothing.
        s.catalog.add(QStringLiteral("TFServDesc"), [](const forms::ScreenRequest&) {});
        s.open();
        s.start();
        s.scan(QStringLiteral("2*789"));
        const qint32 number = s.screen->sale().number();
        // Marks the temporary sale rows as being written, which is how the screen learns the
        // server may already hold the sale.
        s.c.local.execute(QStringLiteral("update VENDASTMP set GRAVANDO = 'S'"));
        // Offline, the screen cannot ask the server, so it refuses to change the sale.
        s.c.online = false;
        // The message has two placeholders: the sale number and the refused action.
        const QString waiting = QStringLiteral("A venda nº %1 pode já ter sido gravada no Servidor.\r\n"
                                               "Aguarde a conexão com o Servidor para %2.");
        s.messages.queueAnswer(true);
        // Cancelling is refused with the message, even though Yes was queued for the confirmation.
        s.key(s.code(), Qt::Key_F8);
        QCOMPARE(s.lastMessage(), waiting.arg(number).arg(QStringLiteral("cancelá-la")));
        s.items()->selectRow(0);
        // Removing an item is refused with the same message and a different action.
        s.key(s.code(), Qt::Key_F4);
        QCOMPARE(s.lastMessage(), waiting.arg(number).arg(QStringLiteral("alterá-la")));
        QCOMPARE(s.items()->rowCount(), 1);
        QCOMPARE(s.c.rows(), 1);
        QCOMPARE(s.text("lblSTATUS"), QStringLiteral("*****VENDA EM ANDAMENTO*****"));

        // Records the sale on the server under the same number, as if the earlier send had reached
        // it.
        s.c.server.execute(
            QStringLiteral("insert into VENDAS (NRCAD, NRVENDA, CODPROD, NMPROD, UNIDMED, QTD, VLPROD, "
                           "VLSUBTOTAL, VL_UNIT_DESC, VLTOTALCOBRADO, DTCAD, HRCAD, USUARIO, NRAFCAIXA, NRMAQ) "
                           "values (900, ?, 1, 'ARROZ 5KG', 'UN', 2, 20, 40, 0, 40, '2026-03-10', "
                           "'10:30:00', 'caixa', 41, 12)"),
            {number});
        s.c.online = true;
        // With the server back and holding the sale, F8 gets the answer that it is already
        // recorded, and the screen drops it.
        s.messages.queueAnswer(true);
        s.key(s.code(), Qt::Key_F8);
        QCOMPARE(s.lastMessage(),
                 QStringLiteral("A venda nº %1 já foi gravada no Servidor e não pode mais ser cancelada "
                                "nem alterada.\r\nO cupom pode ser impresso pela 2ª Via de Cupom Não "
                                "Fiscal.")
                     .arg(number));
        // The local rows are cleared and the screen returns to idle, ready for a new sale.
        QCOMPARE(s.c.rows(), 0);
        QCOMPARE(s.items()->rowCount(), 0);
        QCOMPARE(s.text("lblSTATUS"), QStringLiteral("*****CAIXA LIVRE*****"));
        QVERIFY(s.child<QPushButton>("btInserir")->isEnabled());
        QVERIFY(!s.screen->sale().isOpen());
    }

    // Every control's enabled and visible flag in each state the screen
    // goes through: the enabled controls, and the entry field in view.
    void controlsFollowTheState_data()
    {
        // Each row names how far the test drives the screen, the expected state, the enabled
        // controls in the order `observed` lists them, and which entry field is visible.
        QTest::addColumn<QString>("reached");
        QTest::addColumn<pos::SaleScreenState>("state");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("entryShown");
        QTest::newRow("idle") << "idle" << pos::SaleScreenState::Idle << "btInserir btLocProd pnlItens"
                              << "edLocProd";
        QTest::newRow("selling, no item yet")
            << "started" << pos::SaleScreenState::Selling << "btLocProd edLocProd btCancelaVenda pnlItens"
            << "edLocProd";
        QTest::newRow("selling") << "scanned" << pos::SaleScreenState::Selling
                                 << "btLocProd edLocProd btDesconto btFinaVenda btCancelaVenda pnlItens"
                                 << "edLocProd";
        QTest::newRow("selling by name") << "by name" << pos::SaleScreenState::Selling
                                         << "btLocProd edLocProdNM btDesconto btFinaVenda btCancelaVenda pnlItens"
                                         << "edLocProdNM";
        QTest::newRow("item pending") << "pending" << pos::SaleScreenState::ItemPending
                                      << "btLocProd edQTD btFinaVenda btCancelaVenda"
                                      << "edLocProdNM";
        QTest::newRow("item pending, quantity taken") << "quantity" << pos::SaleScreenState::ItemPending
                                                      << "btLocProd edQTD btConfirmar btFinaVenda btCancelaVenda"
                                                      << "edLocProdNM";
        QTest::newRow("finishing") << "finishing" << pos::SaleScreenState::Finishing << "pnlItens"
                                   << "edLocProd";
        QTest::newRow("back from finishing") << "left finishing" << pos::SaleScreenState::Selling
                                             << "btLocProd edLocProd btDesconto btFinaVenda btCancelaVenda pnlItens"
                                             << "edLocProd";
        // Its items were entered before: none is added, nor discounted, here.
        QTest::newRow("resumed") << "resumed" << pos::SaleScreenState::Selling << "btFinaVenda btCancelaVenda pnlItens"
                                 << "edLocProd";
    }
    void controlsFollowTheState()
    {
        QFETCH(QString, reached);
        QFETCH(pos::SaleScreenState, state);
        QFETCH(QString, enabled);
        QFETCH(QString, entryShown);
        Screen s;
        // Lists the enabled controls in a fixed order, so the expected string must follow that
        // order too.
        const auto observed = [&s] {
            QStringList on;
            for (const char* name : {"btInserir", "btLocProd", "edLocProd", "edLocProdNM", "edQTD", "btConfirmar",
                                     "btDesconto", "btFinaVenda", "btCancelaVenda", "pnlItens"})
                if (s.child<QWidget>(name)->isEnabled())
                    on << QString::fromLatin1(name);
            return on.join(QLatin1Char(' '));
        };
        // Expects exactly one of the two entry fields to be visible; "both or none" never matches
        // an expected value.
        const auto shown = [&s] {
            const bool code = s.code()->isVisible();
            const bool name = s.child<QLineEdit>("edLocProdNM")->isVisible();
            return code == name ? QStringLiteral("both or none")
                   : code       ? QStringLiteral("edLocProd")
                                : QStringLiteral("edLocProdNM");
        };
        const QString caption = state == pos::SaleScreenState::Idle ? QStringLiteral("*****CAIXA LIVRE*****")
                                                                    : QStringLiteral("*****VENDA EM ANDAMENTO*****");
        // A resumed sale is made before the screen opens, so the screen finds it while opening.
        if (reached == QLatin1String("resumed")) {
            s.c.sale->start();
            s.c.sale->addItem(QStringLiteral("2"), QStringLiteral("789"), pos::LookupKey::Barcode);
        }
        QString duringFinishing;
        std::optional<pos::SaleScreenState> stateFinishing;
        // The snapshot is taken while finishing is open, because afterwards the screen has already
        // left the Finishing state.
        s.catalog.add(QStringLiteral("TFFinaVenda"), [&](const forms::ScreenRequest&) {
            stateFinishing = s.screen->state();
            duringFinishing = observed() + QLatin1Char('|') + shown() + QLatin1Char('|') + s.text("lblSTATUS");
        });
        TFVendas& screen = s.open();
        // Each later step applies only to the stages that reach it, so every row replays the steps
        // before it.
        if (reached != QLatin1String("idle") && reached != QLatin1String("resumed"))
            s.start();
        if (reached != QLatin1String("idle") && reached != QLatin1String("started") &&
            reached != QLatin1String("resumed"))
            s.scan(QStringLiteral("790"));
        if (reached == QLatin1String("by name") || reached == QLatin1String("pending") ||
            reached == QLatin1String("quantity")) {
            s.mode = 2;
            s.key(s.code(), Qt::Key_F2);
        }
        auto* quantity = s.child<QLineEdit>("edQTD");
        if (reached == QLatin1String("pending") || reached == QLatin1String("quantity")) {
            auto* name = s.child<QLineEdit>("edLocProdNM");
            QTest::keyClicks(name, QStringLiteral("ARROZ"));
            s.key(name, Qt::Key_Return);
        }
        if (reached == QLatin1String("quantity")) {
            quantity->clear();
            QTest::keyClicks(quantity, QStringLiteral("2"));
            s.key(quantity, Qt::Key_Return);
        }
        if (reached == QLatin1String("finishing") || reached == QLatin1String("left finishing")) {
            s.key(s.code(), Qt::Key_F7);
            QCOMPARE(stateFinishing, std::optional(pos::SaleScreenState::Finishing));
        }
        if (reached == QLatin1String("finishing")) {
            // The enabled controls, the visible entry field and the status text are compared in
            // one string taken during finishing.
            QCOMPARE(duringFinishing, enabled + QLatin1Char('|') + entryShown + QLatin1Char('|') + caption);
            return;
        }
        QCOMPARE(screen.state(), state);
        QCOMPARE(observed(), enabled);
        QCOMPARE(shown(), entryShown);
        QCOMPARE(s.text("lblSTATUS"), caption);
        // Back from finishing, the next scan goes where the last one went.
        if (reached == QLatin1String("left finishing"))
            QCOMPARE(screen.focusWidget(), s.code());
    }

    // Back online, the resynchronisation is offered only once no item is
    // being entered.
    void resynchronisationWaitsForAnIdleScreen()
    {
        Screen s(platform::InstallationMode::Client);
        // Counts how often the server screen is opened on reconnection.
        int opened = 0;
        s.catalog.add(QStringLiteral("TFServDesc"), [&opened](const forms::ScreenRequest& r) {
            ++opened;
            QCOMPARE(r.callerTag, QStringLiteral("Vendas"));
        });
        s.open();
        s.start();
        s.mode = 2;
        s.key(s.code(), Qt::Key_F2);
        auto* name = s.child<QLineEdit>("edLocProdNM");
        QTest::keyClicks(name, QStringLiteral("ARROZ"));
        s.key(name, Qt::Key_Return);
        // Marks a reconnection as not yet handled, which the screen takes up on its periodic
        // check.
        s.c.session.setReconnectionHandled(false);
        // Long enough for the screen's check to run at least once; the wait itself is not taken
        // from the screen.
        QTest::qWait(1300);
        // With an item pending, the offer is held back even though the link shows as online.
        QCOMPARE(opened, 0);
        QCOMPARE(s.text("stbPanel5"), QStringLiteral("Online"));
        // Dropping the pending item frees the screen, and the offer follows within three seconds
        // and marks the reconnection handled.
        s.key(s.child<QLineEdit>("edQTD"), Qt::Key_F12);
        QTRY_COMPARE_WITH_TIMEOUT(opened, 1, 3000);
        QVERIFY(s.c.session.reconnectionHandled());

        // Going offline again shows OffLine and clears the handled flag, so the next reconnection
        // is offered again.
        s.c.online = false;
        QTRY_COMPARE_WITH_TIMEOUT(s.text("stbPanel5"), QStringLiteral("OffLine"), 3000);
        QVERIFY(!s.c.session.reconnectionHandled());
    }

    // Finishing is opened by name; while it is missing the sale stays as it
    // was and its provisional totals go again.
    void finishingWhereNoneIsInstalled()
    {
        Screen s;
        s.open();
        s.start();
        s.scan(QStringLiteral("790"));
        // No TFFinaVenda is registered here, so F7 finds no finishing screen.
        s.key(s.code(), Qt::Key_F7);
        QCOMPARE(s.lastMessage(), forms::unavailableModuleText());
        // The receipt again shows two lines for the single item, so the preview was rebuilt.
        QCOMPARE(s.child<QPlainTextEdit>("RichEdit1")->toPlainText().split(QLatin1Char('\n')).size(), 2);
        QCOMPARE(s.c.rows(), 1);
    }

    // F6 on the second of three items: the dialog asks beyond the product's
    // permitted discount, applies within it, and the receipt is rebuilt with
    // the items numbered from 1 while the dialog stays open.
    void discountOnTheSelectedItem()
    {
        Screen s;
        // Allows at most 2,00 off per unit of product 2 and no percentage.
        s.c.server.execute(QStringLiteral("update PRODUTO set VLDESC = 2 where CODPROD = 2"));
        s.open();
        s.start();
        s.scan(QStringLiteral("789"));
        s.scan(QStringLiteral("3*790"));
        s.scan(QStringLiteral("791"));
        // Selects the FEIJAO row, with three units at 7,50.
        s.items()->selectRow(1);
        QStringList receiptWhileOpen;
        bool opened = false;
        s.catalog.add(QStringLiteral("TFDesconto"), [&](const forms::ScreenRequest& r) {
            opened = true;
            QCOMPARE(r.callerTag, QStringLiteral("Vendas"));
            const std::unique_ptr<pos::DiscountMode> mode =
                dynamic_cast<pos::DiscountCaller*>(r.parent)->discountMode();
            pos::TFDesconto d(s.messages, *mode, r.parent);
            d.setTitle(r.title);
            d.show();
            QCOMPARE(d.windowTitle(), QStringLiteral("APLICAR DESCONTO"));
            QCOMPARE(d.operationList()->currentText(), QStringLiteral("0 - Desconto"));
            QVERIFY(!d.operationList()->isEnabled());
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblTipo"))->text(), QStringLiteral("Tipo de Desconto"));
            QCOMPARE(d.applyButton()->text(), QStringLiteral("Aplicar Desconto"));
            QCOMPARE(d.focusWidget(), d.typeList());
            const auto apply = [&](const QString& amount) {
                d.amountField()->setText(amount);
                QTest::mouseClick(d.applyButton(), Qt::LeftButton);
            };

            // Applying before a type is chosen only asks for the type and keeps focus on the type
            // list.
            apply(QStringLiteral("2,00"));
            QCOMPARE(s.messages.shown().last().text, QStringLiteral("Informe o tipo de desconto!"));
            QCOMPARE(s.messages.shown().last().caption, QStringLiteral("Atenção"));
            QCOMPARE(d.focusWidget(), d.typeList());

            d.typeList()->setCurrentIndex(0);
            // The 2,01 request goes over the 2,00 limit, so the dialog asks whether to go on; No
            // is queued for that question.
            s.messages.queueAnswer(false);
            apply(QStringLiteral("2,01"));
            const platform::testing::ShownMessage asked = s.messages.shown().last();
            QVERIFY(asked.isQuestion());
            QCOMPARE(asked.questionDefault, platform::DefaultButton::No);
            QCOMPARE(asked.caption, QStringLiteral("Operação não realizada"));
            QCOMPARE(asked.text,
                     QStringLiteral("Motivo: Valor do Desconto Maior que o Permitido!\r\r======DESCONTOS PERMITIDOS "
                                    "PARA ESTE ITEM======\r\rDesconto Máximo Permitido em %..............: 0,00%\r\r"
                                    "Desconto Máximo Permitido em R$:.............: 2,00\r\rCaso confirme a "
                                    "operação, não haverá lucro nesta venda. Confirma a Operação?"));
            // The stored item is looked up through the id kept in the row's first cell, and its
            // discount is still zero after No.
            QCOMPARE(s.c.sale->item(s.items()->item(1, 0)->data(Qt::UserRole).toLongLong())->totalDiscount,
                     core::Money());

            // Refused whatever is answered.
            s.messages.clear();
            // 7,51 is one cent above the 7,50 unit price. It is refused with a single message and
            // no question, though no answer is queued.
            apply(QStringLiteral("7,51"));
            QCOMPARE(s.messages.shown().size(), 1);
            QVERIFY(
                s.messages.shown().last().text.startsWith(QStringLiteral("O desconto informado (R$ 7,51) é maior")));

            // Within the limit it is applied at once, and the dialog stays open.
            apply(QStringLiteral("2,00"));
            QCOMPARE(s.messages.shown().last().text, QStringLiteral("Desconto Aplicado!"));
            QCOMPARE(s.messages.shown().last().caption, QStringLiteral("Informação"));
            QVERIFY(d.isVisible());
            // The receipt is captured while the dialog is still showing, to check it was rebuilt
            // before the dialog closed.
            receiptWhileOpen = s.child<QPlainTextEdit>("RichEdit1")->toPlainText().split(QLatin1Char('\n'));
            QTest::keyClick(d.amountField(), Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        });
        s.key(s.code(), Qt::Key_F6);
        QVERIFY(opened);
        // The queued No was used, so the over-limit question really was asked.
        QCOMPARE(s.messages.pendingAnswers(), 0);

        // Item lines start with their three-digit number, while continuation lines start with a
        // space and discount lines with "desconto", so only the numbers are kept.
        QStringList numbers;
        for (const QString& line : receiptWhileOpen)
            if (!line.startsWith(QLatin1Char(' ')) && !line.startsWith(QStringLiteral("desconto")))
                numbers << line.left(3);
        QCOMPARE(numbers, (QStringList{"001", "002", "003"}));
        int second = 0;
        // Finds item 002's line; its discount line comes two lines further down.
        while (second < receiptWhileOpen.size() && !receiptWhileOpen[second].startsWith(QStringLiteral("002 ")))
            ++second;
        QVERIFY(receiptWhileOpen.value(second + 2).startsWith(QStringLiteral("desconto")));
        QCOMPARE(s.items()->currentRow(), 1);
        // The 2,00 per unit applies to all three units: 3 x 2,00 = 6,00.
        QCOMPARE(s.items()->item(1, 6)->text(), QStringLiteral("6,00"));
        QCOMPARE(s.text("lblDescItem"), QStringLiteral("6,00"));
        // 20,00 + (22,50 - 6,00) + 4,25 = 40,75.
        QCOMPARE(s.text("lblTotalVenda"), QStringLiteral("40,75"));
    }

    // F10 opens the pre-sale search only with no sale in progress and the
    // server at hand (offline the terminal cannot take a pre-sale off the
    // server); the pre-sale chosen there becomes the sale, its stock taken.
    void preSaleKey_data()
    {
        // Only these three state names are handled by the test body.
        QTest::addColumn<QString>("state"); // idle, selling, offline
        QTest::addColumn<QString>("said");
        QTest::newRow("idle") << "idle" << QString();
        QTest::newRow("sale in progress") << "selling"
                                          << "Finalize ou cancele a venda atual para carregar uma pré-venda!";
        QTest::newRow("client offline") << "offline"
                                        << "Opção indisponível no momento!";
    }
    void preSaleKey()
    {
        QFETCH(QString, state);
        QFETCH(QString, said);
        // Only the offline row runs as a client, since a server terminal has no link to lose.
        Screen s(state == QLatin1String("offline") ? platform::InstallationMode::Client
                                                   : platform::InstallationMode::Server);
        s.c.online = state != QLatin1String("offline");
        // Seeds pre-sale 88 on the server with two ARROZ (40,00) and two FEIJAO (15,00), both open
        // and not yet taken by any sale.
        for (int row : {1, 2})
            s.c.server.execute(
                QStringLiteral("insert into PREVENDA (NRCAD, NRPREVENDA, CODPROD, CODBARRAS, NMPROD, UNIDMED, QTD, "
                               "VLPROD, SUBTOTAL, VLTOTDESC, VLTOTALCOBRADO, TPPGTO, DTCAD, HRCAD, USUARIO, SITUACAO) "
                               "values (?, 88, ?, ?, ?, 'UN', 2, ?, ?, 0, ?, 'Cartão', '2026-03-10', '09:00', "
                               "'adm', 'ABERTA')"),
                QVariantList{row, row, row == 1 ? QStringLiteral("789") : QStringLiteral("790"),
                             row == 1 ? QStringLiteral("ARROZ 5KG") : QStringLiteral("FEIJAO 1KG"),
                             QVariant::fromValue(row == 1 ? money("20") : money("7,50")),
                             QVariant::fromValue(row == 1 ? money("40") : money("15")),
                             QVariant::fromValue(row == 1 ? money("40") : money("15"))});
        QString caller;
        // Stands in for the pre-sale search and picks pre-sale 88 straight away.
        s.catalog.add(QStringLiteral("TFLocPreVenda"), [&](const forms::ScreenRequest& r) {
            caller = r.callerTag;
            qobject_cast<TFVendas*>(r.parent)->startFromPreSale(88);
        });
        s.open();
        if (state == QLatin1String("selling")) {
            s.start();
            s.scan(QStringLiteral("791"));
        }
        // F10 is sent to the items grid, so the key is not tied to the code field.
        s.key(s.items(), Qt::Key_F10);
        // For the idle row the expected message is empty, so this also checks that nothing was
        // said.
        QCOMPARE(s.lastMessage(), said);
        if (!said.isEmpty()) {
            QVERIFY(caller.isEmpty());
            // A refused key leaves both pre-sale rows untaken.
            QCOMPARE(
                s.c.server.queryValue(QStringLiteral("select count(*) from PREVENDA where NRVENDA_ANDAMENTO is null"))
                    .toInt(),
                2);
            return;
        }
        QCOMPARE(caller, QStringLiteral("Vendas"));
        QCOMPARE(s.text("lblSTATUS"), QStringLiteral("*****VENDA EM ANDAMENTO*****"));
        QCOMPARE(s.items()->rowCount(), 2);
        // 40,00 + 15,00 = 55,00.
        QCOMPARE(s.text("lblTotalVenda"), QStringLiteral("55,00"));
        QVERIFY(s.child<QPushButton>("btFinaVenda")->isEnabled());
        QVERIFY(s.child<QPushButton>("btCancelaVenda")->isEnabled());
        // The pre-sale becomes the sale as it is: no new sale can start and no items can be added,
        // but it can be finished or cancelled.
        QVERIFY(!s.child<QPushButton>("btInserir")->isEnabled());
        QVERIFY(!s.code()->isEnabled());
        // Product 1's stock drops by the pre-sale's two units, from 10 to 8.
        QCOMPARE(s.c.stock(s.c.server, 1), qty("8"));
    }
};

QTEST_MAIN(TstTFVendas)
#include "tst_tfvendas.moc"
