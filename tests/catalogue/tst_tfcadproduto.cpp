// The product registry used as a user would use it, offscreen, over a real
// server database: what is typed, what the screen recomputes and shows, the
// messages it gives and what ends up stored.
#include "catalogue/ui/inline_list_field.h"
#include "catalogue/ui/tfcadproduto.h"
#include "core/ean13.h"
#include "core/ptbr.h"
#include "data/data_module.h"
#include "data/values.h"
#include "forms/screen_catalog.h"
#include "forms/search_screens.h"
#include "forms/testing/fake_search_screens.h"
#include "forms/testing/typing.h"
#include "platform/install_root.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

using forms::testing::FakeSearchScreens;
using forms::testing::typeText;
using platform::MessageIcon;
using platform::testing::ShownMessage;

namespace {

// Expected text of the warning given when a required field is empty; the saveRefusals rows compare
// it exactly, including its CR-LF line breaks.
const QString Required = QStringLiteral("Os campos em destaque são obrigatórios!\r\n\r\nCAMPOS OBRIGATÓRIOS:\r\n"
                                        "Unidade, Produto, Estoque atual, Valor de Compra e Valores\r\nde Venda.");
// Expected text of the warning given when a sale price is at or below the total cost; the price
// tests compare it exactly.
const QString BelowCost = QStringLiteral("Valor de Venda não pode ser menor ou igual ao Custo Total do Produto!");

} // namespace

// Each test runs against a real server database that init refills, with a freshly built registry
// screen whose dialogs, rights, searches and sub-screens are all recorded or scripted, so a test
// can check what was shown and what was stored.
class TstCadProduto : public QObject {
    Q_OBJECT

private:
    // The scratch server database; it is created once per run and outlives every test.
    std::unique_ptr<ScratchDatabase> m_scratch;
    // The data module connected to the scratch database; it gives both the SQL connection the
    // checks use and the PRODUTO dataset the screen edits.
    std::unique_ptr<data::DataModule> m_dm;
    // Records every message box the screen raises instead of showing it; shown() and
    // checkOneMessage read from it.
    std::unique_ptr<platform::testing::RecordingMessageService> m_messages;
    std::unique_ptr<platform::testing::ScriptedRights> m_rights;
    // The screen catalog that init fills with recording openers, so buttons that open other
    // screens only add to m_opened.
    std::unique_ptr<forms::ScreenCatalog> m_screens;
    // Fake search screens: each search is stored in requests, and answer is what the user picks.
    FakeSearchScreens m_searches;
    // Every request made to open another screen, in order, as the recording openers received it.
    QList<forms::ScreenRequest> m_opened;
    // Runs inside a recording opener while the opened screen counts as open, so a test can change
    // the database as that screen would before control comes back to the registry.
    std::function<void()> m_whileOpen; // what the user does in a screen opened from the registry
    // The session holds the login, set to maria in init; saves from the screen should stamp that
    // user, while rows added by addProduct carry joao.
    platform::Session m_session;
    std::unique_ptr<catalogue::TFCadProduto> m_screen;
    // The answer to the barcode prompt that Inserir shows; the screen gets it through the callback
    // given in init.
    QString m_typedBarcode;

    // Finds a field's editor by the "ed" prefix plus the column name, so edit("NMPROD") finds
    // edNMPROD; it returns null if no such child exists.
    QLineEdit* edit(const char* column) const
    {
        return m_screen->findChild<QLineEdit*>(QLatin1String("ed") + QLatin1String(column));
    }
    QString shownText(const char* column) const { return edit(column)->text(); }
    QPushButton* button(const char* name) const { return m_screen->findChild<QPushButton*>(QLatin1String(name)); }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Names the focused widget, or gives an empty string when nothing has focus; the focus checks
    // compare this against editor object names.
    static QString focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    const QList<ShownMessage>& shown() const { return m_messages->shown(); }
    // The screen counts as editing in any dataset state other than Browse, which covers both
    // insert and edit.
    bool editing() const { return m_screen->dataset().state() != data::Dataset::State::Browse; }

