// The catalogue's search screens used as a user would use them, offscreen,
// over a real server database: the filter controls, the count in the status
// bar, "Selecionar" handing the key back to a registry, "Imprimir" printing
// the rows shown, and "Exportar" writing an .xlsx file read back here.
#include "catalogue/ui/catalogue_searches.h"
#include "catalogue/ui/tfcadgrupo.h"
#include "catalogue/ui/catalogue_table_searches.h"
#include "catalogue/ui/tflocproduto.h"
#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "forms/search_screen_registry.h"
#include "forms/testing/typing.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "reports/report_probe.h"
#include "support/product_rows.h"
#include "support/scratch_database.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <functional>

using forms::testing::typeText;
using platform::MessageIcon;

namespace {

using ScreenMaker = std::function<std::unique_ptr<forms::SearchScreen>(const forms::ScreenServices&, data::DataModule&,
                                                                       forms::SearchOutputs)>;
} // namespace
// Registers ScreenMaker with the meta-type system, so it can be a QTest data column in
// countTextOfEachScreen_data.
Q_DECLARE_METATYPE(ScreenMaker)
namespace {

// The catalogue's table search of that class name, over its table.
std::unique_ptr<forms::TableSearchScreen> tableSearch(const char* screenClass, const forms::ScreenServices& s,
                                                      data::DataModule& dm, forms::SearchOutputs outputs,
                                                      QWidget* parent = nullptr)
{
    // Linear search over the catalogue's table-search entries by class name. The first match is
    // built over the data module's dataset for that entry's table. When no entry matches, the
    // result is nullptr.
    for (const forms::TableSearch& search : catalogue::catalogueTableSearches())
        if (search.screenClass == QLatin1String(screenClass))
            return std::make_unique<forms::TableSearchScreen>(s, dm.dataset(search.table), search, std::move(outputs),
                                                              parent);
    return nullptr;
}

// Captures the class-name pointer itself; callers pass string literals, which live for the whole
// run. The screen is built without a parent.
ScreenMaker maker(const char* screenClass)
{
    return [screenClass](const forms::ScreenServices& s, data::DataModule& dm, forms::SearchOutputs outputs) {
        return tableSearch(screenClass, s, dm, std::move(outputs));
    };
}

// One cell of a sheet as the file holds it: its type attribute, its text or
// number, and the number format of its style.
struct Cell {
    // The cell's "t" attribute. It is empty for numbers and dates, and non-empty for text cells.
    QString type;
    // The text of the cell's "v" or "t" element. Only the sheet itself is read, so a text cell
    // shows its words only when the words are stored inline in the cell.
    QString value;
    // The number format code reached through the cell's style index, or an empty string when that
    // format id is unknown.
    QString format;
};

// Runs the external "unzip -p", which writes one archive entry to standard output, and waits up to
// 30 s. If the process fails or the entry is missing, the result is whatever was read, possibly
// empty, and the XML readers then find nothing.
QByteArray unzipped(const QString& xlsx, const QString& entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, entry});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

// The cells of the first sheet by reference ("A1"), with their formats.
QHash<QString, Cell> readSheet(const QString& xlsx)
{
    // Style index -> number format code.
    QHash<int, QString> formatCodes{{0, QStringLiteral("General")}, {14, QStringLiteral("m/d/yyyy")}};
    // Position i holds the numFmtId of the i-th xf inside cellXfs, which is what a cell's "s"
    // attribute indexes.
    QList<int> styleFormats;
    QXmlStreamReader styles(unzipped(xlsx, QStringLiteral("xl/styles.xml")));
    bool inCellXfs = false;
    while (!styles.atEnd()) {
        styles.readNext();
        // Custom numFmt elements add their codes to the two built-in ids preset above, or
        // overwrite them.
        if (styles.isStartElement() && styles.name() == QLatin1String("numFmt"))
            formatCodes.insert(styles.attributes().value(QLatin1String("numFmtId")).toInt(),
                               styles.attributes().value(QLatin1String("formatCode")).toString());
        // Becomes true at the start tag of cellXfs and false at its end tag, so xf elements under
        // cellStyleXfs are not counted.
        if (styles.name() == QLatin1String("cellXfs"))
            inCellXfs = styles.isStartElement();
        if (inCellXfs && styles.isStartElement() && styles.name() == QLatin1String("xf"))
            styleFormats << styles.attributes().value(QLatin1String("numFmtId")).toInt();
    }

    QHash<QString, Cell> cells;
    QXmlStreamReader sheet(unzipped(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!sheet.atEnd()) {
        sheet.readNext();
        // The reference is kept across iterations, so the "v" or "t" element that follows is
        // stored on the cell just opened.
        if (sheet.isStartElement() && sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value(QLatin1String("r")).toString();
            // A missing "s" gives 0. A style index beyond the list also maps to format id 0, which
            // is "General".
            const int style = sheet.attributes().value(QLatin1String("s")).toInt();
            cells[ref].type = sheet.attributes().value(QLatin1String("t")).toString();
            cells[ref].format = formatCodes.value(styleFormats.value(style));
        } else if (sheet.isStartElement() &&
                   (sheet.name() == QLatin1String("v") || sheet.name() == QLatin1String("t"))) {
            cells[ref].value = sheet.readElementText();
        }
    }
    return cells;
}

} // namespace

