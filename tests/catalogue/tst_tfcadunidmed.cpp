// The units registry used as a user would use it, offscreen, over a real
// server database: keys typed into the fields, buttons clicked, every message
// box recorded with its caption, icon and text.
#include "catalogue/ui/tfcadunidmed.h"
#include "data/data_module.h"
#include "platform/testing/scripted_rights.h"
#include "support/scratch_database.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "forms/testing/typing.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using forms::testing::typeText;
using platform::DefaultButton;
using platform::MessageIcon;
using platform::RightKind;
using platform::testing::ShownMessage;

Q_DECLARE_METATYPE(RightKind)

namespace {

// The order matters: enabledButtons reads the buttons in this order and takes the character at
// index 2 of each name, giving I, A, E, S, C, so "IAE--" means insert, change and delete are
// enabled while save and cancel are disabled.
const char* const Buttons[] = {"btInserir", "btAlterar", "btExcluir", "btSalvar", "btCancelar"};

// Compared exactly by the refused-right tests, including every \r\n break, so any change to the
// wording or line breaks makes those rows fail.
const QString AccessDenied = QString::fromUtf8(
    "Acesso negado.\r\n\r\nDe acordo com as diretivas do Controle de Acesso de Usuários,\r\n"
    "você não possui permissão para esta opção.\r\n\r\nEntre em contato com o Administrador do sistema!");

} // namespace

// Each test function drives a freshly built screen over tables emptied in init, so no test depends
// on rows or messages left by another.
class TstCadUnidMed : public QObject {
    Q_OBJECT

private:
    // The scratch database and the data module live for the whole run, created in initTestCase;
    // the recorder, the rights and the screen are rebuilt for each test in init.
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    std::unique_ptr<platform::testing::RecordingMessageService> m_messages;
    std::unique_ptr<platform::testing::ScriptedRights> m_rights;
    // Kept across tests; only its login is set again in each init.
    platform::Session m_session;
    std::unique_ptr<catalogue::TFCadUnidMed> m_screen;

