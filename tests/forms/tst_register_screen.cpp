// What the register-screen cycle does beyond the units registry, on a small
// groups registry declared as later registries will be: a timestamp
// registration date, a name typed in capitals, a search screen reached
// with the caller tag, and database errors the program has no message for.
#include "data/data_module.h"
#include "data/db_error.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"
#include "forms/register_screen.h"
#include "platform/operation_error.h"
#include "forms/testing/typing.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using forms::FieldOption;
using forms::testing::typeText;
using platform::MessageIcon;

namespace {

class GroupRegistry final : public forms::RegisterScreen {
public:
    GroupRegistry(const forms::ScreenServices& services, data::DataModule& server)
        : RegisterScreen(services, server.dataset(QStringLiteral("GRUPO")), QStringLiteral("FCadGrupo"), nullptr)
    {
        setTitle(QStringLiteral("CADASTRO DE GRUPO"));
        addTextField(QStringLiteral("CODGRUPO"), QStringLiteral("Código"), FieldOption::ReadOnly);
        addTextField(QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo"),
                     FieldOption::Required | FieldOption::UpperCase);
        setSearch({QStringLiteral("GRUPO"), QStringLiteral("CadGrupo"), QStringLiteral("LOCALIZAR GRUPO DE PRODUTOS")});
    }
};

// The groups registry with rules of its own, each hook recording its call.
class RuledGroupRegistry final : public forms::RegisterScreen {
public:
    RuledGroupRegistry(const forms::ScreenServices& services, data::DataModule& server)
        : RegisterScreen(services, server.dataset(QStringLiteral("GRUPO")), QStringLiteral("FCadGrupo"), nullptr)
    {
        setTitle(QStringLiteral("CADASTRO DE GRUPO"));
        addTextField(QStringLiteral("CODGRUPO"), QStringLiteral("Código"), FieldOption::ReadOnly);
        addTextField(QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo"), FieldOption::Required);
        addExtraButton(QStringLiteral("Recusar"), "btRecusar", [] {
            throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Recusado."));
        });
    }

    QStringList calls;

protected:
    void rowStarted() override { calls << QStringLiteral("started"); }
    std::optional<Refusal> validateRow() override
    {
        calls << QStringLiteral("validate");
        if (dataset().value(QStringLiteral("NMGRUPO")).toString() == QLatin1String("PROIBIDO"))
            return Refusal{QStringLiteral("Nome proibido!"), button(Button::Cancel)};
        return std::nullopt;
    }
    void beforePost() override
    {
        calls << QStringLiteral("before");
        dataset().setValue(QStringLiteral("NMGRUPO"),
                           dataset().value(QStringLiteral("NMGRUPO")).toString() + QStringLiteral(" *"));
    }
    void afterPost() override
    {
        calls << QStringLiteral("after:") + dataset().value(QStringLiteral("CODGRUPO")).toString();
    }
    bool isFieldEditable(const forms::Field& field, data::Dataset::State state) const override
    {
        // The name is given once, when the group is created.
        return field.column() != QLatin1String("NMGRUPO") || state == data::Dataset::State::Insert;
    }
};

// Records each request and gives the key the user chose there.
class FakeSearchScreens final : public forms::SearchScreens {
public:
    std::optional<QVariant> open(const forms::SearchRequest& request, QWidget*) override
    {
        requests << request;
        return chosen;
    }

    QList<forms::SearchRequest> requests;
    std::optional<QVariant> chosen;
};

} // namespace

class TstRegisterScreen : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    std::unique_ptr<platform::testing::RecordingMessageService> m_messages;
    platform::testing::ScriptedRights m_rights;
    platform::Session m_session;
    FakeSearchScreens m_searches;

    static data::Dataset& groups(GroupRegistry& screen) { return screen.dataset(); }

    std::unique_ptr<GroupRegistry> open(forms::SearchScreens* searches)
    {
        auto screen =
            std::make_unique<GroupRegistry>(forms::ScreenServices{*m_messages, m_rights, m_session, searches}, *m_dm);
        screen->show();
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("screen not active");
        return screen;
    }

    static QPushButton* button(QWidget* screen, const char* name)
    {
        return screen->findChild<QPushButton*>(QLatin1String(name));
    }
    static QLineEdit* nameEdit(QWidget* screen) { return screen->findChild<QLineEdit*>(QStringLiteral("edNMGRUPO")); }

    QVariant addGroup(const QString& name)
    {
        m_dm->connection().execute(QStringLiteral("insert into GRUPO (CODGRUPO, NMGRUPO, DTCAD, USUARIO) "
                                                  "values (gen_id(GRUPO, 1), ?, current_timestamp, 'adm')"),
                                   {name});
        return m_dm->connection().queryValue(QStringLiteral("select CODGRUPO from GRUPO where NMGRUPO = ?"), {name});
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
    }

