// The shop's registry used as a user would, offscreen, over a real server
// database: boxes typed into, focus moved, buttons clicked, every message
// recorded.
#include "data/data_module.h"
#include "forms/screen_catalog.h"
#include "forms/testing/typing.h"
#include "platform/access_rights.h"
#include "platform/session.h"
#include "platform/testing/recording_message_service.h"
#include "platform/testing/scripted_rights.h"
#include "shop/company_registry.h"
#include "shop/ui/tfcadempresa.h"
#include "support/scratch_database.h"
#include "users/user_groups.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using forms::testing::typeText;
using platform::MessageIcon;
using platform::testing::ShownMessage;

class TstCadEmpresa : public QObject {
    Q_OBJECT

private:
    // The server-schema scratch database, created once in initTestCase and kept for every test;
    // init only empties the tables each test depends on.
    std::unique_ptr<ScratchDatabase> m_scratch;
    // Connected once to the scratch database; db() hands its connection both to the screen and to
    // the assertions, so the tests read exactly what the screen wrote.
    std::unique_ptr<data::DataModule> m_dm;
    // Recreated in init so shown() starts empty in every test. queueAnswer scripts the reply to
    // the next question, and clear() lets a test check only the messages that follow.
    std::unique_ptr<platform::testing::RecordingMessageService> m_messages;
    platform::testing::ScriptedRights m_rights;
    platform::Session m_session;
    // Holds one entry, TFCadCaixas, which only appends the requested screen name to m_opened, so a
    // test can see that the cash-register registry was asked for without opening it.
    std::unique_ptr<forms::ScreenCatalog> m_screens;
    QStringList m_opened;
    // Returned by the picture chooser that open() passes to the screen, so a test sets it before
    // clicking btInserirImagem. It is emptied in init.
    QString m_pictureFile;
    QTemporaryDir m_dir;
    // Declared last, so it is destroyed before the message service, rights, session, connection
    // and catalog it was built with. cleanup also resets it after each test.
    std::unique_ptr<shop::TFCadEmpresa> m_screen;

    data::Connection& db() const { return m_dm->connection(); }
    QLineEdit* edit(const char* column) const { return m_screen->edit(QString::fromLatin1(column)); }
    QPushButton* button(const char* name) const { return m_screen->findChild<QPushButton*>(QLatin1String(name)); }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Returns an empty string when no widget has focus, so a comparison fails instead of
    // dereferencing null.
    static QString focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    const QList<ShownMessage>& shown() const { return m_messages->shown(); }

    // QVERIFY inside this void helper returns only from open(). A failed wait is recorded, but the
    // calling test goes on. Waiting for the window to become active is what makes the later focus
    // checks meaningful.
    void open()
    {
        m_screen = std::make_unique<shop::TFCadEmpresa>(forms::ScreenServices{*m_messages, m_rights, m_session}, db(),
                                                        *m_screens, [this](QWidget*) { return m_pictureFile; });
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
    }

    // selectAll makes the typed text replace what the box holds. For example, at the second save
    // "MERCADO CENTRAL II" overwrites "MERCADO CENTRAL" instead of being appended to it.
    void typeInto(const char* column, const QString& text)
    {
        edit(column)->setFocus();
        edit(column)->selectAll();
        typeText(edit(column), text);
    }