    // Types into a field as the user does: into the emptied box, then Enter.
    void type(const char* column, const QString& text) const
    {
        // Selecting all and pressing Delete empties the box first, so the typed text replaces the
        // old value instead of joining it; with empty text the field is left blank. The Return key
        // afterwards is what makes the screen recompute dependent fields or run its checks.
        QLineEdit* box = edit(column);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    void chooseUnit(const QString& sigla) const
    {
        auto* box = m_screen->findChild<QComboBox*>(QStringLiteral("cbUNIDMED"));
        // The unit combo keeps the unit's code (sigla) as item data, so the match is on that code
        // and not on the shown text; a code that is not listed gives index -1.
        box->setCurrentIndex(box->findData(sigla));
    }

    qint64 addProduct(const QString& name, const QVariant& barcode)
    {
        m_dm->connection().execute(
            QStringLiteral(
                "insert into PRODUTO (CODPROD, CODBARRAS, NMPROD, UNIDMED, QTDESTATU, VLCOMPRA, VLTC, VLVENDA, PCTLPU, VLPU, "
                "VLVENDA2, PCTLPU2, VLPU2, DTCAD, USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, "
                "SOMAACRESAPLIC, VLDESC, PCTDESC) values (gen_id(PRODUTO, 1), ?, ?, 'UN', 10, 10, 10, 15, 50, 5, 16, 60, 6, "
                "'2024-03-04 10:00:00', 'joao', 0, 0, 0, 0, 0, 0, 0)"),
            {barcode, name});
        // A generator step of 0 reads the generator's current value without advancing it, which is
        // the key the insert above has just taken.
        const qint64 key =
            m_dm->connection().queryValue(QStringLiteral("select gen_id(PRODUTO, 0) from RDB$DATABASE")).toLongLong();
        // The screen's dataset fetched its rows before the insert, so it is reopened to include
        // the new row before locating it.
        m_screen->dataset().reopen();
        m_screen->dataset().locate(QStringLiteral("CODPROD"), key);
        return key;
    }

    // Reads one column of the product with this name. The column is pasted into the SQL, while the
    // name is bound as a parameter, so names with quotes can be used. A NULL value comes back as
    // an invalid QVariant, which the history test checks for.
    QVariant stored(const QString& column, const QString& name) const
    {
        return m_dm->connection().queryValue(QStringLiteral("select %1 from PRODUTO where NMPROD = ?").arg(column),
                                             {name});
    }
    // Money columns are compared as fixed-point units; the tests show four decimal places, so
    // 20,00 becomes 200000.
    qint64 storedUnits(const QString& column, const QString& name) const
    {
        return data::moneyOf(stored(column, name)).units();
    }
    int storedProducts() const
    {
        return m_dm->connection().queryValue(QStringLiteral("select count(*) from PRODUTO")).toInt();
    }

    // A new product with everything the checks ask for, costing 10,00 with table I at 50 %.
    void startCompleteProduct(const QString& name, const QString& barcode = {})
    {
        m_typedBarcode = barcode;
        click("btInserir");
        type("NMPROD", name);
        chooseUnit(QStringLiteral("UN"));
        type("VLCOMPRA", QStringLiteral("10,00"));
        type("PCTLPU", QStringLiteral("50"));
        type("VLVENDA2", QStringLiteral("16,00"));
        m_messages->clear();
    }

    // Asserts that exactly one message was shown, then compares its icon, caption and text;
    // QCOMPARE returns from this helper on failure, and Qt Test then stops the calling test too.
    void checkOneMessage(MessageIcon icon, const QString& caption, const QString& text) const
    {
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].icon, icon);
        QCOMPARE(shown()[0].caption, caption);
        QCOMPARE(shown()[0].text, text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database and its connection are built once and kept across tests; init only empties
        // and refills the tables.
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
    }