    void init()
    {
        m_dm->connection().execute(QStringLiteral("delete from GRUPO"));
        m_messages = std::make_unique<platform::testing::RecordingMessageService>();
        m_session.setLogin(QStringLiteral("maria"));
        m_searches.requests.clear();
        m_searches.chosen.reset();
    }

    void cleanupTestCase()
    {
        m_dm.reset();
        m_scratch.reset();
    }

    void aNewRowGetsDateTimeAndLogin()
    {
        auto screen = open(nullptr);
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        QTest::mouseClick(button(screen.get(), "btInserir"), Qt::LeftButton);
        typeText(nameEdit(screen.get()), QStringLiteral("bebidas e açúcar"));
        QCOMPARE(nameEdit(screen.get())->text(), QStringLiteral("BEBIDAS E AÇÚCAR"));
        QTest::mouseClick(button(screen.get(), "btSalvar"), Qt::LeftButton);
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown()[0].text, QStringLiteral("Cadastro efetuado com sucesso!"));
        data::Dataset& d = groups(*screen);
        QCOMPARE(d.value(QStringLiteral("NMGRUPO")).toString(), QStringLiteral("BEBIDAS E AÇÚCAR"));
        const QDateTime registered = d.value(QStringLiteral("DTCAD")).toDateTime();
        QVERIFY2(registered >= before && registered <= after, qPrintable(registered.toString(Qt::ISODateWithMs)));
        QCOMPARE(d.value(QStringLiteral("USUARIO")).toString(), QStringLiteral("maria"));
    }

    void searchIsOpenedWithTheCallerTag_data()
    {
        QTest::addColumn<QString>("chosen"); // empty: left without choosing
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("a row chosen") << "FRIOS"
                                      << "FRIOS";
        QTest::newRow("nothing chosen") << ""
                                        << "BEBIDAS";
    }
    void searchIsOpenedWithTheCallerTag()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, shownAfter);
        addGroup(QStringLiteral("BEBIDAS"));
        const QVariant frios = addGroup(QStringLiteral("FRIOS"));
        if (!chosen.isEmpty())
            m_searches.chosen = frios;
        auto screen = open(&m_searches);
        QCOMPARE(nameEdit(screen.get())->text(), QStringLiteral("BEBIDAS"));

        QTest::mouseClick(button(screen.get(), "btLocalizar"), Qt::LeftButton);

        QCOMPARE(m_searches.requests.size(), 1);
        QCOMPARE(m_searches.requests[0].table, QStringLiteral("GRUPO"));
        QCOMPARE(m_searches.requests[0].callerTag, QStringLiteral("CadGrupo"));
        QCOMPARE(m_searches.requests[0].title, QStringLiteral("LOCALIZAR GRUPO DE PRODUTOS"));
        QCOMPARE(nameEdit(screen.get())->text(), shownAfter);
        QVERIFY(m_messages->shown().isEmpty());
    }

    // A row added by another terminal after the screen read its rows is found too.
    void searchFindsARowAddedSinceOpening()
    {
        addGroup(QStringLiteral("BEBIDAS"));
        auto screen = open(&m_searches);
        m_searches.chosen = addGroup(QStringLiteral("LATICINIOS"));
        QTest::mouseClick(button(screen.get(), "btLocalizar"), Qt::LeftButton);
        QCOMPARE(nameEdit(screen.get())->text(), QStringLiteral("LATICINIOS"));
    }

    void searchButton_data()
    {
        QTest::addColumn<bool>("withSearchScreens");
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("no search screens: hidden") << false << true << false << false << false;
        QTest::newRow("empty table") << true << false << false << true << false;
        QTest::newRow("rows, browsing") << true << true << false << true << true;
        QTest::newRow("rows, editing") << true << true << true << true << false;
    }

    void searchButton()
    {
        QFETCH(bool, withSearchScreens);
        QFETCH(bool, withRows);
        QFETCH(bool, editing);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);

        if (withRows)
            addGroup(QStringLiteral("LIMPEZA"));
        auto screen = open(withSearchScreens ? &m_searches : nullptr);
        if (editing)
            QTest::mouseClick(button(screen.get(), "btAlterar"), Qt::LeftButton);

        QCOMPARE(button(screen.get(), "btLocalizar")->isVisible(), visible);
        if (visible)
            QCOMPARE(button(screen.get(), "btLocalizar")->isEnabled(), enabled);
    }

    void hooksRunAroundTheWrite_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        QTest::newRow("refused by the registry") << "PROIBIDO" << QStringList{"started", "validate"} << "Nome proibido!"
                                                 << "";
        QTest::newRow("written") << "FRIOS" << QStringList{"started", "validate", "before", "after:"}
                                 << "Cadastro efetuado com sucesso!"
                                 << "FRIOS *";
        QTest::newRow("required field first")
            << "" << QStringList{"started"} << "O campo \"Nome do Grupo\" é obrigatório!"
            << "";
    }
    void hooksRunAroundTheWrite()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, calls);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        RuledGroupRegistry screen(forms::ScreenServices{*m_messages, m_rights, m_session}, *m_dm);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTest::mouseClick(button(&screen, "btInserir"), Qt::LeftButton);
        typeText(nameEdit(&screen), name);
        QTest::mouseClick(button(&screen, "btSalvar"), Qt::LeftButton);

        const QVariant key = m_dm->connection().queryValue(QStringLiteral("select CODGRUPO from GRUPO"));
        if (calls.last() == QLatin1String("after:"))
            calls.last() += key.toString(); // after the write, on the row written
        QCOMPARE(screen.calls, calls);
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown()[0].text, message);
        QCOMPARE(m_dm->connection().queryValue(QStringLiteral("select NMGRUPO from GRUPO")).toString(), stored);
        if (stored.isEmpty()) {
            QVERIFY(screen.dataset().state() == data::Dataset::State::Insert);
            if (name == QLatin1String("PROIBIDO"))
                QCOMPARE(QApplication::focusWidget(), button(&screen, "btCancelar"));
        }
    }

    void fieldsFollowTheState_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("nameEnabled");
        QTest::newRow("inserting") << "btInserir" << true;
        QTest::newRow("changing") << "btAlterar" << false;
    }
    void fieldsFollowTheState()
    {
        QFETCH(QString, start);
        QFETCH(bool, nameEnabled);
        addGroup(QStringLiteral("FRIOS"));
        RuledGroupRegistry screen(forms::ScreenServices{*m_messages, m_rights, m_session}, *m_dm);
        screen.show();
        QTest::mouseClick(button(&screen, qPrintable(start)), Qt::LeftButton);
        QCOMPARE(nameEdit(&screen)->isEnabled(), nameEnabled);
        QVERIFY(!screen.editorOf(QStringLiteral("CODGRUPO"))->isEnabled());
        QTest::mouseClick(button(&screen, "btCancelar"), Qt::LeftButton);
        QVERIFY(!nameEdit(&screen)->isEnabled()); // the panel is off while browsing
    }

    // A refusal thrown by a registry's own button is shown, nothing escapes.
    void anExtraButtonsRefusalIsShown()
    {
        RuledGroupRegistry screen(forms::ScreenServices{*m_messages, m_rights, m_session}, *m_dm);
        screen.show();
        QTest::mouseClick(button(&screen, "btRecusar"), Qt::LeftButton);
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown()[0].icon, MessageIcon::Error);
        QCOMPARE(m_messages->shown()[0].text, QStringLiteral("Recusado."));
        QVERIFY(screen.isVisible());
    }

    // Any other database refusal is told in the user's words, the database's
    // own text kept after them.
    void otherDatabaseErrorsShowTheDatabaseText()
    {
        m_session.setLogin(QStringLiteral("login.longo.demais.para.a.coluna")); // USUARIO holds 15 characters
        auto screen = open(nullptr);
        QTest::mouseClick(button(screen.get(), "btInserir"), Qt::LeftButton);
        typeText(nameEdit(screen.get()), QStringLiteral("FRIOS"));
        QTest::mouseClick(button(screen.get(), "btSalvar"), Qt::LeftButton);

        QCOMPARE(m_messages->shown().size(), 1);
        const platform::testing::ShownMessage message = m_messages->shown()[0];
        QCOMPARE(message.icon, MessageIcon::Error);
        QCOMPARE(message.caption, QStringLiteral("Erro"));
        QCOMPARE(groups(*screen).state(), data::Dataset::State::Insert); // the row stays to be corrected
        try {
            groups(*screen).post();
            QFAIL("the post should still be refused");
        } catch (const data::DbError& error) {
            QCOMPARE(message.text, data::userText(error));
            QVERIFY(message.text.endsWith(QStringLiteral("Detalhe: ") + error.text()));
        }
        QVERIFY(button(screen.get(), "btSalvar")->isEnabled());
    }

    // The screen's rows go with it: a row being inserted is never stored.
    void aScreenGoneWhileInsertingStoresNothing()
    {
        auto screen = open(nullptr);
        QTest::mouseClick(button(screen.get(), "btInserir"), Qt::LeftButton);
        typeText(nameEdit(screen.get()), QStringLiteral("FRIOS"));
        screen.reset();
        QCOMPARE(m_dm->connection().queryValue(QStringLiteral("select count(*) from GRUPO")).toInt(), 0);
    }
};

QTEST_MAIN(TstRegisterScreen)
#include "tst_register_screen.moc"
