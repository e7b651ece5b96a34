// The group, manufacturer and supplier registries, offscreen over a real
// server database: what each adds to the shared register-screen cycle.
#include "catalogue/ui/tfcadfabricante.h"
#include "catalogue/ui/tfcadfornecedor.h"
#include "catalogue/ui/tfcadgrupo.h"
#include "data/data_module.h"
#include "forms/search_screens.h"
#include "forms/testing/fake_search_screens.h"
#include "forms/testing/typing.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using forms::testing::FakeSearchScreens;
using forms::testing::typeText;
using platform::MessageIcon;

namespace {

// Holds the table, its key column and its name column for one registry screen. The test builds its
// SQL from these, and also the widget object names, which are "ed" followed by the column.
struct Registry {
    const char* table;
    const char* key;
    const char* name;
};

// Maps a screen class name to its registry. Any name other than the group or manufacturer screen
// falls through to the supplier tables.
Registry registryOf(const QString& screen)
{
    if (screen == QLatin1String("TFCadGrupo"))
        return {"GRUPO", "CODGRUPO", "NMGRUPO"};
    if (screen == QLatin1String("TFCadFabricante"))
        return {"FABRICANTE", "CODFABR", "NMFABR"};
    return {"FORNECEDOR", "CODFORN", "NMFANT"};
}

} // namespace

class TstCatalogueRegistries : public QObject {
    Q_OBJECT

private:
    // The scratch server database lives for the whole test case. cleanupTestCase resets m_dm
    // before it, so the connection closes before the database goes away.
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    // Recreated in init, so each test function starts with a recorder that holds no shown messages
    // and no queued answers.
    std::unique_ptr<platform::testing::RecordingMessageService> m_messages;
    platform::testing::ScriptedRights m_rights;
    // Stands in for the search service: each press of Localizar is recorded in requests, and
    // answer is what the fake hands back as the chosen row.
    FakeSearchScreens m_searches;
    platform::Session m_session;
    // Only one screen is open at a time; cleanup destroys it after every test function.
    std::unique_ptr<forms::RegisterScreen> m_screen;

    // Builds the concrete screen over the data module's dataset for the registry's table, then
    // waits until its window is active, because the later clicks and focus checks need a shown,
    // focused window. A failing QVERIFY here returns only from open, and the calling test
    // continues.
    void open(const QString& screen)
    {
        // The fake searches go in by pointer. The customer screens pass nullptr in the same place.
        const forms::ScreenServices services{*m_messages, m_rights, m_session, &m_searches};
        const QString table = QString::fromLatin1(registryOf(screen).table);
        if (screen == QLatin1String("TFCadGrupo"))
            m_screen = std::make_unique<catalogue::TFCadGrupo>(services, m_dm->dataset(table));
        else if (screen == QLatin1String("TFCadFabricante"))
            m_screen = std::make_unique<catalogue::TFCadFabricante>(services, m_dm->dataset(table));
        else
            m_screen = std::make_unique<catalogue::TFCadFornecedor>(services, m_dm->dataset(table));
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
    }

    // Inserts a row directly through the connection, bypassing the screen. The key comes from the
    // generator named like the table, and the user is 'adm', so rows saved through the screen can
    // be told apart by the session login.
    void add(const QString& screen, const QString& name)
    {
        const Registry r = registryOf(screen);
        // The name is bound as a parameter; only the table and column identifiers from registryOf
        // are spliced in with arg.
        m_dm->connection().execute(QStringLiteral("insert into %1 (%2, %3, DTCAD, USUARIO) values (gen_id(%1, 1), ?, "
                                                  "current_timestamp, 'adm')")
                                       .arg(QLatin1String(r.table), QLatin1String(r.key), QLatin1String(r.name)),
                                   {name});
    }

