// A search screen declared as one row of a table (a table's columns, names,
// captions and report) over the search-screen base: what it shows, what
// "Imprimir" prints, and how the menus and the registries reach it.
#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "forms/search_screen_registry.h"
#include "forms/table_search_screen.h"
#include "forms/testing/screen_probe.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "reports/laid_out_document.h"
#include "reports/layouts/group_report.h"
#include "support/scratch_database.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTimer>

using forms::testing::child;
using forms::testing::click;

namespace {

// Builds the GRUPO search declaration: the search-by columns, one match option, the grid headings,
// the report tag and the report layout; the tests below show that "TFLocGrupo" is the catalog key,
// "FLocGrupo" the object name, "GRUPO" the table and "LOCALIZAR GRUPO" the title.
forms::TableSearch groupSearch()
{
    forms::SearchScreenLayout l;
    l.columns = {{QStringLiteral("CODGRUPO"), QStringLiteral("0 - Código")},
                 {QStringLiteral("NMGRUPO"), QStringLiteral("1 - Nome")}};
    l.options = {{data::MatchOption::StartsWith, QStringLiteral("0-Que inicie com")}};
    l.grid = {{QStringLiteral("CODGRUPO"), QStringLiteral("Código")},
              {QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo")}};
    l.reportTag = QStringLiteral("RelatGrupo");
    return {QStringLiteral("TFLocGrupo"),
            QStringLiteral("FLocGrupo"),
            QStringLiteral("GRUPO"),
            QStringLiteral("LOCALIZAR GRUPO"),
            l,
            &reports::layouts::groupReport};
}

// Runs `act` on the search screen once it is open modally.
void whenSearchOpens(std::function<void(forms::SearchScreen&)> act)
{
    // The zero-delay timer runs from inside the modal loop that opening starts; if no modal
    // SearchScreen is active yet, the function reschedules itself and keeps polling until one
    // appears.
    QTimer::singleShot(0, [act] {
        auto* screen = qobject_cast<forms::SearchScreen*>(QApplication::activeModalWidget());
        if (!screen)
            return whenSearchOpens(act);
        act(*screen);
    });
}

} // namespace

class TstTableSearchScreen : public QObject {
    Q_OBJECT

private:
    // These are held by pointer so initTestCase can create them and cleanupTestCase can destroy
    // them in a set order.
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    platform::testing::RecordingMessageService m_messages;
    platform::testing::ScriptedRights m_rights;
    platform::Session m_session;

    // Bundles the shared message service, rights and session; the search registry is optional and
    // is passed only when the screen must open other searches.
    forms::ScreenServices services(forms::SearchScreens* searches = nullptr)
    {
        return {m_messages, m_rights, m_session, searches};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Builds a scratch database with the server schema and connects a server-role data module
        // to it.
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
        // Inserts BEBIDAS before FRIOS with generated codes; the registry test selects grid row 1
        // and expects FRIOS, so it relies on the grid listing the rows in this order.
        for (const char* name : {"BEBIDAS", "FRIOS"})
            m_dm->connection().execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) "
                                                      "values (gen_id(GRUPO, 1), ?, current_timestamp, 'adm')"),
                                       {QString::fromLatin1(name)});
    }

    void cleanupTestCase()
    {
        // The data module is released before the scratch database, so its connection is gone
        // before the database is removed.
        m_dm.reset();
        m_scratch.reset();
    }

    // Its names and columns, and its report printed once over the rows shown.
    void showsItsColumnsAndPrintsItsReport()
    {
        QList<reports::LaidOutDocument> printed;
        // The print callback collects each laid-out document instead of printing it, so the test
        // can count and inspect what "Imprimir" produced.
        forms::TableSearchScreen screen(services(), m_dm->dataset(QStringLiteral("GRUPO")), groupSearch(),
                                        {{}, [&](const reports::LaidOutDocument& d, QWidget*) { printed << d; }});
        // The "RelatGrupo" caller tag opens the screen in report mode, where "Imprimir" applies.
        screen.setCaller(QStringLiteral("RelatGrupo"), {}, false, true);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(screen.objectName(), QStringLiteral("FLocGrupo"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("LOCALIZAR GRUPO"));
        const auto* by = child<QComboBox>(&screen, "cbLocalizarPor");
        QCOMPARE((QStringList{by->itemText(0), by->itemText(1)}), (QStringList{"0 - Código", "1 - Nome"}));
        QCOMPARE(screen.grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome do Grupo"));

        // "btTodos" lists every row; with row 0 selected, one print should yield a document that
        // has pages and shows no message.
        click(&screen, "btTodos");
        screen.grid()->selectRow(0);
        click(&screen, "btImprimir");
        QCOMPARE(printed.size(), 1);
        QVERIFY(!printed[0].pages.isEmpty());
        QVERIFY(m_messages.shown().isEmpty());
    }

    // From the menus in report mode for a "Relat…" tag, else to choose a row;
    // from a registry by its table, handing the key chosen back.
    void reachedFromTheMenusAndTheRegistries_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("printShown");
        QTest::newRow("report") << "RelatGrupo" << true;
        QTest::newRow("choosing") << "CadProduto" << false;
    }
    void reachedFromTheMenusAndTheRegistries()
    {
        QFETCH(QString, tag);
        QFETCH(bool, printShown);
        forms::ScreenCatalog catalog(m_messages);
        forms::SearchScreenRegistry searches;
        // Registers the same declaration in the catalog under its screen key and in the registry
        // under its table, which lets the menu path and the registry path both be tested below.
        forms::addTableSearch(catalog, searches, *m_dm, services(&searches), groupSearch());

        // Both flags start opposite to what is expected, so the comparisons fail if the callback
        // never runs.
        bool print = !printShown;
        bool select = printShown;
        whenSearchOpens([&](forms::SearchScreen& search) {
            print = child<QPushButton>(&search, "btImprimir")->isVisible();
            select = child<QPushButton>(&search, "btSelecionar")->isVisible();
            // Rejecting the dialog ends its modal loop, which lets catalog.open return.
            search.reject();
        });
        forms::ScreenRequest request(QStringLiteral("TFLocGrupo"), nullptr);
        request.callerTag = tag;
        // This call blocks in the modal loop, and the queued callback reads the button visibility
        // while the dialog is open.
        catalog.open(request);
        QCOMPARE(print, printShown);
        QCOMPARE(select, !printShown);

        whenSearchOpens([&](forms::SearchScreen& search) {
            click(&search, "btTodos");
            search.grid()->selectRow(1);
            click(&search, "btSelecionar");
        });
        // Opens the search by table "GRUPO" for the "CadProduto" caller; selecting row 1 should
        // hand back the key of FRIOS, the second row inserted.
        const std::optional<QVariant> key = searches.open(
            {QStringLiteral("GRUPO"), QStringLiteral("CadProduto"), QStringLiteral("LOCALIZAR")}, nullptr);
        QVERIFY(key);
        QCOMPARE(m_dm->connection()
                     .queryValue(QStringLiteral("select NMGRUPO from GRUPO where CODGRUPO = ?"), {*key})
                     .toString(),
                 QStringLiteral("FRIOS"));
    }
};

QTEST_MAIN(TstTableSearchScreen)
#include "tst_table_search_screen.moc"