// Drives the catalogue's search screens through their widgets. All tests share the database filled
// in initTestCase, and tests that add rows delete them again.
class TstSearchScreens : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    platform::testing::RecordingMessageService m_messages;
    platform::testing::ScriptedRights m_rights;
    platform::Session m_session;
    // Temporary folder for the exported workbooks; removed with the object.
    QTemporaryDir m_dir;
    // Documents handed to the print output, in place of real printing.
    QList<reports::LaidOutDocument> m_printed;
    // The answer the export's path question gets. It is empty unless a test sets it, and init
    // clears it.
    QString m_exportPath;

    // Bundles the shared services. `searches` is null for screens that open no other search.
    forms::ScreenServices services(forms::SearchScreens* searches = nullptr)
    {
        return {m_messages, m_rights, m_session, searches};
    }

    // The first callback answers every export path question with m_exportPath, whatever the parent
    // widget and suggested name. The second callback records the laid-out document.
    forms::SearchOutputs outputs()
    {
        return {[this](QWidget*, const QString&) { return m_exportPath; },
                [this](const reports::LaidOutDocument& d, QWidget*) { m_printed << d; }};
    }

    // Opens the product search with a caller tag and the select and print modes. It waits for the
    // window to become active so focus checks see real focus; if that does not happen, it only
    // warns.
    std::unique_ptr<catalogue::TFLocProduto> productSearch(const QString& tag = QStringLiteral("CadProduto"),
                                                           bool select = true, bool print = false)
    {
        auto screen =
            std::make_unique<catalogue::TFLocProduto>(services(), m_dm->dataset(QStringLiteral("PRODUTO")), outputs());
        screen->setCaller(tag, {}, select, print);
        screen->show();
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("the search screen did not become active");
        return screen;
    }

    template <typename T>
    static T* child(QWidget* screen, const char* name)
    {
        return screen->findChild<T*>(QLatin1String(name));
    }
    static void click(QWidget* screen, const char* name)
    {
        QTest::mouseClick(child<QPushButton>(screen, name), Qt::LeftButton);
    }
    // Object name of the widget with keyboard focus, or an empty string when none has it.
    static QString focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Text of the status-bar count label.
    static QString status(QWidget* screen) { return child<QLabel>(screen, "lblRegistros")->text(); }

    // Chooses a column and an option, types the value and clicks "Localizar".
    static void searchFor(QWidget* screen, int column, int option, const QString& value)
    {
        child<QComboBox>(screen, "cbLocalizarPor")->setCurrentIndex(column);
        child<QComboBox>(screen, "cbOpcaoFiltro")->setCurrentIndex(option);
        QLineEdit* edit = child<QLineEdit>(screen, "edValor");
        // Clearing first makes the typed text replace any value left by an earlier search.
        edit->clear();
        typeText(edit, value);
        click(screen, "btLocalizar");
    }

    // Reads the dataset rather than the grid: one string per fetched record, in dataset order.
    static QStringList column(forms::SearchScreen& screen, const QString& name)
    {
        QStringList values;
        data::Dataset& d = screen.dataset();
        for (int r = 0; r < d.recordCount(); ++r)
            values << d.valueAt(r, name).toString();
        return values;
    }

    // Runs `act` on the modal search screen once the code under test opened it.
    static void whenSearchOpens(std::function<void(forms::SearchScreen&)> act)
    {
        // A zero-delay timer fires once the event loop runs, which is inside the modal exec the
        // code under test starts. Until a search screen is the active modal widget, the function
        // queues itself again on each pass. `act` must close the dialog, or that exec never
        // returns. A failing QCOMPARE inside `act` returns from `act` only.
        QTimer::singleShot(0, [act] {
            auto* screen = qobject_cast<forms::SearchScreen*>(QApplication::activeModalWidget());
            if (!screen) {
                whenSearchOpens(act);
                return;
            }
            act(*screen);
        });
    }