    void init()
    {
        auto& c = m_dm->connection();
        // Every table the registry reads or writes is emptied, with the price history first and
        // the product table before the lookup tables, so each test starts from the same rows.
        for (const char* table : {"HISTPROD", "PRODUTO", "UNIDMED", "GRUPO", "FABRICANTE", "FORNECEDOR"})
            c.execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        // Two units, UN and KG, are offered by the unit combo; the tests choose between them.
        c.execute(QStringLiteral("insert into UNIDMED (CODIGO, SIGLA, DESCRICAO, DTCAD, HRCAD, USUARIO) values "
                                 "(gen_id(UNIDMED, 1), 'UN', 'UNIDADE', current_date, current_time, 'adm')"));
        c.execute(QStringLiteral("insert into UNIDMED (CODIGO, SIGLA, DESCRICAO, DTCAD, HRCAD, USUARIO) values "
                                 "(gen_id(UNIDMED, 1), 'KG', 'QUILOGRAMA', current_date, current_time, 'adm')"));
        // The group names include a quote, a "%" and a name that differs only after the "%" sign,
        // to check that typed text is matched literally and not as a pattern.
        for (const char* group : {"BEBIDAS", "LIMPEZA", "D'ÁGUA 100%", "D'ÁGUA 1000"})
            c.execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values "
                                     "(gen_id(GRUPO, 1), ?, current_timestamp, 'adm')"),
                      {QString::fromUtf8(group)});
        c.execute(QStringLiteral("insert into FORNECEDOR (CODFORN, NMFANT, DTCAD, USUARIO) values "
                                 "(gen_id(FORNECEDOR, 1), 'DISTRIBUIDORA SOL', current_timestamp, 'adm')"));

        m_messages = std::make_unique<platform::testing::RecordingMessageService>();
        m_rights = std::make_unique<platform::testing::ScriptedRights>();
        m_screens = std::make_unique<forms::ScreenCatalog>(*m_messages);
        m_opened.clear();
        m_whileOpen = nullptr;
        // Every screen the registry can open is registered with an opener that only records the
        // request and runs m_whileOpen, so no real screen is shown.
        for (const char* name : {"TFTips", "TFCadUnidMed", "TFCadGrupo", "TFCadFabricante", "TFCadFornecedor"}) {
            m_screens->add(QString::fromLatin1(name), [this](const forms::ScreenRequest& r) {
                m_opened << r;
                if (m_whileOpen)
                    m_whileOpen();
            });
        }
        m_searches.requests.clear();
        m_searches.answer.reset();
        m_typedBarcode.clear();
        m_session.setLogin(QStringLiteral("maria"));
        // The barcode prompt callback ignores its parent widget and returns m_typedBarcode, which
        // lets a test answer the prompt before clicking Inserir; an empty string is what a
        // cancelled box gives.
        m_screen = std::make_unique<catalogue::TFCadProduto>(
            forms::ScreenServices{*m_messages, *m_rights, m_session, &m_searches}, *m_screens,
            platform::InstallRoot(m_scratch->folder()), [this](QWidget*) { return m_typedBarcode; },
            m_dm->dataset(QStringLiteral("PRODUTO")));
        // The window must be shown and active, because the focus checks read
        // QApplication::focusWidget, which is null while no window is active.
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
    }

    // The screen is destroyed after each test, so init can build a new one over the reset
    // database.
    void cleanup() { m_screen.reset(); }

    void cleanupTestCase()
    {
        // The data module and its connection go before the scratch database they point at.
        m_dm.reset();
        m_scratch.reset();
    }

    void insertsAProductAsAUserWould()
    {
        // The prompt's answer is already set, so after Inserir the barcode field should already
        // show it and hold focus.
        m_typedBarcode = QStringLiteral("7891234567895");
        click("btInserir");
        QCOMPARE(focused(), QStringLiteral("edCODBARRAS"));
        QCOMPARE(shownText("CODBARRAS"), QStringLiteral("7891234567895"));
        // The current stock field can be typed into on a new product;
        // changingWritesOnlyWhatChanged checks that it is locked when editing.
        QVERIFY(edit("QTDESTATU")->isEnabled());

        type("NMPROD", QStringLiteral("ARROZ TIPO 1 5KG"));
        chooseUnit(QStringLiteral("KG"));
        type("QTDESTATU", QStringLiteral("12,5"));
        type("VLCOMPRA", QStringLiteral("20,00"));
        // Without ICMS the total cost equals the purchase price: 20,00.
        QCOMPARE(shownText("VLTC"), QStringLiteral("20,00"));
        type("PCTICMS", QStringLiteral("10"));
        QCOMPARE(shownText("PCTICMS"), QStringLiteral("10,00"));
        // 10 % ICMS on 20,00 is 2,00, shown with two decimals, and the total cost becomes 20,00 +
        // 2,00 = 22,00.
        QCOMPARE(shownText("VLICMS"), QStringLiteral("2,00"));
        QCOMPARE(shownText("VLTC"), QStringLiteral("22,00"));
        type("PCTLPU", QStringLiteral("50"));
        QCOMPARE(shownText("VLPU"), QStringLiteral("11,00"));
        QCOMPARE(shownText("VLVENDA"), QStringLiteral("33,00"));
        type("VLVENDA2", QStringLiteral("35,20"));
        // For table II the price is typed and the margin is worked back: 35,20 - 22,00 = 13,20,
        // and 13,20 / 22,00 = 60 %.
        QCOMPARE(shownText("VLPU2"), QStringLiteral("13,20"));
        QCOMPARE(shownText("PCTLPU2"), QStringLiteral("60,00"));
        QVERIFY(shown().isEmpty());
        click("btSalvar");

        checkOneMessage(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Cadastro efetuado com sucesso!"));
        // A successful save leaves edit mode and returns the dataset to Browse.
        QVERIFY(!editing());
        const QString name = QStringLiteral("ARROZ TIPO 1 5KG");
        QCOMPARE(stored(QStringLiteral("CODBARRAS"), name).toString(), QStringLiteral("7891234567895"));
        QCOMPARE(stored(QStringLiteral("UNIDMED"), name).toString(), QStringLiteral("KG"));
        // The quantity 12,5 is stored as 125000 units, the same four-decimal fixed point as money.
        QCOMPARE(data::quantityOf(stored(QStringLiteral("QTDESTATU"), name)).units(), 125000);
        // The expected stored units mirror the values checked on screen, and the sales counters
        // start at zero.
        const std::pair<const char*, qint64> values[] = {
            {"VLCOMPRA", 200000}, {"PCTICMS", 100000}, {"VLICMS", 20000},   {"VLTC", 220000},
            {"PCTLPU", 500000},   {"VLPU", 110000},    {"VLVENDA", 330000}, {"VLVENDA2", 352000},
            {"VLPU2", 132000},    {"PCTLPU2", 600000}, {"QTDVENDIDA", 0},   {"VLVZSVENDIDO", 0},
        };
        for (const auto& [column, units] : values)
            QVERIFY2(storedUnits(QString::fromLatin1(column), name) == units, column);
        // The row is stamped with the session login and today's date, not with the values
        // addProduct uses.
        QCOMPARE(stored(QStringLiteral("USUARIO"), name).toString(), QStringLiteral("maria"));
        QCOMPARE(stored(QStringLiteral("DTCAD"), name).toDateTime().date(), QDate::currentDate());
    }

    void insertAsksForTheBarcodeFirst_data()
    {
        // The barcode of the product added first; a null QVariant stores NULL.
        QTest::addColumn<QVariant>("existing"); // another product's barcode (NULL: none)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");

        QTest::newRow("taken barcode") << QVariant(QStringLiteral("789000111")) << "789000111" << true;
        QTest::newRow("free barcode") << QVariant(QStringLiteral("789000111")) << "789000112" << false;
        // An empty answer from the prompt is not taken as a clash with a product whose barcode is
        // NULL.
        QTest::newRow("cancelled box beside a product without barcode") << QVariant() << "" << false;
    }

    void insertAsksForTheBarcodeFirst()
    {
        QFETCH(QVariant, existing);
        QFETCH(QString, typed);
        QFETCH(bool, refused);

        // Another product is added first, so the barcode check has an existing row to clash with.
        addProduct(QStringLiteral("OUTRO"), existing);
        m_typedBarcode = typed;
        click("btInserir");

        QCOMPARE(editing(), !refused);
        if (refused) {
            checkOneMessage(MessageIcon::Warning, QStringLiteral("Atenção"),
                            QStringLiteral("Código de Barras já está cadastrado!"));
            // A refused barcode leaves no new row in the dataset: only the product added above is
            // fetched.
            QCOMPARE(m_screen->dataset().fetchedCount(), 1);
        } else {
            QVERIFY(shown().isEmpty());
            // When accepted, the prompt's answer, even an empty one, ends up in the barcode field.
            QCOMPARE(shownText("CODBARRAS"), typed);
        }
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("clearColumn");
        QTest::addColumn<bool>("monitor");
        QTest::addColumn<QString>("message");
        // The field focus should move to when the check refuses the save.
        QTest::addColumn<QString>("focus"); // empty: not moved by the check

        // Both empty-field rows expect the same required-fields warning, whichever field is left
        // empty.
        QTest::newRow("no name") << "NMPROD" << false << Required << "";
        QTest::newRow("table II empty") << "VLVENDA2" << false << Required << "";
        // Ticking low-stock monitoring makes the minimum stock required, and the check moves focus
        // to that field.
        QTest::newRow("monitored without minimum") << "" << true << "Informe o estoque mínimo para monitoramento!"
                                                   << "edQTDESTMIN";
    }

    void saveRefusals()
    {
        QFETCH(QString, clearColumn);
        QFETCH(bool, monitor);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        startCompleteProduct(QStringLiteral("FEIJÃO PRETO 1KG"));
        // Typing empty text blanks the field, which undoes one of the values startCompleteProduct
        // filled in.
        if (!clearColumn.isEmpty())
            type(qPrintable(clearColumn), QString());
        if (monitor)
            m_screen->findChild<QWidget*>(QStringLiteral("ckMOSTRA_ESTQ_BAIXO"))->setProperty("checked", true);
        m_messages->clear();
        // Focus is moved to a field that none of the checks use, so a focus change afterwards can
        // only come from the check.
        edit("TAMANHO")->setFocus();
        click("btSalvar");

        checkOneMessage(MessageIcon::Warning, QStringLiteral("Atenção"), message);
        if (!focus.isEmpty())
            QCOMPARE(focused(), focus);
        QVERIFY(editing());
        // A refused save writes nothing and keeps the row in edit mode.
        QCOMPARE(storedProducts(), 0);
    }

    void uniqueValuesAreRefusedAndTheRowStaysInEdit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("message");

        // The name clashes with the existing product, while this barcode is new.
        QTest::newRow("same name")
            << "AÇÚCAR 1KG"
            << "7890000000017"
            << "Já existe um produto cadastrado com o mesmo nome.\r\n=====================================\r\n"
               "Se o produto que você está tentando cadastrar possuir especificações diferentes das "
               "especificações do produto cadastrado, informe na descrição do novo produto alguma "
               "referência que possa diferenciá-lo!";
        // The barcode clashes with the existing product, while this name is new.
        QTest::newRow("same barcode") << "AÇÚCAR MASCAVO 1KG"
                                      << "7890000000000"
                                      << "Código de Barras já cadastrado!!!";
    }

    void uniqueValuesAreRefusedAndTheRowStaysInEdit()
    {
        QFETCH(QString, name);
        QFETCH(QString, barcode);
        QFETCH(QString, message);

        // The existing product that the typed name or barcode clashes with.
        addProduct(QStringLiteral("AÇÚCAR 1KG"), QStringLiteral("7890000000000"));
        startCompleteProduct(name);
        type("CODBARRAS", barcode); // typed again after "Inserir": only the database sees the clash
        m_messages->clear();
        click("btSalvar");

        // Clashes found by the database come back as an error message, not as the warnings that
        // the screen's own checks give.
        checkOneMessage(MessageIcon::Error, QStringLiteral("Erro"), message);
        QVERIFY(editing());
        // After the refused insert the typed name, barcode and derived price are still on screen,
        // so the user can fix them and save again; only the first product is stored.
        QCOMPARE(shownText("NMPROD"), name);
        QCOMPARE(shownText("CODBARRAS"), barcode);
        QCOMPARE(shownText("VLVENDA"), QStringLiteral("15,00"));
        QCOMPARE(storedProducts(), 1);
    }

    void aSalePriceNotAboveCostIsRefused_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QStringList>("kept");

        QTest::newRow("table I below cost") << "VLVENDA"
                                            << "9,99" << QStringList{"VLVENDA"} << QStringList{"PCTLPU", "VLPU"};
        // A table II price equal to the 10,00 cost is also refused, since the rule is "not above
        // cost".
        QTest::newRow("table II equal to cost")
            << "VLVENDA2"
            << "10,00" << QStringList{"VLVENDA2"} << QStringList{"PCTLPU2", "VLPU2"};
        // For table III the price, margin and per-unit value are all blanked.
        QTest::newRow("table III below cost") << "VLVENDA3"
                                              << "8,00" << QStringList{"VLVENDA3", "PCTLPU3", "VLPU3"} << QStringList{};
    }

    void aSalePriceNotAboveCostIsRefused()
    {
        QFETCH(QString, price);
        QFETCH(QString, typed);
        QFETCH(QStringList, emptied);
        QFETCH(QStringList, kept);

        // A 20 % margin on the 10,00 cost gives a table III price of 12,00, so all three tables
        // have values before the bad price is typed.
        startCompleteProduct(QStringLiteral("MACARRÃO 500G"));
        type("PCTLPU3", QStringLiteral("20"));
        QCOMPARE(shownText("VLVENDA3"), QStringLiteral("12,00"));
        m_messages->clear();
        // The kept fields are read before the bad price is typed, to prove the refusal left them
        // unchanged.
        QMap<QString, QString> before;
        for (const QString& c : kept)
            before[c] = shownText(qPrintable(c));

        type(qPrintable(price), typed);

        checkOneMessage(MessageIcon::Warning, QStringLiteral("Atenção"), BelowCost);
        for (const QString& c : emptied)
            QVERIFY2(shownText(qPrintable(c)).isEmpty(), qPrintable(c));
        for (const QString& c : kept)
            QCOMPARE(shownText(qPrintable(c)), before[c]);
        // The refusal never touches the total cost.
        QCOMPARE(shownText("VLTC"), QStringLiteral("10,00"));
    }

    void changingWritesOnlyWhatChanged()
    {
        const QString name = QStringLiteral("SABÃO EM PÓ 1KG");
        addProduct(name, QStringLiteral("7891111111111"));
        click("btAlterar");
        // When editing, the current stock field is locked, so the stock changes only through other
        // paths such as sales.
        QVERIFY(!edit("QTDESTATU")->isEnabled());

        // Meanwhile a checkout sells 3 of it.
        m_dm->connection().execute(
            QStringLiteral("update PRODUTO set QTDESTATU = QTDESTATU - 3, QTDVENDIDA = QTDVENDIDA + 3, "
                           "VLVZSVENDIDO = VLVZSVENDIDO + 45 where NMPROD = ?"),
            {name});
        type("REFERENCIA", QStringLiteral("REF-9"));
        type("VLCOMPRA", QStringLiteral("12,00")); // a cost change reprices table I only
        click("btSalvar");

        checkOneMessage(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Cadastro efetuado com sucesso!"));
        QCOMPARE(stored(QStringLiteral("REFERENCIA"), name).toString(), QStringLiteral("REF-9"));
        // 10 - 3 = 7 in stock and 3 sold, as the concurrent update left them, plus 45 in sales
        // value: the save kept the columns it did not change.
        QCOMPARE(data::quantityOf(stored(QStringLiteral("QTDESTATU"), name)).units(), 70000);
        QCOMPARE(data::quantityOf(stored(QStringLiteral("QTDVENDIDA"), name)).units(), 30000);
        QCOMPARE(storedUnits(QStringLiteral("VLVZSVENDIDO"), name), 450000);
        QCOMPARE(storedUnits(QStringLiteral("VLTC"), name), 120000);
        QCOMPARE(storedUnits(QStringLiteral("VLVENDA"), name), 180000);
        QCOMPARE(storedUnits(QStringLiteral("VLVENDA2"), name), 160000);
        // The user stamp is the one addProduct stored; the change does not replace it with the
        // session login.
        QCOMPARE(stored(QStringLiteral("USUARIO"), name).toString(), QStringLiteral("joao"));
    }

    // A change of costs or prices goes into the price history with the
    // product, and the product points at it; other changes do not.
    void priceChangesGoIntoThePriceHistory_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("history"); // VLCOMP_ANT|VLCOMP_NV|VLV_TB1_ANT|VLV_TB1_NV|USUARIONV, empty: none
        QTest::newRow("purchase price") << "VLCOMPRA"
                                        << "12,00"
                                        << "10,00|12,00|15,00|18,00|maria";
        QTest::newRow("table II price") << "VLVENDA2"
                                        << "17,00"
                                        << "10,00|10,00|15,00|15,00|maria";
        QTest::newRow("reference only") << "REFERENCIA"
                                        << "REF-9"
                                        << "";
    }
    void priceChangesGoIntoThePriceHistory()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, history);
        const QString name = QStringLiteral("SABÃO EM PÓ 1KG");
        const qint64 key = addProduct(name, QStringLiteral("7891111111111"));
        click("btAlterar");
        type(qPrintable(column), text);
        click("btSalvar");
        checkOneMessage(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Cadastro efetuado com sucesso!"));
        data::Connection& c = m_dm->connection();
        QCOMPARE(c.queryValue(QStringLiteral("select count(*) from HISTPROD")).toInt(), history.isEmpty() ? 0 : 1);
        if (history.isEmpty()) {
            // With no history row, the product's link to the history stays NULL.
            QVERIFY(!stored(QStringLiteral("CODHIST"), name).isValid());
            return;
        }
        // Formats a history money column the way the screen shows it, so it can be compared with
        // the expected text.
        const auto money = [&](const char* col) {
            return core::ptbr::money(
                data::moneyOf(c.queryValue(QStringLiteral("select %1 from HISTPROD").arg(QLatin1String(col)))));
        };
        QCOMPARE(QStringList({money("VLCOMP_ANT"), money("VLCOMP_NV"), money("VLV_TB1_ANT"), money("VLV_TB1_NV"),
                              c.queryValue(QStringLiteral("select USUARIONV from HISTPROD")).toString()})
                     .join(QLatin1Char('|')),
                 history);
        // The history row points to the product, the product points back to the history row
        // through CODHIST, and it is flagged as adjusted.
        QCOMPARE(c.queryValue(QStringLiteral("select CODPROD from HISTPROD")).toLongLong(), key);
        QCOMPARE(stored(QStringLiteral("CODHIST"), name), c.queryValue(QStringLiteral("select CODCAD from HISTPROD")));
        QCOMPARE(stored(QStringLiteral("TEMAJUSTE"), name).toInt(), 1);
    }

    void generatedBarcodesAreFreeEan13WithoutTheScalePrefix()
    {
        // The configuration sets a scale prefix of 2, which generated barcodes must avoid.
        QFile config(platform::InstallRoot(m_scratch->folder()).configZozIni());
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[BALANCA]\r\nPREF=2\r\n");
        config.close();

        click("btInserir");
        // Thirty generated codes must all be valid EAN-13 codes not starting with the scale
        // prefix, and none of them may give a message.
        for (int i = 0; i < 30; ++i) {
            click("btGerarCodBarras");
            const QString code = shownText("CODBARRAS");
            QVERIFY2(core::ean13::isValid(code) && !code.startsWith(QLatin1Char('2')), qPrintable(code));
        }
        QVERIFY(shown().isEmpty());
    }

    void theGroupListFollowsTheTextTyped()
    {
        startCompleteProduct(QStringLiteral("ÁGUA MINERAL 500ML"));
        QLineEdit* box = edit("NMGRUPO");
        auto* list = m_screen->findChild<QListWidget*>(QStringLiteral("lstNMGRUPO"));
        box->setFocus();
        // Typed in pieces, without Enter, so the list filters as the text grows.
        typeText(box, QStringLiteral("D'ÁGUA 100%"));
        QVERIFY(list->isVisible());
        // Only "D'ÁGUA 100%" matches and not "D'ÁGUA 1000", so the "%" is not a wildcard and the
        // quote does not break the lookup.
        QCOMPARE(list->count(), 1); // the quote and the "%" are taken as typed
        QCOMPARE(list->item(0)->text(), QStringLiteral("D'ÁGUA 100%"));

        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, QStringLiteral("I"));
        // "I" is found inside BEBIDAS and LIMPEZA, which are listed in name order; neither D'ÁGUA
        // group contains an I.
        QCOMPARE(list->count(), 2); // BEBIDAS, LIMPEZA
        QTest::keyClick(box, Qt::Key_Down);
        // The arrow keys move the current row and copy its text into the box at once: Down goes to
        // LIMPEZA, Up goes back to BEBIDAS.
        QCOMPARE(box->text(), QStringLiteral("LIMPEZA"));
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->text(), QStringLiteral("BEBIDAS"));
        QTest::keyClick(box, Qt::Key_Return); // leaving copies the row shown as current
        QVERIFY(!list->isVisible());
        click("btSalvar");

        const QString name = QStringLiteral("ÁGUA MINERAL 500ML");
        // The save stores both the chosen group's name and its key, looked up in the group table.
        QCOMPARE(stored(QStringLiteral("NMGRUPO"), name).toString(), QStringLiteral("BEBIDAS"));
        QCOMPARE(stored(QStringLiteral("CODGRUPO"), name),
                 m_dm->connection().queryValue(QStringLiteral("select CODGRUPO from GRUPO where NMGRUPO = 'BEBIDAS'")));
    }

    void aTextNoGroupContainsKeepsTheProductsGroup()
    {
        const QString name = QStringLiteral("DETERGENTE 500ML");
        addProduct(name, QVariant());
        // The group is given to the product straight in the database, so the dataset is reopened
        // to show it.
        m_dm->connection().execute(QStringLiteral("update PRODUTO set CODGRUPO = (select CODGRUPO from GRUPO where "
                                                  "NMGRUPO = 'LIMPEZA'), NMGRUPO = 'LIMPEZA'"));
        m_screen->dataset().reopen();
        click("btAlterar");
        type("NMGRUPO", QStringLiteral("XYZ"));
        // A text that no group contains is not kept: the box goes back to the product's group, and
        // that group is what gets saved.
        QCOMPARE(shownText("NMGRUPO"), QStringLiteral("LIMPEZA"));
        click("btSalvar");
        QCOMPARE(stored(QStringLiteral("NMGRUPO"), name).toString(), QStringLiteral("LIMPEZA"));
    }

    void theSupplierSearchFillsTheProduct()
    {
        const QVariant supplier = m_dm->connection().queryValue(QStringLiteral("select CODFORN from FORNECEDOR"));
        startCompleteProduct(QStringLiteral("LEITE INTEGRAL 1L"));
        // The fake search returns this supplier's key, as if the user had picked it.
        m_searches.answer = supplier;
        m_screen->findChild<QToolButton*>(QStringLiteral("btLocFORNECEDOR"))->click();

        QCOMPARE(m_searches.requests.size(), 1);
        QCOMPARE(m_searches.requests[0].table, QStringLiteral("FORNECEDOR"));
        // The search goes to the supplier table with the registry's caller tag and title, and the
        // chosen supplier's trade name fills the product.
        QCOMPARE(m_searches.requests[0].callerTag, QStringLiteral("CadProduto"));
        QCOMPARE(m_searches.requests[0].title, QStringLiteral("LOCALIZAR FORNECEDOR"));
        QCOMPARE(shownText("NMFANTFORN"), QStringLiteral("DISTRIBUIDORA SOL"));
        click("btSalvar");
        // The supplier's key and trade name are both stored with the product.
        QCOMPARE(stored(QStringLiteral("CODFORN"), QStringLiteral("LEITE INTEGRAL 1L")), supplier);
        QCOMPARE(stored(QStringLiteral("NMFANTFORN"), QStringLiteral("LEITE INTEGRAL 1L")).toString(),
                 QStringLiteral("DISTRIBUIDORA SOL"));
    }

    void localizarStandsOnTheChosenProduct()
    {
        for (const char* name : {"ARROZ", "BISCOITO", "CAFÉ", "DOCE", "ERVILHA"})
            addProduct(QString::fromUtf8(name), QVariant());
        // The product that the fake search returns as chosen.
        m_searches.answer =
            m_dm->connection().queryValue(QStringLiteral("select CODPROD from PRODUTO where NMPROD = 'DOCE'"));
        // Starting on the first row shows that the search moves the cursor and not just the shown
        // text.
        m_screen->dataset().first();
        click("btLocalizar");

        QCOMPARE(m_searches.requests.size(), 1);
        QCOMPARE(m_searches.requests[0].table, QStringLiteral("PRODUTO"));
        QCOMPARE(m_searches.requests[0].callerTag, QStringLiteral("CadProduto"));
        QCOMPARE(m_searches.requests[0].title, QStringLiteral("LOCALIZAR PRODUTO"));
        QCOMPARE(shownText("NMPROD"), QStringLiteral("DOCE"));
        QVERIFY(m_screen->dataset().next());
        // After the search the cursor stays inside the full dataset, so Next reaches the following
        // product by name.
        QCOMPARE(shownText("NMPROD"), QStringLiteral("ERVILHA")); // browsing goes on in name order
        // Standing on a found product, Alterar is enabled.
        QVERIFY(m_screen->findChild<QPushButton*>(QStringLiteral("btAlterar"))->isEnabled());
    }

    void aFieldShowsItsHintWhileFocused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("hint");
        QTest::newRow("barcode") << "CODBARRAS"
                                 << "Código de barras do produto";
        QTest::newRow("minimum stock") << "QTDESTMIN"
                                       << "Emite um alerta ao atingir a quantidade mínima em estoque";
        QTest::newRow("table III price") << "VLVENDA3"
                                         << "Valor de venda da tabela 'Atacado'";
        // A field with no hint should clear the label.
        QTest::newRow("no hint") << "COR"
                                 << "";
    }

    void aFieldShowsItsHintWhileFocused()
    {
        QFETCH(QString, column);
        QFETCH(QString, hint);
        click("btInserir");
        edit(qPrintable(column))->setFocus();
        // The hint shows in the status label while its field has focus and clears when focus moves
        // to a field without a hint.
        QCOMPARE(m_screen->findChild<QLabel*>(QStringLiteral("stbDica"))->text(), hint);
        edit("TAMANHO")->setFocus();
        QCOMPARE(m_screen->findChild<QLabel*>(QStringLiteral("stbDica"))->text(), QString());
    }

    void helpAndQuickAddOpenTheirScreens()
    {
        // The help button opens the tips screen with the registry's title and the help page under
        // the install root.
        click("btAjuda");
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].screen, QStringLiteral("TFTips"));
        QCOMPARE(m_opened[0].title, QStringLiteral("CADASTRO DE PRODUTOS"));
        QCOMPARE(m_opened[0].document,
                 platform::InstallRoot(m_scratch->folder()).entry(QStringLiteral("Ajuda/cadprod.html")));
        // F1 from any field opens the same page.
        edit("NMPROD")->setFocus();
        QTest::keyClick(edit("NMPROD"), Qt::Key_F1);
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(m_opened[1].document, m_opened[0].document);
        // The requests so far are cleared so the unit screen's request is checked on its own.
        m_opened.clear();

        // A unit added from the product registry is offered at once.
        click("btInserir");
        // The unit is added while the unit screen is open, as that screen would do before control
        // returns to the registry.
        m_whileOpen = [this] {
            m_dm->connection().execute(
                QStringLiteral("insert into UNIDMED (CODIGO, SIGLA, DESCRICAO, DTCAD, HRCAD, USUARIO) "
                               "values (gen_id(UNIDMED, 1), 'CX', 'CAIXA', current_date, current_time, 'adm')"));
        };
        m_screen->findChild<QToolButton*>(QStringLiteral("btCadUnidade"))->click();
        QCOMPARE(m_opened.last().screen, QStringLiteral("TFCadUnidMed"));
        auto* units = m_screen->findChild<QComboBox*>(QStringLiteral("cbUNIDMED"));
        // The combo is reloaded after the unit screen closes: the new unit is found by its code
        // and shown as code and description joined by ";".
        QVERIFY(units->findData(QStringLiteral("CX")) >= 0);
        QCOMPARE(units->itemText(units->findData(QStringLiteral("CX"))), QStringLiteral("CX;CAIXA"));
    }
};

QTEST_MAIN(TstCadProduto)
#include "tst_tfcadproduto.moc"