    QLineEdit* edit(const QString& column) const
    {
        // Finds the box by object name, e.g. "edNMGRUPO" for the group name; it yields nullptr
        // when no such child exists.
        return m_screen->findChild<QLineEdit*>(QStringLiteral("ed") + column);
    }
    void click(const char* name) const
    {
        QTest::mouseClick(m_screen->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
    // Returns the object name of the widget with keyboard focus, or an empty string when nothing
    // has focus, so the comparisons never dereference null.
    static QString focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // True in any state other than Browse. The tests use it to show that a refused save left the
    // record open.
    bool editing() const { return m_screen->dataset().state() != data::Dataset::State::Browse; }

    // Asserts that exactly one message was shown and checks its icon, caption and text; a failure
    // returns from this helper only.
    void checkOneMessage(MessageIcon icon, const QString& caption, const QString& text) const
    {
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown()[0].icon, icon);
        QCOMPARE(m_messages->shown()[0].caption, caption);
        QCOMPARE(m_messages->shown()[0].text, text);
    }

private Q_SLOTS:
    // One scratch server database and one connection serve all test functions. The login "maria"
    // is what rows saved through a screen must carry in USUARIO.
    void initTestCase()
    {
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
        m_session.setLogin(QStringLiteral("maria"));
    }

    void init()
    {
        // Empties the product table and the three registry tables before each test function, so
        // every function starts from no rows.
        for (const char* table : {"PRODUTO", "GRUPO", "FABRICANTE", "FORNECEDOR"})
            m_dm->connection().execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        m_messages = std::make_unique<platform::testing::RecordingMessageService>();
        // Clears the fake's requests and its answer, so a search in one test function cannot see
        // the previous one's choice.
        m_searches.requests.clear();
        m_searches.answer.reset();
    }

    // Destroys the screen after each test function, before the next init deletes the rows under
    // its dataset.
    void cleanup() { m_screen.reset(); }

    void cleanupTestCase()
    {
        m_dm.reset();
        m_scratch.reset();
    }

    // One row per registry, giving its window title, the warning for a missing name and the error
    // for a repeated name.
    void eachRegistryNamesItsFieldsAndMessages_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("required");
        QTest::addColumn<QString>("repeated");
        QTest::newRow("groups") << "TFCadGrupo"
                                << "CADASTRO DE GRUPO"
                                << "O campo \"Nome do Grupo\" é obrigatório!"
                                << "Grupo já cadastrado!!!";
        QTest::newRow("manufacturers") << "TFCadFabricante"
                                       << "CADASTRO DE FABRICANTE"
                                       << "O campo \"Fabricante\" é obrigatório!"
                                       << "Fabricante/Marca já cadastrado!!!";
        QTest::newRow("suppliers") << "TFCadFornecedor"
                                   << "CADASTRO DE FORNECEDOR"
                                   << "O campo \"Nome Fantasia\" é obrigatório!"
                                   << "Fornecedor já cadastrado!!!";
    }

    // Walks the save cycle in three steps. An empty name is refused with a warning and focus goes
    // back to the name box. A name equal to an existing row is refused with an error and the
    // record stays in edit. A changed name then saves.
    void eachRegistryNamesItsFieldsAndMessages()
    {
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(QString, required);
        QFETCH(QString, repeated);

        // Seeds the existing row that the second save collides with.
        add(screen, QStringLiteral("PADARIA REAL"));
        open(screen);
        QCOMPARE(m_screen->windowTitle(), title);
        const QString name = QString::fromLatin1(registryOf(screen).name);

        // Insert puts focus on the name box, e.g. "edNMGRUPO" for groups.
        click("btInserir");
        QCOMPARE(focused(), QStringLiteral("ed") + name);
        click("btSalvar");
        checkOneMessage(MessageIcon::Warning, QStringLiteral("Atenção"), required);
        QCOMPARE(focused(), QStringLiteral("ed") + name);

        m_messages->clear();
        typeText(edit(name), QStringLiteral("PADARIA REAL"));
        click("btSalvar");
        checkOneMessage(MessageIcon::Error, QStringLiteral("Erro"), repeated);
        QVERIFY(editing());

        m_messages->clear();
        // Typing adds to the text already in the box, so it now reads "PADARIA REAL II", the name
        // the query below looks for.
        typeText(edit(name), QStringLiteral(" II"));
        click("btSalvar");
        checkOneMessage(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Cadastro efetuado com sucesso!"));
        const Registry r = registryOf(screen);
        // The saved row must carry the session login, not the 'adm' that add writes.
        QCOMPARE(m_dm->connection().queryValue(QStringLiteral("select USUARIO from %1 where %2 = 'PADARIA REAL II'")
                                                   .arg(QLatin1String(r.table), QLatin1String(r.name))),
                 QVariant(QStringLiteral("maria")));
    }

    // tag is the callerTag the screen must send with its search request, and title is the search
    // window's title.
    void localizarShowsTheChosenRow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("title");
        QTest::newRow("groups") << "TFCadGrupo"
                                << "CadGrupo"
                                << "LOCALIZAR GRUPO DE PRODUTOS";
        QTest::newRow("manufacturers") << "TFCadFabricante"
                                       << "CadFabricante"
                                       << "LOCALIZAR FABRICANTE/MARCA";
        QTest::newRow("suppliers") << "TFCadFornecedor"
                                   << "CadFornecedor"
                                   << "LOCALIZAR FORNECEDOR";
    }

