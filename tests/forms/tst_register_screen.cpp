// What the register-screen cycle does beyond the units registry, on a small
// groups registry declared as later registries will be: a timestamp
// registration date, a name typed in capitals, a search screen reached
// with the caller tag, database errors the program has no message for, and
// the parts a registry asks the base for: boxes of fields, hints at the foot
// and the record navigator.
#include "data/data_module.h"
#include "data/db_error.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"
#include "forms/date_field.h"
#include "forms/register_screen.h"
#include "platform/operation_error.h"
#include "forms/testing/typing.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using forms::FieldOption;
using forms::testing::typeText;
using platform::MessageIcon;

namespace {

// A small registry over GRUPO: a read-only code, a required name typed in capitals, and a search
// screen.
class GroupRegistry final : public forms::RegisterScreen {
public:
    GroupRegistry(const forms::ScreenServices& services, data::DataModule& server)
        : RegisterScreen(services, server.dataset(QStringLiteral("GRUPO")), QStringLiteral("FCadGrupo"), nullptr)
    {
        setTitle(QStringLiteral("CADASTRO DE GRUPO"));
        addTextField(QStringLiteral("CODGRUPO"), QStringLiteral("Código"), FieldOption::ReadOnly);
        addTextField(QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo"),
                     FieldOption::Required | FieldOption::UpperCase);
        // Table, caller tag and title handed on to the search screens;
        // searchIsOpenedWithTheCallerTag checks each request carries these three.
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
        // Throws from the click handler; anExtraButtonsRefusalIsShown expects the base to catch it
        // and show it as an error message.
        addExtraButton(QStringLiteral("Recusar"), "btRecusar", [] {
            throw platform::OperationError(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Recusado."));
        });
    }

    // Hook calls in order, compared whole by hooksRunAroundTheWrite.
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
        // Runs before the write, so "FRIOS" is stored as "FRIOS *".
        dataset().setValue(QStringLiteral("NMGRUPO"),
                           dataset().value(QStringLiteral("NMGRUPO")).toString() + QStringLiteral(" *"));
    }
    void afterPost() override
    {
        // Reads CODGRUPO after the write; the test expects the key the database generated here.
        calls << QStringLiteral("after:") + dataset().value(QStringLiteral("CODGRUPO")).toString();
    }
    // False only for NMGRUPO outside Insert; fieldsFollowTheState expects the name enabled when
    // inserting and disabled when changing.
    bool isFieldEditable(const forms::Field& field, data::Dataset::State state) const override
    {
        // The name is given once, when the group is created.
        return field.column() != QLatin1String("NMGRUPO") || state == data::Dataset::State::Insert;
    }
};

// The groups registry laid out as the larger registries are: its fields in
// boxes (two columns, a place left empty, a button beside the name), a hint
// for the name, and first / prior / next / last.
class BoxedGroupRegistry final : public forms::RegisterScreen {
public:
    BoxedGroupRegistry(const forms::ScreenServices& services, data::DataModule& server)
        : RegisterScreen(services, server.dataset(QStringLiteral("GRUPO")), QStringLiteral("FCadGrupo"), nullptr)
    {
        setTitle(QStringLiteral("CADASTRO DE GRUPO"));
        // A two-column box whose first place is skipped, so CODGRUPO takes the second place of row
        // 0 and NMGRUPO wraps to row 1.
        addFieldBox(QStringLiteral("Grupo"), 2).skip();
        addTextField(QStringLiteral("CODGRUPO"), QStringLiteral("Código"), FieldOption::ReadOnly);
        addTextField(QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo"), FieldOption::Required);
        auto* beside = new QPushButton(QStringLiteral("..."));
        beside->setObjectName(QStringLiteral("btAoLado"));
        // The button joins NMGRUPO's line in the box.
        addBeside(QStringLiteral("NMGRUPO"), beside);
        // Placed at sheet row 0, column 1, spanning three rows.
        addFieldBox(QStringLiteral("Cadastro"), 1, {.row = 0, .column = 1, .rowSpan = 3});
        addField<forms::DateField>(QStringLiteral("DTCAD"), QStringLiteral("Data"), forms::DateField::Kind::DateTime,
                                   forms::FieldOptions(FieldOption::ReadOnly));
        // No place given: the box goes below the others of column 0, at row 1.
        addFieldBox(QStringLiteral("Usuário"));
        addTextField(QStringLiteral("USUARIO"), QStringLiteral("Usuário"));
        setFieldHint(QStringLiteral("NMGRUPO"), QStringLiteral("Nome do grupo de produtos"));
        // Adds the first, prior, next and last buttons that navigatorWalksTheRows clicks.
        addRecordNavigator();
    }
};

// A field of the one-column panel with a button and another field beside it.
class PanelButtonRegistry final : public forms::RegisterScreen {
public:
    // No field box is added, so the fields go on the one-column panel, a QFormLayout.
    PanelButtonRegistry(const forms::ScreenServices& services, data::DataModule& server)
        : RegisterScreen(services, server.dataset(QStringLiteral("GRUPO")), QStringLiteral("FCadGrupo"), nullptr)
    {
        addTextField(QStringLiteral("CODGRUPO"), QStringLiteral("Código"), FieldOption::ReadOnly);
        addTextField(QStringLiteral("NMGRUPO"), QStringLiteral("Nome do Grupo"));
        addTextField(QStringLiteral("USUARIO"), QStringLiteral("Usuário"));
        auto* beside = new QPushButton(QStringLiteral("+"));
        beside->setObjectName(QStringLiteral("btAoLado"));
        addBeside(QStringLiteral("CODGRUPO"), beside);
        // An existing field's editor moved beside CODGRUPO; it leaves its own row and caption, so
        // the form keeps two rows for three fields.
        addBeside(QStringLiteral("CODGRUPO"), editorOf(QStringLiteral("USUARIO")));
    }
};

// Records each request and gives the key the user chose there.
class FakeSearchScreens final : public forms::SearchScreens {
public:
    // The parent widget is ignored; an empty chosen means the user left without choosing.
    std::optional<QVariant> open(const forms::SearchRequest& request, QWidget*) override
    {
        requests << request;
        return chosen;
    }