    // Writes an 8×6 image, so a stored picture can later be recognised by decoding it and
    // comparing sizes. The file name is lowercased ("BMP" gives logo.bmp), while format goes to
    // save() unchanged. The result of save() is not checked.
    QString writePicture(const char* format)
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = m_dir.filePath(QStringLiteral("logo.%1").arg(QLatin1String(format)).toLower());
        image.save(path, format);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
    }

    // Leaves no company row and no cash register, so open() finds an unregistered shop. The
    // catalog is rebuilt after m_messages because it takes the new message service. The
    // Administrator group lets edits through; aCashierOnlyLooks lowers it.
    void init()
    {
        db().execute(QStringLiteral("delete from EMPRESA"));
        db().execute(QStringLiteral("delete from CADCAIXAS"));
        m_messages = std::make_unique<platform::testing::RecordingMessageService>();
        m_screens = std::make_unique<forms::ScreenCatalog>(*m_messages);
        m_screens->add(QStringLiteral("TFCadCaixas"), [this](const forms::ScreenRequest& r) { m_opened << r.screen; });
        m_opened.clear();
        m_pictureFile.clear();
        m_session.setUserGroup(users::Administrator);
    }

    void cleanup() { m_screen.reset(); }

    void cleanupTestCase()
    {
        m_dm.reset();
        m_scratch.reset();
    }

    // With no EMPRESA row the screen is expected to start in editing mode: Salvar enabled, Alterar
    // disabled, the trade name writable and focused, and nothing shown.
    void anUnregisteredShopOpensReadyToFillIn()
    {
        open();
        QCOMPARE(m_screen->windowTitle(), QStringLiteral("Balcora"));
        QVERIFY(button("btSalvar")->isEnabled());
        QVERIFY(!button("btAlterar")->isEnabled());
        QVERIFY(!edit("NMFANT")->isReadOnly());
        QCOMPARE(focused(), QStringLiteral("edNMFANT"));
        QVERIFY(shown().isEmpty());
    }

    // "kept" is the box's text after focus leaves it. A refused or empty value ends as "../-", and
    // only a refused value also raises a warning. The 14 digits with matching check digits are
    // kept and shown formatted.
    void cnpjIsCheckedWhenLeavingItsBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("refused");
        QTest::newRow("check digits match") << "11222333000181"
                                            << "11.222.333/0001-81" << false;
        QTest::newRow("one digit changed") << "11222333000191"
                                           << "../-" << true;
        QTest::newRow("fewer than fourteen digits") << "1122233300"
                                                    << "../-" << true;
        QTest::newRow("left empty") << ""
                                    << "../-" << false;
    }
    // Key_Home puts the cursor at the start of the box so the digits fill it from the left. Moving
    // focus to IE is what triggers the check.
    void cnpjIsCheckedWhenLeavingItsBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, refused);
        open();
        edit("CNPJ")->setFocus();
        QTest::keyClick(edit("CNPJ"), Qt::Key_Home);
        typeText(edit("CNPJ"), typed);
        edit("IE")->setFocus();

        QCOMPARE(edit("CNPJ")->text(), kept);
        if (!refused) {
            QVERIFY(shown().isEmpty());
            return;
        }
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].icon, MessageIcon::Warning);
        QCOMPARE(shown()[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(shown()[0].text, QStringLiteral("CNPJ inválido!"));
    }

    // Only the legal name is filled. The save must stop at the missing trade name, send focus back
    // to it, stay in editing mode and insert no row.
    void aTradeNameIsRequired()
    {
        open();
        typeInto("RZSOC", QStringLiteral("SEM NOME LTDA"));
        click("btSalvar");
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(shown()[0].text, QStringLiteral("Informe o nome fantasia!"));
        QCOMPARE(focused(), QStringLiteral("edNMFANT"));
        QVERIFY(button("btSalvar")->isEnabled());
        QCOMPARE(db().queryValue(QStringLiteral("select count(*) from EMPRESA")).toInt(), 0);
    }

    void firstSaveRegistersLaterSavesChange()
    {
        open();
        typeInto("NMFANT", QStringLiteral("MERCADO CENTRAL"));
        edit("CNPJ")->setFocus();
        QTest::keyClick(edit("CNPJ"), Qt::Key_Home);
        typeText(edit("CNPJ"), QStringLiteral("11222333000181"));
        typeInto("EMAIL", QStringLiteral("Loja@Mercado.Example"));
        m_messages->queueAnswer(false);
        click("btSalvar");

        QCOMPARE(shown().size(), 2);
        QCOMPARE(shown()[0].caption, QStringLiteral("Informação"));
        QCOMPARE(shown()[0].text, QStringLiteral("Cadastro efetuado com sucesso!"));
        QCOMPARE(shown()[1].caption, QStringLiteral("Cadastro do Caixa"));
        QCOMPARE(shown()[1].icon, MessageIcon::Question);
        QCOMPARE(shown()[1].text,
                 QStringLiteral("É necessário cadastrar um caixa \r\npara realizar operações de Venda, \r\n"
                                "Cadastro de Contas, Fluxo do Caixa, etc. \r\nDeseja cadastrar um caixa agora?"));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(edit("NMFANT")->isReadOnly());
        QVERIFY(!button("btSalvar")->isEnabled());
        QCOMPARE(focused(), QStringLiteral("btAlterar"));
        QCOMPARE(db().queryValue(QStringLiteral("select CNPJ from EMPRESA")).toString(),
                 QStringLiteral("11222333000181"));
        QCOMPARE(db().queryValue(QStringLiteral("select EMAIL from EMPRESA")).toString(),
                 QStringLiteral("loja@mercado.example"));
        const QDateTime registered = db().queryValue(QStringLiteral("select DTCAD from EMPRESA")).toDateTime();
        QVERIFY(registered.isValid());

        // The second time the question is answered Yes: the cash-register registry opens.
        m_messages->clear();
        click("btAlterar");
        QCOMPARE(focused(), QStringLiteral("edNMFANT"));
        typeInto("NMFANT", QStringLiteral("MERCADO CENTRAL II"));
        m_messages->queueAnswer(true);
        click("btSalvar");
        QCOMPARE(shown().size(), 2);
        QCOMPARE(shown()[0].text, QStringLiteral("Alteração efetuada com sucesso!"));
        QCOMPARE(m_opened, QStringList{QStringLiteral("TFCadCaixas")});
        // Changing the company must keep the original registration time and update the one row.
        // The count of 1 shows that no second row was inserted.
        QCOMPARE(db().queryValue(QStringLiteral("select DTCAD from EMPRESA")).toDateTime(), registered);
        QCOMPARE(db().queryValue(QStringLiteral("select NMFANT from EMPRESA")).toString(),
                 QStringLiteral("MERCADO CENTRAL II"));
        QCOMPARE(db().queryValue(QStringLiteral("select count(*) from EMPRESA")).toInt(), 1);
    }

    // The company's name and CNPJ head every receipt: a cashier may look at
    // them, not change them.
    // The PIX receiver is chosen and typed on the screen; a key not valid
    // for its type is refused with the key's box to correct.
    void pixReceiverIsTypedAndSaved()
    {
        // Account 4 is the only CB row, and it is expected at combo index 1, listed as bank,
        // branch and account.
        db().execute(QStringLiteral("delete from CB"));
        db().execute(QStringLiteral("insert into CB (ID_CONTA, NM_BANCO, NR_CONTA, AGENCIA, SALDO) "
                                    "values (4, 'BANCO DO POVO', '777-1', '0042', 0)"));
        open();
        typeInto("NMFANT", QStringLiteral("MERCADO"));
        m_screen->pixKeyType()->setCurrentText(QStringLiteral("CNPJ"));
        // The check digits do not match, so the save must be refused with focus on the key box.
        // The company's own CNPJ box stays empty ("../-"), which shows that the key is checked on
        // its own.
        typeInto("PIX_CHAVE", QStringLiteral("11.222.333/0001-80"));
        typeInto("PIX_NOME", QStringLiteral("Mercado Ação"));
        typeInto("PIX_CIDADE", QStringLiteral("Maceió"));
        QCOMPARE(m_screen->pixAccount()->itemText(1), QStringLiteral("BANCO DO POVO - Ag. 0042 - C/C 777-1"));
        m_screen->pixAccount()->setCurrentIndex(1);
        click("btSalvar");
        QCOMPARE(shown().last().text, QStringLiteral("CNPJ inválido para a chave PIX."));
        QCOMPARE(focused(), QStringLiteral("edPIX_CHAVE"));
        QCOMPARE(edit("CNPJ")->text(), QStringLiteral("../-"));

        typeInto("PIX_CHAVE", QStringLiteral("11.222.333/0001-81"));
        m_messages->queueAnswer(false);
        click("btSalvar");
        // Index 1 because shown()[0] still holds the earlier refusal. The accepted key is stored
        // as digits only, the accents are dropped from the receiver name ("Mercado Ação" becomes
        // "Mercado Acao"), and the account combo is locked after saving.
        QCOMPARE(shown()[1].text, QStringLiteral("Cadastro efetuado com sucesso!"));
        QCOMPARE(edit("PIX_CHAVE")->text(), QStringLiteral("11222333000181"));
        QCOMPARE(edit("PIX_NOME")->text(), QStringLiteral("Mercado Acao"));
        QCOMPARE(db().queryValue(QStringLiteral("select PIX_ID_CONTA from EMPRESA")).toInt(), 4);
        QVERIFY(!m_screen->pixAccount()->isEnabled());
    }

    // The company is saved through CompanyRegistry while the session is still Administrator. Only
    // then is the group lowered to User, so the screen opens with a registered company and Alterar
    // must be denied without unlocking anything.
    void aCashierOnlyLooks()
    {
        shop::CompanyRecord company;
        company.tradeName = QStringLiteral("MERCADO CENTRAL");
        shop::CompanyRegistry(db(), m_session).save(company, QDateTime::currentDateTime());
        m_session.setUserGroup(users::User);
        open();
        QCOMPARE(edit("NMFANT")->text(), QStringLiteral("MERCADO CENTRAL"));
        click("btAlterar");
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].caption, QStringLiteral("Balcora"));
        QCOMPARE(shown()[0].text, platform::accessDeniedText());
        QVERIFY(edit("NMFANT")->isReadOnly());
        QVERIFY(!button("btSalvar")->isEnabled());
    }

    // With a cash register already present, only the success message is expected, so no answer is
    // queued.
    void noCashRegisterQuestionOnceOneExists()
    {
        db().execute(QStringLiteral("insert into CADCAIXAS (NRCAD, NM_CAIXA) values (1, 'CAIXA 01')"));
        open();
        typeInto("NMFANT", QStringLiteral("LOJA"));
        click("btSalvar");
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].text, QStringLiteral("Cadastro efetuado com sucesso!"));
    }

    // The stored bytes are checked by decoding them to the 8×6 size, not by comparing file
    // contents. After btExcluirImagem and a save, IMAGEM must be NULL.
    void thePictureIsChosenShownStoredAndRemoved()
    {
        open();
        typeInto("NMFANT", QStringLiteral("LOJA"));
        m_pictureFile = writePicture("BMP");
        click("btInserirImagem");
        QVERIFY(!m_screen->picture()->pixmap().isNull());
        m_messages->queueAnswer(false);
        click("btSalvar");
        const QByteArray stored = db().queryValue(QStringLiteral("select IMAGEM from EMPRESA")).toByteArray();
        QCOMPARE(QImage::fromData(stored).size(), QSize(8, 6));

        m_messages->clear();
        click("btAlterar");
        click("btExcluirImagem");
        QVERIFY(m_screen->picture()->pixmap().isNull());
        m_messages->queueAnswer(false);
        click("btSalvar");
        QVERIFY(db().queryValue(QStringLiteral("select IMAGEM from EMPRESA")).isNull());
    }

    // The file has a .bmp name but holds text. Inserting it must give one warning and leave the
    // picture empty.
    void aFileThatIsNoPictureIsRefused()
    {
        open();
        m_pictureFile = m_dir.filePath(QStringLiteral("texto.bmp"));
        QFile file(m_pictureFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        click("btInserirImagem");
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].icon, MessageIcon::Warning);
        QVERIFY(m_screen->picture()->pixmap().isNull());
    }

    void closingWhileEditingAsks_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Não keeps the screen open") << false;
        QTest::newRow("Sim closes without saving") << true;
    }
    // Escape while editing asks before leaving. Sim hides the screen and Não keeps it visible. In
    // both cases the typed trade name is never saved.
    void closingWhileEditingAsks()
    {
        QFETCH(bool, answer);
        open();
        typeInto("NMFANT", QStringLiteral("LOJA"));
        m_messages->queueAnswer(answer);
        QTest::keyClick(edit("NMFANT"), Qt::Key_Escape);
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].text, QStringLiteral("Deseja sair sem salvar as alterações?"));
        QCOMPARE(m_screen->isVisible(), !answer);
        QCOMPARE(db().queryValue(QStringLiteral("select count(*) from EMPRESA")).toInt(), 0);
    }
};

QTEST_MAIN(TstCadEmpresa)
#include "tst_tfcadempresa.moc"