private Q_SLOTS:
    // Fixture: five products with sale prices 12,50; 9,90; 1.250,00; 3,00 and 4,75. Products 1, 4
    // and 5 were registered on 10/03, product 2 on 15/03 at 23:59:30, and product 3 one day later,
    // on 16/03. Three groups and three manufacturers take their keys from the generators. Two
    // suppliers have distinct fax numbers and contacts.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
        data::Connection& c = m_dm->connection();
        const QDateTime d1(QDate(2024, 3, 10), QTime(8, 0));
        const QDateTime d2(QDate(2024, 3, 15), QTime(23, 59, 30));
        insertProduct(c,
                      {1, QStringLiteral("ARROZ TIPO 1"), QStringLiteral("7891000100103"), "12,50", "10", d1, "8,00"});
        insertProduct(
            c, {2, QStringLiteral("ARROZ INTEGRAL"), QStringLiteral("7891000200209"), "9,90", "2,5", d2, "6,00"});
        insertProduct(c, {3, QStringLiteral("FEIJÃO 50% OFF"), {}, "1.250,00", "0", d2.addDays(1)});
        insertProduct(c, {4, QStringLiteral("FEIJÃO 50 GR"), {}, "3,00", "0", d1});
        insertProduct(c, {5, QStringLiteral("LEITE D'OURO"), {}, "4,75", "1", d1});
        for (const char* name : {"BEBIDAS", "LIMPEZA", "MERCEARIA"}) {
            c.execute(
                QStringLiteral(
                    "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (gen_id(GRUPO, 1), ?, ?, 'adm')"),
                {QString::fromLatin1(name), d1});
            c.execute(
                QStringLiteral(
                    "insert into FABRICANTE (CODFABR, NMFABR, DTCAD, USUARIO) values (gen_id(FABRICANTE, 1), ?, ?, 'adm')"),
                {QString::fromLatin1(name), d1});
        }
        c.execute(QStringLiteral(
            "insert into FORNECEDOR (CODFORN, NMFANT, FAX, CONTATO, USUARIO) values (1, 'ATACADO SUL', '5133334444', 'RITA', 'adm')"));
        c.execute(QStringLiteral(
            "insert into FORNECEDOR (CODFORN, NMFANT, FAX, CONTATO, USUARIO) values (2, 'DISTRIBUIDORA NORTE', '1140041000', 'PAULO', 'adm')"));
    }

    // Clears everything recorded, so each test counts messages and prints from zero.
    void init()
    {
        m_messages.clear();
        m_printed.clear();
        m_exportPath.clear();
    }

    // The data module goes before the scratch database, so the connection is closed before its
    // file is removed.
    void cleanupTestCase()
    {
        m_dm.reset();
        m_scratch.reset();
    }

    // What the user types reaches the grid: each option on a text column, an
    // apostrophe and a '%' taken literally, a money column compared by value.
    void searchesTheChosenColumn_data()
    {
        // Column and option are combo indexes: column 2 is the name, 13 the stock and 21 the sale
        // price. On the product screen, option 0 matches anywhere, 1 matches a prefix and 2
        // matches the whole value.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("count");

        QTest::newRow("contains") << 2 << 0 << "ARROZ" << QStringList{"ARROZ TIPO 1", "ARROZ INTEGRAL"}
                                  << "2 registro(s) localizado(s).";
        QTest::newRow("starts with") << 2 << 1 << "ARROZ I" << QStringList{"ARROZ INTEGRAL"}
                                     << "1 registro(s) localizado(s).";
        // No name is exactly "ARROZ", so the equals option finds nothing and the count says 0.
        QTest::newRow("equals") << 2 << 2 << "ARROZ" << QStringList{} << "0 registro(s) localizado(s).";
        QTest::newRow("apostrophe") << 2 << 2 << "LEITE D'OURO" << QStringList{"LEITE D'OURO"}
                                    << "1 registro(s) localizado(s).";
        // "50%" matches only "FEIJÃO 50% OFF" and not "FEIJÃO 50 GR", so '%' is not a wildcard.
        QTest::newRow("percent sign") << 2 << 0 << "50%" << QStringList{"FEIJÃO 50% OFF"}
                                      << "1 registro(s) localizado(s).";
        // "1.250,00" is typed in pt-BR and compared as the number 1250.
        QTest::newRow("sale price") << 21 << 2 << "1.250,00" << QStringList{"FEIJÃO 50% OFF"}
                                    << "1 registro(s) localizado(s).";
        QTest::newRow("stock") << 13 << 2 << "2,5" << QStringList{"ARROZ INTEGRAL"} << "1 registro(s) localizado(s).";
    }

    void searchesTheChosenColumn()
    {
        QFETCH(int, column);
        QFETCH(int, option);
        QFETCH(QString, value);
        QFETCH(QStringList, names);
        QFETCH(QString, count);

        auto screen = productSearch();
        searchFor(screen.get(), column, option, value);
        // On failure, prints the first message text shown, so an unexpected refusal is visible in
        // the log.
        QVERIFY2(m_messages.shown().isEmpty(), qPrintable(m_messages.shown().value(0).text));
        QCOMPARE(this->column(*screen, QStringLiteral("NMPROD")), names);
        QCOMPARE(status(screen.get()), count);
    }

    // The date column swaps the value for two dates, and the last day counts whole.
    void searchesADateRange()
    {
        auto screen = productSearch();
        auto* columns = child<QComboBox>(screen.get(), "cbLocalizarPor");
        // Position 23 is the registration date. Choosing it swaps the value edit for date edits
        // and disables the option combo.
        QCOMPARE(columns->itemText(23), QStringLiteral("23-Data do Cadastro"));
        columns->setCurrentIndex(23);
        QVERIFY(!child<QLineEdit>(screen.get(), "edValor")->isVisible());
        QVERIFY(child<QLineEdit>(screen.get(), "edDataInicial")->isVisible());
        QVERIFY(!child<QComboBox>(screen.get(), "cbOpcaoFiltro")->isEnabled());

        // The dates are typed as digits only; 11/03/2024 without an end date is refused, and focus
        // moves to the missing end date.
        typeText(child<QLineEdit>(screen.get(), "edDataInicial"), QStringLiteral("11032024"));
        click(screen.get(), "btLocalizar");
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown()[0].text, QStringLiteral("Data Final não informada!"));
        QCOMPARE(focused(), QStringLiteral("edDataFinal"));

        typeText(child<QLineEdit>(screen.get(), "edDataFinal"), QStringLiteral("15032024"));
        click(screen.get(), "btLocalizar");
        // 11–15 March keeps only ARROZ INTEGRAL, registered at 23:59:30 on the 15th. The products
        // of the 10th and the one of the 16th fall outside.
        QCOMPARE(column(*screen, QStringLiteral("NMPROD")), QStringList{QStringLiteral("ARROZ INTEGRAL")});

        // Going back to the name column restores the value edit and the option combo.
        columns->setCurrentIndex(2);
        QVERIFY(child<QLineEdit>(screen.get(), "edValor")->isVisible());
        QVERIFY(child<QComboBox>(screen.get(), "cbOpcaoFiltro")->isEnabled());
    }

    // The name column is chosen on opening, the value has the focus, and
    // Enter there searches.
    void typesANameAndPressesEnter()
    {
        // Opening the screen selects "2-Nome do Produto" and puts focus on the value edit, so
        // typing and Enter is enough to search.
        auto screen = productSearch();
        QCOMPARE(child<QComboBox>(screen.get(), "cbLocalizarPor")->currentText(), QStringLiteral("2-Nome do Produto"));
        QCOMPARE(focused(), QStringLiteral("edValor"));
        QTest::keyClicks(child<QLineEdit>(screen.get(), "edValor"), QStringLiteral("INTEGRAL"));
        QTest::keyClick(child<QLineEdit>(screen.get(), "edValor"), Qt::Key_Return);
        QVERIFY2(m_messages.shown().isEmpty(), qPrintable(m_messages.shown().value(0).text));
        QCOMPARE(column(*screen, QStringLiteral("NMPROD")), QStringList{QStringLiteral("ARROZ INTEGRAL")});
        QCOMPARE(status(screen.get()), QStringLiteral("1 registro(s) localizado(s)."));
    }

    void refusesAndFocuses()
    {
        auto screen = productSearch();
        // Index -1 leaves no column chosen. The first click is refused for the missing column.
        // After column 2 is chosen, the second click is refused for the empty value, and focus
        // returns to the value edit.
        child<QComboBox>(screen.get(), "cbLocalizarPor")->setCurrentIndex(-1);
        click(screen.get(), "btLocalizar");
        child<QComboBox>(screen.get(), "cbLocalizarPor")->setCurrentIndex(2);
        click(screen.get(), "btLocalizar");
        QCOMPARE(m_messages.shown().size(), 2);
        QCOMPARE(m_messages.shown()[0].icon, MessageIcon::Warning);
        QCOMPARE(m_messages.shown()[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(m_messages.shown()[0].text, QStringLiteral("Selecione um campo de pesquisa!"));
        QCOMPARE(m_messages.shown()[1].text, QStringLiteral("Informe um valor de pesquisa!"));
        QCOMPARE(focused(), QStringLiteral("edValor"));
    }

    void downArrowGoesToTheGrid_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("value") << "edValor";
        QTest::newRow("Localizar") << "btLocalizar";
        QTest::newRow("Todos") << "btTodos";
    }

    // Down arrow from the value edit and from both buttons moves focus into the grid.
    void downArrowGoesToTheGrid()
    {
        QFETCH(QString, from);
        auto screen = productSearch();
        QWidget* control = screen->findChild<QWidget*>(from);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("dbgDados"));
    }

    void ordersByTheChosenColumn()
    {
        auto screen = productSearch();
        // Position 21 sorts by sale price as numbers: 3,00 (4), 4,75 (5), 9,90 (2), 12,50 (1),
        // 1.250,00 (3). A text sort would put "1.250,00" before "12,50".
        child<QComboBox>(screen.get(), "cbOrdenarPor")->setCurrentIndex(21); // sale price
        click(screen.get(), "btTodos");
        QCOMPARE(column(*screen, QStringLiteral("CODPROD")), (QStringList{"4", "5", "2", "1", "3"}));
        QCOMPARE(status(screen.get()), QStringLiteral("5 registro(s) localizado(s)."));
    }

    void countTextOfEachScreen_data()
    {
        QTest::addColumn<ScreenMaker>("make");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("title");

        // Expected texts are the ones each screen shows. The group screen's count reads
        // "registros(s)", unlike the other two.
        QTest::newRow("groups") << maker("TFLocGrupo") << "3 registros(s) localizado(s)."
                                << "LOCALIZAR GRUPO DE PRODUTOS";
        QTest::newRow("manufacturers") << maker("TFLocFabricante") << "3 registro(s) localizado(s)."
                                       << "LOCALIZAR FABRICANTE/MARCA";
        QTest::newRow("suppliers") << maker("TFLocFornecedor") << "2 registro(s) localizado(s)."
                                   << "LOCALIZAR FORNECEDOR";
    }

    void countTextOfEachScreen()
    {
        QFETCH(ScreenMaker, make);
        QFETCH(QString, count);
        QFETCH(QString, title);

        // Each table search opens with "0-Que inicie com" chosen, so on these screens option 0 is
        // a prefix match, and focus is on the column combo.
        auto screen = make(services(), *m_dm, outputs());
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        QCOMPARE(screen->windowTitle(), title);
        QCOMPARE(child<QComboBox>(screen.get(), "cbOpcaoFiltro")->currentText(), QStringLiteral("0-Que inicie com"));
        QCOMPARE(focused(), QStringLiteral("cbLocalizarPor"));
        click(screen.get(), "btTodos");
        QCOMPARE(status(screen.get()), count);
    }

    // Beyond one block of rows the count comes once the first rows show.
    void countsAfterTheFirstRowsShow()
    {
        data::Connection& c = m_dm->connection();
        // Adds 150 groups, ZZ000 to ZZ149: arg pads the number to three digits with zeros.
        for (int i = 0; i < 150; ++i)
            c.execute(
                QStringLiteral(
                    "insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) values (gen_id(GRUPO, 1), ?, ?, 'adm')"),
                {QStringLiteral("ZZ%1").arg(i, 3, 10, QLatin1Char('0')), QDateTime::currentDateTime()});
        {
            // The inner block destroys the screen before the delete below. That delete returns the
            // group table to its three fixture rows for later tests.
            const auto screen = tableSearch("TFLocGrupo", services(), *m_dm, outputs());
            screen->show();
            QVERIFY(QTest::qWaitForWindowActive(screen.get()));
            searchFor(screen.get(), 1, 0, QStringLiteral("ZZ"));
            // Fewer than 150 fetched proves only a first block was read. QTRY_COMPARE then polls
            // the label until the full count arrives.
            QVERIFY(screen->dataset().fetchedCount() < 150);
            QTRY_COMPARE(status(screen.get()), QStringLiteral("150 registros(s) localizado(s)."));
        }
        c.execute(QStringLiteral("delete from GRUPO where NMGRUPO starting with 'ZZ'"));
    }

    // The supplier list's labels run one lower than their position from "Fax"
    // on; the column follows the position.
    void supplierColumnsFollowThePosition()
    {
        const auto screen = tableSearch("TFLocFornecedor", services(), *m_dm, outputs());
        screen->show();
        // Position 13 shows the label "12 - Fax". The search at 13 with a prefix match on "1140"
        // finds the supplier whose fax is 1140041000, so the position chooses the column.
        QCOMPARE(child<QComboBox>(screen.get(), "cbLocalizarPor")->itemText(13), QStringLiteral("12 - Fax"));
        searchFor(screen.get(), 13, 0, QStringLiteral("1140"));
        QCOMPARE(column(*screen, QStringLiteral("NMFANT")), QStringList{QStringLiteral("DISTRIBUIDORA NORTE")});
        // Position 16 is the contact column, whose label reads "15 - Contato".
        searchFor(screen.get(), 16, 2, QStringLiteral("RITA"));
        QCOMPARE(column(*screen, QStringLiteral("NMFANT")), QStringList{QStringLiteral("ATACADO SUL")});
    }

    // "Localizar" of a registry opens the search by table; the row chosen
    // there is the registry's current row once the search closes.
    void selecionarHandsTheKeyToTheRegistry()
    {
        // addCatalogueSearches fills the catalog and the registry of searches, and the group
        // registry reaches its search through the services. The registry starts on its first row,
        // BEBIDAS. The callback is queued before the click because "Localizar" blocks in the modal
        // search.
        forms::ScreenCatalog catalog(m_messages);
        forms::SearchScreenRegistry searches;
        catalogue::addCatalogueSearches(catalog, searches, *m_dm, *m_dm, services(&searches));
        catalogue::TFCadGrupo registry(services(&searches), m_dm->dataset(QStringLiteral("GRUPO")));
        registry.show();
        QCOMPARE(registry.dataset().value(QStringLiteral("NMGRUPO")).toString(), QStringLiteral("BEBIDAS"));

        QString title;
        bool printShown = true;
        whenSearchOpens([&](forms::SearchScreen& search) {
            title = search.windowTitle();
            printShown = child<QPushButton>(&search, "btImprimir")->isVisible();
            QCOMPARE(search.callerTag(), QStringLiteral("CadGrupo"));
            // "MERC" as a prefix finds MERCEARIA. "Selecionar" closes the search, and the registry
            // moves to that row.
            searchFor(&search, 1, 0, QStringLiteral("MERC"));
            click(&search, "btSelecionar");
        });
        click(&registry, "btLocalizar");
        QCOMPARE(title, QStringLiteral("LOCALIZAR GRUPO DE PRODUTOS"));
        QVERIFY(!printShown);
        QVERIFY(m_messages.shown().isEmpty());
        QCOMPARE(registry.dataset().value(QStringLiteral("NMGRUPO")).toString(), QStringLiteral("MERCEARIA"));
    }

    void selecionarNeedsARow()
    {
        forms::SearchScreenRegistry searches;
        // Only GRUPO is registered, with a factory that parents the search to the given widget.
        searches.add(QStringLiteral("GRUPO"), [this](QWidget* parent) {
            return tableSearch("TFLocGrupo", services(), *m_dm, outputs(), parent);
        });
        bool stillOpen = false;
        // "NADA" finds no group, so "Selecionar" shows an error and leaves the search open; reject
        // then closes it.
        whenSearchOpens([&](forms::SearchScreen& search) {
            searchFor(&search, 1, 0, QStringLiteral("NADA"));
            click(&search, "btSelecionar");
            stillOpen = search.isVisible();
            search.reject();
        });
        // The request names the table and the caller tag. A search closed without a selection
        // yields an empty optional.
        const std::optional<QVariant> key =
            searches.open({QStringLiteral("GRUPO"), QStringLiteral("CadProduto"), {}}, nullptr);
        QVERIFY(!key);
        QVERIFY(stillOpen);
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown()[0].icon, MessageIcon::Error);
        QCOMPARE(m_messages.shown()[0].caption, QStringLiteral("Erro"));
        QCOMPARE(m_messages.shown()[0].text, QStringLiteral("Nenhum registro selecionado!"));
    }

    // Opened from the reports menu: "Imprimir" shown, "Selecionar" hidden.
    void reportMenuEntriesOpenInReportMode()
    {
        forms::ScreenCatalog catalog(m_messages);
        forms::SearchScreenRegistry searches;
        catalogue::addCatalogueSearches(catalog, searches, *m_dm, *m_dm, services(&searches));
        bool printShown = false;
        bool selectShown = true;
        QString title;
        whenSearchOpens([&](forms::SearchScreen& search) {
            printShown = child<QPushButton>(&search, "btImprimir")->isVisible();
            selectShown = child<QPushButton>(&search, "btSelecionar")->isVisible();
            title = search.windowTitle();
            search.reject();
        });
        // The report tag opens the search in print mode, and the request's title replaces the
        // screen's own.
        forms::ScreenRequest request(QStringLiteral("TFLocFabricante"), nullptr);
        request.callerTag = QStringLiteral("RelatFabricante");
        request.title = QStringLiteral("RELATÓRIO DE FABRICANTE/MARCA");
        catalog.open(request);
        QVERIFY(printShown);
        QVERIFY(!selectShown);
        QCOMPARE(title, QStringLiteral("RELATÓRIO DE FABRICANTE/MARCA"));
    }

    // The searches that are rows of the catalogue's table open from the
    // reports menu as their own screens: name, title, columns to search by
    // and the grid.
    void tableSearchesOpenWithTheirCaptionsAndColumns_data()
    {
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("objectName");
        // First and last items of the search-by combo: the supplier list ends at "15 - Contato",
        // which sits at position 16.
        QTest::addColumn<QStringList>("searchBy"); // first and last
        QTest::addColumn<QStringList>("grid");     // first and last headers
        QTest::addColumn<int>("gridColumns");

        QTest::newRow("groups") << "TFLocGrupo"
                                << "RelatGrupo"
                                << "FLocGrupo" << QStringList{"0 - Código do Grupo", "1 - Nome do Grupo"}
                                << QStringList{"Código", "Usuário"} << 4;
        QTest::newRow("manufacturers") << "TFLocFabricante"
                                       << "RelatFabricante"
                                       << "FLocFabricante"
                                       << QStringList{"0 - Código do Fabricante", "1 - Nome do Fabricante"}
                                       << QStringList{"Código", "Usuário"} << 4;
        QTest::newRow("suppliers") << "TFLocFornecedor"
                                   << "RelatFornecedor"
                                   << "FLocFornecedor" << QStringList{"0 - Código", "15 - Contato"}
                                   << QStringList{"Código", "Usuário"} << 19;
    }
    void tableSearchesOpenWithTheirCaptionsAndColumns()
    {
        QFETCH(QString, screenClass);
        QFETCH(QString, tag);
        QFETCH(QString, objectName);
        QFETCH(QStringList, searchBy);
        QFETCH(QStringList, grid);
        QFETCH(int, gridColumns);

        forms::ScreenCatalog catalog(m_messages);
        forms::SearchScreenRegistry searches;
        catalogue::addCatalogueSearches(catalog, searches, *m_dm, *m_dm, services(&searches));
        QString name;
        QString title;
        bool printShown = false;
        QStringList shownSearchBy;
        QStringList shownGrid;
        int shownColumns = 0;
        // Collects everything while the modal search is open, then rejects it so catalog.open
        // returns.
        whenSearchOpens([&](forms::SearchScreen& search) {
            name = search.objectName();
            title = search.windowTitle();
            printShown = child<QPushButton>(&search, "btImprimir")->isVisible();
            const auto* by = child<QComboBox>(&search, "cbLocalizarPor");
            shownSearchBy = QStringList{by->itemText(0), by->itemText(by->count() - 1)};
            const QAbstractItemModel* model = search.grid()->model();
            shownColumns = model->columnCount();
            shownGrid = QStringList{model->headerData(0, Qt::Horizontal).toString(),
                                    model->headerData(shownColumns - 1, Qt::Horizontal).toString()};
            search.reject();
        });
        forms::ScreenRequest request(screenClass, nullptr);
        request.callerTag = tag;
        request.title = QStringLiteral("RELATÓRIO");
        catalog.open(request);
        QCOMPARE(name, objectName);
        QCOMPARE(title, QStringLiteral("RELATÓRIO"));
        QVERIFY(printShown);
        QCOMPARE(shownSearchBy, searchBy);
        QCOMPARE(shownGrid, grid);
        QCOMPARE(shownColumns, gridColumns);
    }

    // "Imprimir" prints the chosen report over exactly the rows found.
    void printsTheChosenReportOverTheRowsShown_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("countCaption");

        QTest::newRow("Completo") << 0 << "CADASTRO DE PRODUTOS"
                                  << "ITENS CADASTRADOS:";
        QTest::newRow("Simplificado") << 1 << "RELATÓRIO SIMPLIFICADO DE PRODUTOS"
                                      << "ITENS CADASTRADOS:";
    }

    void printsTheChosenReportOverTheRowsShown()
    {
        QFETCH(int, choice);
        QFETCH(QString, title);
        QFETCH(QString, countCaption);

        // The report tag, with select off and print on, shows the report choice combo. Choice 0 is
        // the complete report and 1 the simplified one.
        auto screen = productSearch(QStringLiteral("RelatProduto"), false, true);
        QVERIFY(child<QComboBox>(screen.get(), "cbRelatorio")->isVisible());
        searchFor(screen.get(), 2, 0, QStringLiteral("ARROZ"));
        child<QComboBox>(screen.get(), "cbRelatorio")->setCurrentIndex(choice);
        click(screen.get(), "btImprimir");
        QCOMPARE(m_printed.size(), 1);
        // Only the first page is probed. The two ARROZ rows fill the report, LEITE D'OURO is
        // absent, and the count after the caption is 2.
        const reports::LaidOutPage& page = m_printed[0].pages.value(0);
        QVERIFY(reports::probe::findText(page, title));
        QVERIFY(reports::probe::findText(page, QStringLiteral("ARROZ INTEGRAL")));
        QVERIFY(!reports::probe::findText(page, QStringLiteral("LEITE D'OURO")));
        QCOMPARE(reports::probe::valueAfter(page, countCaption), QStringLiteral("2"));
    }

    void printNeedsARowAndTheReportTag()
    {
        auto screen = productSearch(QStringLiteral("RelatProduto"), false, true);
        // With no rows, "Imprimir" shows one message and prints nothing.
        searchFor(screen.get(), 2, 2, QStringLiteral("NADA"));
        click(screen.get(), "btImprimir");
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown()[0].text, QStringLiteral("Nenhum registro selecionado!"));

        // A registration tag with print enabled and all rows shown still prints nothing: printing
        // needs the report tag. The message count is not checked here.
        auto other = productSearch(QStringLiteral("CadProduto"), true, true);
        click(other.get(), "btTodos");
        click(other.get(), "btImprimir");
        QVERIFY(m_printed.isEmpty());
    }

    // The sheet holds a bold header row and typed cells: numbers for codes,
    // money and quantities with their formats, dates as dates, text as text.
    void exportsTypedCells()
    {
        // The workbook is read back through the unzip program, so the test is skipped when it is
        // not installed.
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is needed to read the workbook back");
        auto screen = productSearch();
        searchFor(screen.get(), 2, 0, QStringLiteral("ARROZ"));
        // The path has no extension, and the export appends ".xlsx", as the next check shows.
        m_exportPath = m_dir.filePath(QStringLiteral("arroz"));
        click(screen.get(), "btExportar");
        QVERIFY2(m_messages.shown().isEmpty(), qPrintable(m_messages.shown().value(0).text));
        QVERIFY(QFile::exists(m_exportPath + QStringLiteral(".xlsx")));
        QCOMPARE(child<QLabel>(screen.get(), "lblExportacao")->text(), QStringLiteral("2 registro(s) exportado(s)."));

        // The workbook names its single sheet "Planilha1".
        QVERIFY(unzipped(m_exportPath + QStringLiteral(".xlsx"), QStringLiteral("xl/workbook.xml"))
                    .contains("<sheet name=\"Planilha1\""));
        const QHash<QString, Cell> cells = readSheet(m_exportPath + QStringLiteral(".xlsx"));
        // Columns: A CODPROD, B CODBARRAS, C NMPROD, F VLVENDA, K QTDESTATU, AN DTCAD.
        QCOMPARE(cells.value(QStringLiteral("A1")).value, QStringLiteral("Código"));
        QCOMPARE(cells.value(QStringLiteral("F1")).value, QStringLiteral("Valor de Venda (Tabela à Vista)"));
        // An empty type marks a numeric cell: the code 1 is written as a number.
        QCOMPARE(cells.value(QStringLiteral("A2")).type, QString());
        QCOMPARE(cells.value(QStringLiteral("A2")).value, QStringLiteral("1"));
        QCOMPARE(cells.value(QStringLiteral("B2")).value, QStringLiteral("7891000100103"));
        QVERIFY(!cells.value(QStringLiteral("B2")).type.isEmpty()); // a barcode stays text
        QCOMPARE(cells.value(QStringLiteral("C3")).value, QStringLiteral("ARROZ INTEGRAL"));
        QCOMPARE(cells.value(QStringLiteral("F2")).type, QString());
        QCOMPARE(cells.value(QStringLiteral("F2")).value.toDouble(), 12.5);
        QCOMPARE(cells.value(QStringLiteral("F2")).format, QStringLiteral("#,##0.00"));
        QCOMPARE(cells.value(QStringLiteral("K3")).value.toDouble(), 2.5);
        QCOMPARE(cells.value(QStringLiteral("K3")).format, QStringLiteral("#,##0.000"));
        // 15/03/2024 23:59:30 as a spreadsheet serial date.
        QCOMPARE(cells.value(QStringLiteral("AN3")).format, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
        // The integer part is the day serial; the fraction is the time of day, 86370 s of 86400 ≈
        // 0.99965.
        QVERIFY(qAbs(cells.value(QStringLiteral("AN3")).value.toDouble() -
                     (45366 + (23 * 3600 + 59 * 60 + 30) / 86400.0)) < 1e-6);
        // Row 1 is the header and rows 2–3 the two ARROZ products, so no row 4 exists.
        QVERIFY(!cells.contains(QStringLiteral("A4")));
    }

    void exportNeedsRowsAndAPath()
    {
        auto screen = productSearch();
        // No rows found: the export is refused before any file is written, even though the path
        // already ends in ".xlsx".
        searchFor(screen.get(), 2, 2, QStringLiteral("NADA"));
        m_exportPath = m_dir.filePath(QStringLiteral("vazio.xlsx"));
        click(screen.get(), "btExportar");
        QCOMPARE(m_messages.shown().size(), 1);
        QCOMPARE(m_messages.shown()[0].text, QStringLiteral("Nenhum registro selecionado!"));
        QVERIFY(!QFile::exists(m_exportPath));

        click(screen.get(), "btTodos");
        // The folder "sem-pasta" does not exist, so writing fails with an error message.
        m_exportPath = m_dir.filePath(QStringLiteral("sem-pasta/produtos.xlsx"));
        click(screen.get(), "btExportar");
        QCOMPARE(m_messages.shown().size(), 2);
        QCOMPARE(m_messages.shown()[1].caption, QStringLiteral("Erro"));
        QVERIFY(m_messages.shown()[1].text.startsWith(QStringLiteral("Não foi possível gravar o arquivo")));

        // What cannot be replaced stays as it was, and nothing is left beside it.
        const QString taken = m_dir.filePath(QStringLiteral("ocupado.xlsx"));
        // A folder named like the target, holding a file, cannot be replaced. The export fails,
        // the folder's content survives, and no "*.part" file remains in the temporary folder.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("ocupado.xlsx")));
        QFile inside(taken + QStringLiteral("/anterior.txt"));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        m_exportPath = taken;
        click(screen.get(), "btExportar");
        QCOMPARE(m_messages.shown().size(), 3);
        QVERIFY(m_messages.shown()[2].text.startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
        QVERIFY(QFile::exists(taken + QStringLiteral("/anterior.txt")));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList{});
    }

    void fixedColumnsStayInPlace()
    {
        auto screen = productSearch();
        click(screen.get(), "btTodos");
        // Two fixed columns show a frozen view with columns 0 and 1 only. Its width is the grid's
        // two column widths plus one pixel. Setting 0 hides the view.
        child<QSpinBox>(screen.get(), "ceColunasFixas")->setValue(2);
        auto* frozen = child<QTableView>(screen.get(), "dbgColunasFixas");
        QVERIFY(frozen->isVisible());
        QVERIFY(!frozen->isColumnHidden(1));
        QVERIFY(frozen->isColumnHidden(2));
        QCOMPARE(frozen->width(), screen->grid()->columnWidth(0) + screen->grid()->columnWidth(1) + 1);
        child<QSpinBox>(screen.get(), "ceColunasFixas")->setValue(0);
        QVERIFY(!frozen->isVisible());
    }
};

// Creates the application QTest needs for widgets and runs every private slot in order.
QTEST_MAIN(TstSearchScreens)
#include "tst_search_screens.moc"