    QList<forms::SearchRequest> requests;
    std::optional<QVariant> chosen;
};

} // namespace

// Qt Test case for the register-screen cycle over GRUPO in a scratch server database, each test
// starting from an empty table.
class TstRegisterScreen : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    // Made anew in init so each test counts only its own messages.
    std::unique_ptr<platform::testing::RecordingMessageService> m_messages;
    platform::testing::ScriptedRights m_rights;
    platform::Session m_session;
    FakeSearchScreens m_searches;

    static data::Dataset& groups(GroupRegistry& screen) { return screen.dataset(); }

    // nullptr for searches gives a screen with no search screens, whose search button stays
    // hidden.
    std::unique_ptr<GroupRegistry> open(forms::SearchScreens* searches)
    {
        auto screen =
            std::make_unique<GroupRegistry>(forms::ScreenServices{*m_messages, m_rights, m_session, searches}, *m_dm);
        screen->show();
        // Only a warning: a window that never becomes active does not fail the test here.
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("screen not active");
        return screen;
    }

    static QPushButton* button(QWidget* screen, const char* name)
    {
        // Buttons are found by object name, e.g. "btInserir" or "btSalvar".
        return screen->findChild<QPushButton*>(QLatin1String(name));
    }
    static QLineEdit* nameEdit(QWidget* screen) { return screen->findChild<QLineEdit*>(QStringLiteral("edNMGRUPO")); }