    // Seeds three rows and scripts the fake to answer with BETA's key. It then checks that the
    // screen sent one request for its own table, tag and title, and that it then showed BETA.
    void localizarShowsTheChosenRow()
    {
        QFETCH(QString, screen);
        QFETCH(QString, tag);
        QFETCH(QString, title);

        const Registry r = registryOf(screen);
        for (const char* name : {"ALFA", "BETA", "GAMA"})
            add(screen, QString::fromLatin1(name));
        open(screen);
        // The key is read back from the database because add takes it from a generator, so its
        // value is not known in advance.
        m_searches.answer = m_dm->connection().queryValue(
            QStringLiteral("select %1 from %2 where %3 = 'BETA'")
                .arg(QLatin1String(r.key), QLatin1String(r.table), QLatin1String(r.name)));
        click("btLocalizar");

        QCOMPARE(m_searches.requests.size(), 1);
        QCOMPARE(m_searches.requests[0].table, QString::fromLatin1(r.table));
        QCOMPARE(m_searches.requests[0].callerTag, tag);
        QCOMPARE(m_searches.requests[0].title, title);
        QCOMPARE(edit(QString::fromLatin1(r.name))->text(), QStringLiteral("BETA"));
    }

    // Rows exist only for groups and suppliers, whose question wording differs by one word.
    void deleteQuestion_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("question");
        QTest::newRow("groups") << "TFCadGrupo"
                                << "Confirma exclusão?";
        QTest::newRow("suppliers") << "TFCadFornecedor"
                                   << "Confirma a exclusão?";
    }

    void deleteQuestion()
    {
        QFETCH(QString, screen);
        QFETCH(QString, question);
        add(screen, QStringLiteral("DELTA"));
        open(screen);
        // Queues the answer the recorder gives to the next question, here declining the delete.
        m_messages->queueAnswer(false);
        click("btExcluir");
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown()[0].text, question);
        // Besides the question text, the test checks that No is the default button.
        QCOMPARE(m_messages->shown()[0].questionDefault, std::optional(platform::DefaultButton::No));
    }

    void theSupplierCnpjIsChecked_data()
    {
        QTest::addColumn<QString>("typed");
        // A NULL here marks input that must end with no CNPJ stored; valid input is stored as
        // digits only.
        QTest::addColumn<QVariant>("stored"); // NULL: refused and emptied
        QTest::newRow("valid: the digits are kept") << "11222333000181" << QVariant(QStringLiteral("11222333000181"));
        QTest::newRow("wrong check digit") << "11222333000182" << QVariant();
        QTest::newRow("too short") << "1122233300" << QVariant();
        QTest::newRow("none") << "" << QVariant();
    }

    // Types a CNPJ into the masked box and leaves it, then saves and reads the one stored
    // supplier's CNPJ column.
    void theSupplierCnpjIsChecked()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);

        open(QStringLiteral("TFCadFornecedor"));
        click("btInserir");
        typeText(edit(QStringLiteral("NMFANT")), QStringLiteral("ATACADO NORTE"));
        // Focusing the box and calling home(false) puts the cursor at the start of the mask with
        // no selection, so the typed digits fill it from the first position.
        edit(QStringLiteral("CNPJ"))->setFocus();
        edit(QStringLiteral("CNPJ"))->home(false);
        typeText(edit(QStringLiteral("CNPJ")), typed);
        // For the valid row the box shows the punctuated form, while the stored column, checked
        // below, keeps digits only.
        if (!stored.isNull())
            QCOMPARE(edit(QStringLiteral("CNPJ"))->text(), QStringLiteral("11.222.333/0001-81"));
        // Moving focus to the IE box is what fires the check on leaving the CNPJ box.
        edit(QStringLiteral("IE"))->setFocus();

        // An empty box is not refused: it raises no message and is saved as NULL.
        const bool refused = !typed.isEmpty() && stored.isNull();
        if (refused) {
            checkOneMessage(MessageIcon::Warning, QStringLiteral("Atenção"), QStringLiteral("CNPJ inválido!"));
            // After a refusal the box is emptied down to the mask's literal characters "../-".
            QCOMPARE(edit(QStringLiteral("CNPJ"))->text(), QStringLiteral("../-"));
        } else {
            QVERIFY(m_messages->shown().isEmpty());
        }
        m_messages->clear();
        click("btSalvar");
        checkOneMessage(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Cadastro efetuado com sucesso!"));
        const QVariant cnpj = m_dm->connection().queryValue(QStringLiteral("select CNPJ from FORNECEDOR"));
        QCOMPARE(cnpj.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(cnpj.toString(), stored.toString());
    }

    // Seeds a supplier with the valid CNPJ under another name, so only the CNPJ collides. The save
    // must fail with the CNPJ message and stay in edit.
    void aSecondSupplierWithTheSameCnpjIsRefused()
    {
        m_dm->connection().execute(
            QStringLiteral("insert into FORNECEDOR (CODFORN, NMFANT, CNPJ, DTCAD, USUARIO) values "
                           "(gen_id(FORNECEDOR, 1), 'PRIMEIRO', '11222333000181', current_timestamp, 'adm')"));
        open(QStringLiteral("TFCadFornecedor"));
        click("btInserir");
        typeText(edit(QStringLiteral("NMFANT")), QStringLiteral("SEGUNDO"));
        edit(QStringLiteral("CNPJ"))->setFocus();
        edit(QStringLiteral("CNPJ"))->home(false);
        typeText(edit(QStringLiteral("CNPJ")), QStringLiteral("11222333000181"));
        click("btSalvar");
        checkOneMessage(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("CNPJ já cadastrado!!!"));
        QVERIFY(editing());
    }

    // With three suppliers, Ultimo shows C3 and Anterior then shows B2. While editing, all four
    // navigation buttons must be disabled; after Cancelar only Primeiro is checked as enabled
    // again.
    void supplierNavigationStopsWhileEditing()
    {
        for (const char* name : {"A1", "B2", "C3"})
            add(QStringLiteral("TFCadFornecedor"), QString::fromLatin1(name));
        open(QStringLiteral("TFCadFornecedor"));
        click("btUltimo");
        QCOMPARE(edit(QStringLiteral("NMFANT"))->text(), QStringLiteral("C3"));
        click("btAnterior");
        QCOMPARE(edit(QStringLiteral("NMFANT"))->text(), QStringLiteral("B2"));
        click("btAlterar");
        for (const char* b : {"btPrimeiro", "btAnterior", "btProximo", "btUltimo"})
            QVERIFY2(!m_screen->findChild<QPushButton*>(QLatin1String(b))->isEnabled(), b);
        click("btCancelar");
        QVERIFY(m_screen->findChild<QPushButton*>(QStringLiteral("btPrimeiro"))->isEnabled());
    }
};

QTEST_MAIN(TstCatalogueRegistries)
#include "tst_catalogue_registries.moc"