    // findChild gives null when no child has that object name, and callers dereference the result
    // directly.
    QPushButton* button(const char* name) const { return m_screen->findChild<QPushButton*>(QLatin1String(name)); }
    QLineEdit* edit(const char* column) const
    {
        // Edits are named "ed" plus the column, so "SIGLA" finds edSIGLA, the same name focused()
        // reports.
        return m_screen->findChild<QLineEdit*>(QLatin1String("ed") + QLatin1String(column));
    }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    static QString focused()
    {
        // Gives an empty string when nothing has focus, so focus comparisons fail with a value
        // instead of dereferencing null.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // The recorder holds every message since the last init or clear, so index 0 is the first
    // message of the current test.
    const QList<ShownMessage>& shown() const { return m_messages->shown(); }
    // Any state other than Browse, inserting or changing, counts as editing.
    bool editing() const { return m_screen->dataset().state() != data::Dataset::State::Browse; }

    // The five buttons as a word: the initial of each enabled one, "-" for a disabled one.
    QString enabledButtons() const
    {
        QString word;
        for (const char* name : Buttons)
            word += button(name)->isEnabled() ? QLatin1Char(name[2]) : QLatin1Char('-');
        return word;
    }

    // Writes straight to the database with a fixed stamp (2020-01-02, 10:00:00, 'joao'), so a save
    // that rewrote DTCAD, HRCAD or USUARIO would show.
    void addUnit(const QString& sigla, const QString& descricao)
    {
        m_dm->connection().execute(
            QStringLiteral("insert into UNIDMED (CODIGO, SIGLA, DESCRICAO, DTCAD, HRCAD, USUARIO) "
                           "values (gen_id(UNIDMED, 1), ?, ?, '2020-01-02', '10:00:00', 'joao')"),
            {sigla, descricao});
        // The row was inserted behind the screen's dataset, so it is reopened before the screen
        // can show or act on it.
        m_screen->dataset().reopen();
    }

    // Counts rows on the server, not in the dataset, so it shows what a save or delete actually
    // committed.
    int storedUnits() const
    {
        return m_dm->connection().queryValue(QStringLiteral("select count(*) from UNIDMED")).toInt();
    }

    // Demands exactly one message that is not a question; a failing QCOMPARE here returns only
    // from this helper, though the test is already marked failed.
    void checkOneMessage(MessageIcon icon, const QString& caption, const QString& text) const
    {
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].icon, icon);
        QCOMPARE(shown()[0].caption, caption);
        QCOMPARE(shown()[0].text, text);
        QVERIFY(!shown()[0].isQuestion());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Created and connected once for the run; each test then starts from empty tables instead
        // of a new database.
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
    }

    void init()
    {
        // Products are cleared first because a product that refers to a unit keeps that unit from
        // being deleted, as aUnitProductsUseIsNotDeleted shows.
        m_dm->connection().execute(QStringLiteral("delete from PRODUTO"));
        m_dm->connection().execute(QStringLiteral("delete from UNIDMED"));
        // A new recorder and new rights per test keep shown() and asked() empty at the start of
        // each test.
        m_messages = std::make_unique<platform::testing::RecordingMessageService>();
        m_rights = std::make_unique<platform::testing::ScriptedRights>();
        // The insert test expects this login in the stored USUARIO column.
        m_session.setLogin(QStringLiteral("maria"));
        m_screen = std::make_unique<catalogue::TFCadUnidMed>(forms::ScreenServices{*m_messages, *m_rights, m_session},
                                                             m_dm->dataset(QStringLiteral("UNIDMED")));
        // The focus checks only hold in an active window, so the test waits for activation before
        // anything is clicked or typed.
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
    }

    // The screen holds references to the recorder, rights and session, so it is destroyed here,
    // before the next init replaces them.
    void cleanup() { m_screen.reset(); }

    void cleanupTestCase()
    {
        // The data module goes first because its connection points at the scratch database.
        m_dm.reset();
        m_scratch.reset();
    }

    void opensWithItsFieldsAndTheGridCollapsed()
    {
        QCOMPARE(m_screen->windowTitle(), QStringLiteral("CADASTRO DE UNIDADE DE MEDIDA"));
        QStringList labels;
        // Collects the text of each label whose buddy is the edit, column by column, so the order
        // of the list follows CODIGO, SIGLA, DESCRICAO.
        for (const char* column : {"CODIGO", "SIGLA", "DESCRICAO"}) {
            const auto captions = m_screen->findChildren<QLabel*>();
            for (QLabel* label : captions) {
                if (label->buddy() == edit(column))
                    labels << label->text();
            }
        }
        QCOMPARE(labels, (QStringList{"Código:", "Sigla:", "Unidade:"}));
        QCOMPARE(edit("SIGLA")->maxLength(), 4);
        QCOMPARE(edit("DESCRICAO")->maxLength(), 15);
        QVERIFY(!button("btLocalizar")->isVisible()); // units have no search screen
        QCOMPARE(focused(), QStringLiteral("btInserir"));

        // The grid starts hidden and is shown by the btGrade tool button.
        auto* grid = m_screen->findChild<QTableView*>();
        QVERIFY(!grid->isVisible());
        m_screen->findChild<QToolButton*>(QStringLiteral("btGrade"))->click();
        QVERIFY(grid->isVisible());
    }

    void insertsAUnitAsAUserWould()
    {
        // The window is widened by 1 ms on each side so the HRCAD taken during the save falls
        // inside it even at the clock's resolution.
        const QTime before = QTime::currentTime().addMSecs(-1);
        click("btInserir");
        QCOMPARE(focused(), QStringLiteral("edSIGLA"));
        // Return moves focus from Sigla to Unidade and then to save; Return on the focused save
        // button performs the save.
        QTest::keyClicks(edit("SIGLA"), "GF");
        QTest::keyClick(edit("SIGLA"), Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("edDESCRICAO"));
        typeText(edit("DESCRICAO"), QStringLiteral("Garrafão"));
        QTest::keyClick(edit("DESCRICAO"), Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("btSalvar"));
        QTest::keyClick(button("btSalvar"), Qt::Key_Return);
        const QTime after = QTime::currentTime().addMSecs(1);

        checkOneMessage(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Cadastro efetuado com sucesso!"));
        // Back in browse mode with one row, so insert, change and delete are enabled.
        QCOMPARE(enabledButtons(), QStringLiteral("IAE--"));
        QCOMPARE(focused(), QStringLiteral("btInserir"));

        // Read through the connection's read transaction, so only what the save committed is seen.
        data::Transaction& tr = m_dm->connection().readTransaction();
        data::Statement row(tr, QStringLiteral("select CODIGO, SIGLA, DESCRICAO, DTCAD, HRCAD, USUARIO from UNIDMED"));
        row.execute();
        QVERIFY(row.next());
        QCOMPARE(row.value(1).toString(), QStringLiteral("GF"));
        QCOMPARE(row.value(2).toString(), QStringLiteral("Garrafão"));
        QCOMPARE(row.value(3).toDate(), QDate::currentDate());
        QVERIFY2(row.value(4).toTime() >= before && row.value(4).toTime() <= after,
                 qPrintable(row.value(4).toString()));
        QCOMPARE(row.value(5).toString(), QStringLiteral("maria"));
        // The generated CODIGO shows in the field right after the save and matches the stored key.
        QCOMPARE(edit("CODIGO")->text(), row.value(0).toString()); // the drawn key shows at once
        // Exactly one row was written.
        QVERIFY(!row.next());
    }

    void requiredFieldsAreCheckedInOrder_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("focus");

        // With both fields empty only the Sigla warning appears, since checkOneMessage accepts a
        // single message: checking stops at the first missing field.
        QTest::newRow("both empty: only Sigla") << ""
                                                << ""
                                                << "O campo \"Sigla\" é obrigatório!"
                                                << "edSIGLA";
        QTest::newRow("no Unidade") << "KG"
                                    << ""
                                    << "O campo \"Unidade\" é obrigatório!"
                                    << "edDESCRICAO";
        QTest::newRow("no Sigla") << ""
                                  << "Quilograma"
                                  << "O campo \"Sigla\" é obrigatório!"
                                  << "edSIGLA";
    }

    void requiredFieldsAreCheckedInOrder()
    {
        QFETCH(QString, sigla);
        QFETCH(QString, descricao);
        QFETCH(QString, warning);
        QFETCH(QString, focus);

        click("btInserir");
        typeText(edit("SIGLA"), sigla);
        typeText(edit("DESCRICAO"), descricao);
        click("btSalvar");

        checkOneMessage(MessageIcon::Warning, QStringLiteral("Atenção"), warning);
        QCOMPARE(focused(), focus);
        // A refused save leaves the screen editing, with only save and cancel enabled, and nothing
        // stored.
        QVERIFY(editing());
        QCOMPARE(enabledButtons(), QStringLiteral("---SC"));
        QCOMPARE(storedUnits(), 0);
    }

    void aRepeatedSiglaIsRefusedAndCanBeCorrected()
    {
        addUnit(QStringLiteral("UN"), QStringLiteral("UNIDADE"));
        click("btInserir");
        typeText(edit("SIGLA"), QStringLiteral("UN"));
        typeText(edit("DESCRICAO"), QStringLiteral("Unitário"));
        click("btSalvar");

        // The duplicate is refused with an error, and what was typed is kept for correction.
        checkOneMessage(MessageIcon::Error, QStringLiteral("Erro"), QStringLiteral("Sigla já cadastrada!!!"));
        QVERIFY(editing());
        QCOMPARE(edit("SIGLA")->text(), QStringLiteral("UN"));
        QCOMPARE(edit("DESCRICAO")->text(), QStringLiteral("Unitário"));

        // Cleared so the next checkOneMessage sees only the success message.
        m_messages->clear();
        edit("SIGLA")->setFocus();
        // The cursor is after the existing "UN", so typing "D" gives "UND", the sigla the query
        // below looks for.
        typeText(edit("SIGLA"), QStringLiteral("D"));
        click("btSalvar");
        checkOneMessage(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Cadastro efetuado com sucesso!"));
        QCOMPARE(m_dm->connection().queryValue(QStringLiteral("select DESCRICAO from UNIDMED where SIGLA = ?"),
                                               {QStringLiteral("UND")}),
                 QVariant(QStringLiteral("Unitário")));
    }

    void changingKeepsTheRegistrationStamp()
    {
        addUnit(QStringLiteral("CX"), QStringLiteral("CAIXA"));
        click("btAlterar");
        QCOMPARE(focused(), QStringLiteral("edSIGLA"));
        edit("DESCRICAO")->setFocus();
        // End puts the cursor after "CAIXA" so " 12" is appended, giving "CAIXA 12".
        QTest::keyClick(edit("DESCRICAO"), Qt::Key_End);
        typeText(edit("DESCRICAO"), QStringLiteral(" 12"));
        click("btSalvar");

        checkOneMessage(MessageIcon::Information, QStringLiteral("Informação"),
                        QStringLiteral("Cadastro efetuado com sucesso!"));
        data::Statement row(m_dm->connection().readTransaction(),
                            QStringLiteral("select DESCRICAO, DTCAD, HRCAD, USUARIO from UNIDMED where SIGLA = 'CX'"));
        row.execute();
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), QStringLiteral("CAIXA 12"));
        // The stamp is still the one addUnit wrote, not today's date or the "maria" login.
        QCOMPARE(row.value(1).toDate(), QDate(2020, 1, 2));
        QCOMPARE(row.value(2).toTime(), QTime(10, 0));
        QCOMPARE(row.value(3).toString(), QStringLiteral("joao"));
    }

    void deleteAsksWithNoAsDefault_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("unitsLeft");
        QTest::addColumn<QString>("buttonsAfter");

        // Não leaves the row and the browse buttons; Sim leaves no rows, so only insert stays
        // enabled.
        QTest::newRow("Não keeps the row") << false << 1 << "IAE--";
        QTest::newRow("Sim deletes it") << true << 0 << "I----";
    }

    void deleteAsksWithNoAsDefault()
    {
        QFETCH(bool, answer);
        QFETCH(int, unitsLeft);
        QFETCH(QString, buttonsAfter);

        addUnit(QStringLiteral("PC"), QStringLiteral("PEÇA"));
        // Queued before the click because the question is asked during the click.
        m_messages->queueAnswer(answer);
        click("btExcluir");

        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].icon, MessageIcon::Warning);
        QCOMPARE(shown()[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(shown()[0].text, QStringLiteral("Confirma exclusão?"));
        QCOMPARE(shown()[0].questionDefault, std::optional<DefaultButton>(DefaultButton::No));
        QCOMPARE(storedUnits(), unitsLeft);
        // The screen's dataset drops the row too, not only the server.
        QCOMPARE(m_screen->dataset().fetchedCount(), unitsLeft);
        QCOMPARE(enabledButtons(), buttonsAfter);
    }

    void aUnitProductsUseIsNotDeleted()
    {
        addUnit(QStringLiteral("UN"), QStringLiteral("UNIDADE"));
        // The product refers to the unit 'UN' through its UNIDMED column.
        m_dm->connection().execute(QStringLiteral(
            "insert into PRODUTO (CODPROD, NMPROD, UNIDMED, QTDESTATU, VLCOMPRA, VLTC, VLVENDA, PCTLPU, VLPU, DTCAD, "
            "USUARIO, QTDVENDIDA, VLVZSVENDIDO, VLLUCROVENDIDO, SOMADESCAPLIC, SOMAACRESAPLIC, VLDESC, PCTDESC) "
            "values (gen_id(PRODUTO, 1), 'ARROZ 5KG', 'UN', 0, 0, 0, 0, 0, 0, current_timestamp, 'adm', 0, 0, 0, 0, 0, 0, 0)"));
        // Sim is given so the delete is attempted and then refused by the relation.
        m_messages->queueAnswer(true);
        click("btExcluir");

        QCOMPARE(shown().size(), 2); // the question, then the refusal alone
        QCOMPARE(shown()[1].icon, MessageIcon::Error);
        QCOMPARE(shown()[1].caption, QStringLiteral("Erro: Operação não realizada!"));
        // A single \r separates the two sentences in the expected text.
        QCOMPARE(shown()[1].text, QStringLiteral("A EXCLUSÃO NÃO FOI REALIZADA PELO SEGUINTE MOTIVO:\rO registro "
                                                 "selecionado está relacionado a outros registros do banco de dados."));
        QCOMPARE(storedUnits(), 1);
        // The screen stays on the refused row in browse mode.
        QCOMPARE(edit("SIGLA")->text(), QStringLiteral("UN"));
        QCOMPARE(enabledButtons(), QStringLiteral("IAE--"));
    }

    void closing_data()
    {
        QTest::addColumn<bool>("withChanges");
        QTest::addColumn<bool>("byEsc"); // else by the window's close
        // 0 answers Não and 1 answers Sim.
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<bool>("staysOpen");

        QTest::newRow("browsing, Esc: closes at once") << false << true << -1 << false;
        QTest::newRow("unsaved, Esc, Não: stays") << true << true << 0 << true;
        QTest::newRow("unsaved, Esc, Sim: closes") << true << true << 1 << false;
        QTest::newRow("unsaved, close, Não: stays") << true << false << 0 << true;
        QTest::newRow("unsaved, close, Sim: closes") << true << false << 1 << false;
    }

    void closing()
    {
        QFETCH(bool, withChanges);
        QFETCH(bool, byEsc);
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);

        // Starting an insert and typing puts the dataset into an editing state with unsaved text.
        if (withChanges) {
            click("btInserir");
            typeText(edit("SIGLA"), QStringLiteral("LT"));
        }
        if (answer >= 0)
            m_messages->queueAnswer(answer == 1);
        if (byEsc)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            m_screen->close();

        // While browsing, closing asks nothing.
        if (answer < 0) {
            QVERIFY(shown().isEmpty());
        } else {
            QCOMPARE(shown().size(), 1);
            QCOMPARE(shown()[0].icon, MessageIcon::Warning);
            QCOMPARE(shown()[0].caption, QStringLiteral("Atenção"));
            QCOMPARE(shown()[0].text, QStringLiteral("Deseja sair sem salvar as alterações?"));
            QVERIFY(shown()[0].isQuestion());
        }
        // Sim closes and leaves editing; Não keeps the window open, still editing, with "LT" still
        // typed.
        QCOMPARE(m_screen->isVisible(), staysOpen);
        QCOMPARE(editing(), staysOpen);
        if (staysOpen)
            QCOMPARE(edit("SIGLA")->text(), QStringLiteral("LT"));
        // Closing never saves, whatever the answer.
        QCOMPARE(storedUnits(), 0);
    }

    void aRefusedRightDoesNothing_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<RightKind>("kind");

        QTest::newRow("Inserir needs insert (2)") << "btInserir" << RightKind::Insert;
        QTest::newRow("Alterar needs change (3)") << "btAlterar" << RightKind::Change;
        QTest::newRow("Excluir needs delete (4)") << "btExcluir" << RightKind::Delete;
    }

    void aRefusedRightDoesNothing()
    {
        QFETCH(QString, buttonName);
        QFETCH(RightKind, kind);

        addUnit(QStringLiteral("KG"), QStringLiteral("QUILOGRAMA"));
        // Only this kind is refused; the scripted rights also record each check they are asked.
        m_rights->refuse(kind);
        click(qPrintable(buttonName));

        // Each click makes exactly one rights check, for the button's kind and the form name
        // "FCadUnidMed".
        QCOMPARE(m_rights->asked().size(), 1);
        QCOMPARE(m_rights->asked()[0].first, kind);
        QCOMPARE(m_rights->asked()[0].second, QStringLiteral("FCadUnidMed"));
        checkOneMessage(MessageIcon::Warning, QStringLiteral("Balcora"), AccessDenied);
        // A refused right changes nothing: still browsing, same buttons, the row untouched.
        QVERIFY(!editing());
        QCOMPARE(enabledButtons(), QStringLiteral("IAE--"));
        QCOMPARE(storedUnits(), 1);
    }

    void controlsFollowTheState_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<bool>("fieldsEnabled");
        QTest::addColumn<QString>("focus");

        const QStringList none;
        // With no rows only insert is enabled, and cancelling an insert returns to that.
        QTest::newRow("empty, browsing") << false << none << "I----" << false << "btInserir";
        QTest::newRow("empty, inserting") << false << QStringList{"btInserir"} << "---SC" << true << "edSIGLA";
        QTest::newRow("empty, insert cancelled")
            << false << QStringList{"btInserir", "btCancelar"} << "I----" << false << "btInserir";
        QTest::newRow("rows, browsing") << true << none << "IAE--" << false << "btInserir";
        QTest::newRow("rows, inserting") << true << QStringList{"btInserir"} << "---SC" << true << "edSIGLA";
        QTest::newRow("rows, changing") << true << QStringList{"btAlterar"} << "---SC" << true << "edSIGLA";
        QTest::newRow("rows, change cancelled")
            << true << QStringList{"btAlterar", "btCancelar"} << "IAE--" << false << "btInserir";
    }

    void controlsFollowTheState()
    {
        QFETCH(bool, withRows);
        QFETCH(QStringList, clicks);
        QFETCH(QString, buttons);
        QFETCH(bool, fieldsEnabled);
        QFETCH(QString, focus);

        // One stored row is enough to enable change and delete while browsing.
        if (withRows)
            addUnit(QStringLiteral("M"), QStringLiteral("METRO"));
        for (const QString& name : clicks)
            click(qPrintable(name));

        QCOMPARE(enabledButtons(), buttons);
        QCOMPARE(edit("SIGLA")->isEnabled(), fieldsEnabled);
        QCOMPARE(edit("DESCRICAO")->isEnabled(), fieldsEnabled);
        // CODIGO is never editable in any state.
        QVERIFY(!edit("CODIGO")->isEnabled());
        // The grid is disabled exactly while the fields are enabled.
        QCOMPARE(m_screen->findChild<QTableView*>()->isEnabled(), !fieldsEnabled);
        QCOMPARE(focused(), focus);
        // None of these states or clicks shows a message.
        QVERIFY(shown().isEmpty());
    }
};

// Builds the QApplication and runs every test slot, calling init and cleanup around each test
// function and each data row.
QTEST_MAIN(TstCadUnidMed)
#include "tst_tfcadunidmed.moc"