    // Writes a group straight to the database, bypassing any screen, and returns the key gen_id
    // gave it, found again by its name.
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
        // Every test starts with GRUPO empty, a fresh message log, login "maria", and search
        // screens that have recorded and chosen nothing.
        m_dm->connection().execute(QStringLiteral("delete from GRUPO"));
        m_messages = std::make_unique<platform::testing::RecordingMessageService>();
        m_session.setLogin(QStringLiteral("maria"));
        m_searches.requests.clear();
        m_searches.chosen.reset();
    }

    void cleanupTestCase()
    {
        // The data module goes before the scratch database it is connected to.
        m_dm.reset();
        m_scratch.reset();
    }

    void aNewRowGetsDateTimeAndLogin()
    {
        auto screen = open(nullptr);
        // The one-millisecond margins on each side keep a timestamp that falls on the boundary
        // inside the range DTCAD must lie in.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        QTest::mouseClick(button(screen.get(), "btInserir"), Qt::LeftButton);
        // Typed in lowercase; the UpperCase option turns it into capitals as it is typed, accents
        // included.
        typeText(nameEdit(screen.get()), QStringLiteral("bebidas e açúcar"));
        QCOMPARE(nameEdit(screen.get())->text(), QStringLiteral("BEBIDAS E AÇÚCAR"));
        QTest::mouseClick(button(screen.get(), "btSalvar"), Qt::LeftButton);
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

        QCOMPARE(m_messages->shown().size(), 1);
        // Success is told in exactly one message.
        QCOMPARE(m_messages->shown()[0].text, QStringLiteral("Cadastro efetuado com sucesso!"));
        data::Dataset& d = groups(*screen);
        QCOMPARE(d.value(QStringLiteral("NMGRUPO")).toString(), QStringLiteral("BEBIDAS E AÇÚCAR"));
        const QDateTime registered = d.value(QStringLiteral("DTCAD")).toDateTime();
        QVERIFY2(registered >= before && registered <= after, qPrintable(registered.toString(Qt::ISODateWithMs)));
        // USUARIO comes from the session login set in init.
        QCOMPARE(d.value(QStringLiteral("USUARIO")).toString(), QStringLiteral("maria"));
    }

    void searchIsOpenedWithTheCallerTag_data()
    {
        QTest::addColumn<QString>("chosen"); // empty: left without choosing
        QTest::addColumn<QString>("shownAfter");
        // With FRIOS chosen the screen moves to it; with nothing chosen it stays on BEBIDAS.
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
        // The screen opens on BEBIDAS, the first group added.
        QCOMPARE(nameEdit(screen.get())->text(), QStringLiteral("BEBIDAS"));

        QTest::mouseClick(button(screen.get(), "btLocalizar"), Qt::LeftButton);

        QCOMPARE(m_searches.requests.size(), 1);
        QCOMPARE(m_searches.requests[0].table, QStringLiteral("GRUPO"));
        QCOMPARE(m_searches.requests[0].callerTag, QStringLiteral("CadGrupo"));
        QCOMPARE(m_searches.requests[0].title, QStringLiteral("LOCALIZAR GRUPO DE PRODUTOS"));
        QCOMPARE(nameEdit(screen.get())->text(), shownAfter);
        // Neither choosing nor leaving the search raises a message.
        QVERIFY(m_messages->shown().isEmpty());
    }

    // A row added by another terminal after the screen read its rows is found too.
    void searchFindsARowAddedSinceOpening()
    {
        addGroup(QStringLiteral("BEBIDAS"));
        auto screen = open(&m_searches);
        // Inserted after the screen read its rows, and handed back as the key chosen in the
        // search.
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

        // Without search screens the button is hidden; with them it is enabled only when rows
        // exist and none is being edited.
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
        // btAlterar puts the current row into edit.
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
        // A refused row runs the hooks up to validation only; the registry's own message shows and
        // nothing is stored.
        QTest::newRow("refused by the registry") << "PROIBIDO" << QStringList{"started", "validate"} << "Nome proibido!"
                                                 << "";
        QTest::newRow("written") << "FRIOS" << QStringList{"started", "validate", "before", "after:"}
                                 << "Cadastro efetuado com sucesso!"
                                 << "FRIOS *";
        // An empty required name is refused by the base before validateRow runs, so only
        // rowStarted has been called.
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
        // These services hold no search screens.
        RuledGroupRegistry screen(forms::ScreenServices{*m_messages, m_rights, m_session}, *m_dm);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTest::mouseClick(button(&screen, "btInserir"), Qt::LeftButton);
        typeText(nameEdit(&screen), name);
        QTest::mouseClick(button(&screen, "btSalvar"), Qt::LeftButton);

        // Read after the click; when nothing was written there is no row, and the key goes unused
        // because calls does not end in "after:".
        const QVariant key = m_dm->connection().queryValue(QStringLiteral("select CODGRUPO from GRUPO"));
        // The expected "after:" entry gets the key the database generated.
        if (calls.last() == QLatin1String("after:"))
            calls.last() += key.toString(); // after the write, on the row written
        QCOMPARE(screen.calls, calls);
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown()[0].text, message);
        QCOMPARE(m_dm->connection().queryValue(QStringLiteral("select NMGRUPO from GRUPO")).toString(), stored);
        // After any refusal the row stays in Insert to be corrected.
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
        // The read-only code stays disabled in either state.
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
        // The screen stays open after the refusal.
        QVERIFY(screen.isVisible());
    }

    // Any other database refusal is told in the user's words, the database's
    // own text kept after them.
    void otherDatabaseErrorsShowTheDatabaseText()
    {
        // The login is longer than USUARIO's 15 characters, so the insert is refused by the
        // database.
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
            // Posting again raises the same refusal directly, so the text shown can be compared
            // with data::userText of that error.
            groups(*screen).post();
            QFAIL("the post should still be refused");
        } catch (const data::DbError& error) {
            QCOMPARE(message.text, data::userText(error));
            // The database's own text follows "Detalhe: " at the end of the message.
            QVERIFY(message.text.endsWith(QStringLiteral("Detalhe: ") + error.text()));
        }
        // Save stays enabled so the user can try again.
        QVERIFY(button(screen.get(), "btSalvar")->isEnabled());
    }

    std::unique_ptr<BoxedGroupRegistry> openBoxed()
    {
        auto screen =
            std::make_unique<BoxedGroupRegistry>(forms::ScreenServices{*m_messages, m_rights, m_session}, *m_dm);
        screen->show();
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("screen not active");
        return screen;
    }

    // Finds a box by title and returns the QGridLayout that is a direct child of the box's layout,
    // or nullptr when no box has that title.
    static QGridLayout* boxGrid(QWidget* screen, const QString& title)
    {
        for (QGroupBox* box : screen->findChildren<QGroupBox*>())
            if (box->title() == title)
                return box->layout()->findChild<QGridLayout*>(QString(), Qt::FindDirectChildrenOnly);
        return nullptr;
    }

    // Row and column of a widget in a grid layout, or of the line holding it.
    static QPoint cellOf(QGridLayout* grid, QWidget* widget)
    {
        // A field with controls beside it lives inside a line widget, so when the widget is not in
        // the grid its parent's position is taken.
        int index = grid->indexOf(widget);
        if (index < 0 && widget->parentWidget())
            index = grid->indexOf(widget->parentWidget());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        if (index >= 0)
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // (-1, -1) when neither is found.
        return {column, row};
    }

    // Fields fill the box's columns along each row, after the place left
    // empty; a box spanning rows leaves the rows where none starts the room
    // to spare; a box without a place goes below the others of its column.
    void boxesPlaceTheirFields()
    {
        auto screen = openBoxed();
        QGridLayout* group = boxGrid(screen.get(), QStringLiteral("Grupo"));
        QVERIFY(group);
        // Second place of row 0, control at grid column 3, because the first place was skipped.
        QCOMPARE(cellOf(group, screen->editorOf(QStringLiteral("CODGRUPO"))), QPoint(3, 0));
        // NMGRUPO's line starts row 1 at column 1, under the caption checked next.
        QCOMPARE(cellOf(group, screen->editorOf(QStringLiteral("NMGRUPO"))), QPoint(1, 1));
        QCOMPARE(group->itemAtPosition(1, 0)->widget()->property("text").toString(), QStringLiteral("Nome do Grupo:"));
        // The skipped place leaves even its caption cell empty.
        QCOMPARE(group->itemAtPosition(0, 0), nullptr);
        // The button shares the name's line.
        QWidget* beside = screen->findChild<QPushButton*>(QStringLiteral("btAoLado"));
        QCOMPARE(beside->parentWidget(), screen->editorOf(QStringLiteral("NMGRUPO"))->parentWidget());

        // The grid's parent widget is the box, and the box's parent holds the sheet, the grid of
        // boxes.
        auto* sheet = qobject_cast<QGridLayout*>(group->parentWidget()->parentWidget()->layout());
        QVERIFY(sheet);
        auto placeOf = [&](const QString& title) {
            const QGridLayout* box = boxGrid(screen.get(), title);
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            sheet->getItemPosition(sheet->indexOf(box->parentWidget()), &row, &column, &rowSpan, &columnSpan);
            return QList<int>{row, column, rowSpan};
        };
        QCOMPARE(placeOf(QStringLiteral("Grupo")), (QList<int>{0, 0, 1}));
        QCOMPARE(placeOf(QStringLiteral("Cadastro")), (QList<int>{0, 1, 3}));
        QCOMPARE(placeOf(QStringLiteral("Usuário")), (QList<int>{1, 0, 1}));
        // Only row 2, where no box starts, gets a stretch of 1 to take the room to spare.
        QCOMPARE((QList<int>{sheet->rowStretch(0), sheet->rowStretch(1), sheet->rowStretch(2)}), (QList<int>{0, 0, 1}));
    }

    // Controls beside a field of the one-column panel keep the field's row,
    // in the order added; a field moved there leaves its own row and caption.
    void controlsBesideAFieldOfThePanel()
    {
        PanelButtonRegistry screen(forms::ScreenServices{*m_messages, m_rights, m_session}, *m_dm);
        QWidget* code = screen.editorOf(QStringLiteral("CODGRUPO"));
        QWidget* line = code->parentWidget();
        QWidget* user = screen.editorOf(QStringLiteral("USUARIO"));
        QCOMPARE(screen.findChild<QPushButton*>(QStringLiteral("btAoLado"))->parentWidget(), line);
        QCOMPARE(user->parentWidget(), line);
        QCOMPARE(line->layout()->indexOf(user), 2);
        // The line sits in the panel's QFormLayout.
        auto* form = qobject_cast<QFormLayout*>(line->parentWidget()->layout());
        QVERIFY(form);
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        // The line takes the field cell of row 0, beside CODGRUPO's "Código:" caption.
        form->getWidgetPosition(line, &row, &role);
        QCOMPARE(row, 0);
        QCOMPARE(role, QFormLayout::FieldRole);
        QCOMPARE(qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget())->text(),
                 QStringLiteral("Código:"));
        // Three fields but two rows: USUARIO's row is gone.
        QCOMPARE(form->rowCount(), 2);
        QStringList captions;
        for (const QLabel* caption : screen.findChildren<QLabel*>())
            captions << caption->text();
        // USUARIO's caption is kept nowhere on the screen.
        QVERIFY(!captions.contains(QStringLiteral("Usuário:")));
    }

    void aFieldsHintShowsWhileItHasTheFocus()
    {
        auto screen = openBoxed();
        // The hint label at the foot of the screen.
        auto* hint = screen->findChild<QLabel*>(QStringLiteral("stbDica"));
        QVERIFY(hint);
        // Inserting turns the panel on, so the editors can take the focus.
        QTest::mouseClick(button(screen.get(), "btInserir"), Qt::LeftButton);
        nameEdit(screen.get())->setFocus();
        QCOMPARE(hint->text(), QStringLiteral("Nome do grupo de produtos"));
        screen->editorOf(QStringLiteral("USUARIO"))->setFocus();
        // A field without a hint clears the label.
        QCOMPARE(hint->text(), QString());
    }

    void navigatorWalksTheRows_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("shown");
        // The screen opens on the first row, A.
        QTest::newRow("opens on the first") << QStringList{} << "A";
        QTest::newRow("last") << QStringList{"btUltimo"} << "C";
        // Next on the last row stays on C.
        QTest::newRow("nothing after the last") << QStringList{"btUltimo", "btProximo"} << "C";
        QTest::newRow("prior") << QStringList{"btUltimo", "btAnterior"} << "B";
        // Prior on the first row stays on A.
        QTest::newRow("nothing before the first") << QStringList{"btProximo", "btPrimeiro", "btAnterior"} << "A";
    }
    void navigatorWalksTheRows()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, shown);
        for (const char* name : {"A", "B", "C"})
            addGroup(QString::fromLatin1(name));
        auto screen = openBoxed();
        for (const QString& name : clicks)
            QTest::mouseClick(button(screen.get(), qPrintable(name)), Qt::LeftButton);
        QCOMPARE(nameEdit(screen.get())->text(), shown);
        // Going past either end raises no message.
        QVERIFY(m_messages->shown().isEmpty());
    }

    // Without rows there is nowhere to go; while a row is edited the buttons
    // wait, so its changes are saved or cancelled first, and come back after.
    void navigatorFollowsTheRowsAndTheEdit()
    {
        const char* const buttons[] = {"btPrimeiro", "btAnterior", "btProximo", "btUltimo"};
        auto enabled = [&](QWidget* screen) {
            QList<bool> states;
            for (const char* name : buttons)
                states << button(screen, name)->isEnabled();
            return states;
        };
        const QList<bool> on{true, true, true, true};
        const QList<bool> off{false, false, false, false};
        {
            auto screen = openBoxed();
            QCOMPARE(enabled(screen.get()), off);
        }
        addGroup(QStringLiteral("A"));
        addGroup(QStringLiteral("B"));
        auto screen = openBoxed();
        QCOMPARE(enabled(screen.get()), on);
        QTest::mouseClick(button(screen.get(), "btAlterar"), Qt::LeftButton);
        // Typing changes the row, and the navigator turns off while it is edited.
        typeText(nameEdit(screen.get()), QStringLiteral("X"));
        QCOMPARE(enabled(screen.get()), off);
        QTest::mouseClick(button(screen.get(), "btCancelar"), Qt::LeftButton);
        QCOMPARE(enabled(screen.get()), on);
        // Cancel brings back the row's stored name.
        QCOMPARE(nameEdit(screen.get())->text(), QStringLiteral("A"));
        QTest::mouseClick(button(screen.get(), "btInserir"), Qt::LeftButton);
        // Inserting turns the navigator off as well.
        QCOMPARE(enabled(screen.get()), off);
    }

    // The screen's rows go with it: a row being inserted is never stored.
    void aScreenGoneWhileInsertingStoresNothing()
    {
        auto screen = open(nullptr);
        QTest::mouseClick(button(screen.get(), "btInserir"), Qt::LeftButton);
        typeText(nameEdit(screen.get()), QStringLiteral("FRIOS"));
        // Destroying the screen while its row is in Insert leaves GRUPO with no rows.
        screen.reset();
        QCOMPARE(m_dm->connection().queryValue(QStringLiteral("select count(*) from GRUPO")).toInt(), 0);
    }
};

QTEST_MAIN(TstRegisterScreen)
#include "tst_register_screen.moc"
