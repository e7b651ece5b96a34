// The window appearance editor over a live main-window surface, an install
// root of its own and a real server database (for the receipt message):
// previews, the ConfigZoz.ini values it writes, and the receipt message's
// line width.
#include "app/main_window_surface.h"
#include "app/tfcentralizar.h"
#include "data/data_module.h"
#include "forms/testing/typing.h"
#include "platform/ini_file.h"
#include "platform/testing/recording_message_service.h"
#include "shop/receipt_message.h"
#include "support/scratch_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using platform::MessageIcon;
using platform::testing::ShownMessage;

// Each test gets a fresh install root, surface and message recorder, while one server database
// serves the whole case. The screen is only built when a test calls open(), after the test has
// written the settings it needs.
class TstCentralizar : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<data::DataModule> m_dm;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<platform::InstallRoot> m_root;
    std::unique_ptr<platform::testing::RecordingMessageService> m_messages;
    std::unique_ptr<shop::ReceiptMessage> m_receipt;
    std::unique_ptr<app::MainSurface> m_surface;
    std::unique_ptr<app::TFCentralizar> m_screen;
    // The colour-picker callback given to the screen answers with this value. Each test sets it
    // before clicking a colour button, and init resets it to an invalid QColor.
    QColor m_nextColour;

    // A new IniFile is made on every call, so the value is what the screen has written to the
    // file, not what it only previews.
    QString ini(const char* section, const char* key) const
    {
        return platform::IniFile(m_root->configZozIni()).readString(QLatin1String(section), QLatin1String(key));
    }
    const QList<ShownMessage>& shown() const { return m_messages->shown(); }

    // Writes each (section, key, value) triple into ConfigZoz.ini and saves it. Tests call this
    // before open(), so the surface and the screen both start from these values.
    void writeConfig(const QList<std::tuple<const char*, const char*, const char*>>& values)
    {
        platform::IniFile config(m_root->configZozIni());
        for (const auto& [section, key, value] : values)
            config.writeString(QLatin1String(section), QLatin1String(key), QString::fromUtf8(value));
        QVERIFY(config.save());
    }

    void open()
    {
        // The surface is styled from the file first, so the screen opens over a window that
        // already looks the way the settings say.
        m_surface->applyStyle(platform::IniFile(m_root->configZozIni()));
        // The first callback stands in for the colour choice and returns m_nextColour; the second
        // always answers with an empty string.
        m_screen = std::make_unique<app::TFCentralizar>(
            *m_messages, *m_surface, *m_root, *m_receipt, [this](const QColor&, QWidget*) { return m_nextColour; },
            [](QWidget*) { return QString(); });
        m_screen->show();
        // Waiting for exposure makes the later isVisible() checks on group bodies refer to a
        // window that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One server-schema scratch database and one data module connected to it are kept for all
        // tests of the case.
        m_scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Schema::Server);
        m_dm = std::make_unique<data::DataModule>(data::Role::Server);
        m_dm->connect(m_scratch->params());
    }

    void init()
    {
        // The database outlives each test, so rows left in MSGCF by an earlier test are removed
        // here.
        m_dm->connection().execute(QStringLiteral("delete from MSGCF"));
        // A new temporary directory per test keeps settings written by one test from reaching the
        // next.
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = std::make_unique<platform::InstallRoot>(m_dir->path());
        m_messages = std::make_unique<platform::testing::RecordingMessageService>();
        m_receipt = std::make_unique<shop::ReceiptMessage>(m_dm->connection());
        m_surface = std::make_unique<app::MainSurface>();
        m_surface->resize(1000, 700);
        m_surface->show();
        m_nextColour = QColor();
    }

    void cleanup()
    {
        // The screen was built over the surface, so it is destroyed first.
        m_screen.reset();
        m_surface.reset();
    }

    void cleanupTestCase()
    {
        // The data module's connection goes before the scratch database it was opened on.
        m_dm.reset();
        m_scratch.reset();
    }

    void opensOnTheWindowAsItIs()
    {
        // Text 1 gets the style flags "TTFF", which the style box shows as bold and italic; the
        // sale form and wallpaper values are checked further down.
        writeConfig({{"TEXTO1", "CAPTION", "Mercado Central"},
                     {"TEXTO1", "FONT.STYLE", "TTFF"},
                     {"TEXTO1", "ALIGNMENT", "taCenter"},
                     {"TEXTO1", "LEFT", "40"},
                     {"TEXTO1", "TOP", "30"},
                     {"FORMVENDAS", "LOCITEM", "Descrição do Produto"},
                     {"FORMVENDAS", "MODELOCUPOM", "1"},
                     {"WALLPAPER", "ALIGN", "alClient"},
                     {"WALLPAPER", "PICTURE", "/sem/imagem.png"}});
        m_receipt->save(QStringLiteral("VOLTE SEMPRE"));
        open();
        const auto& text1 = m_screen->textControls(0);
        QCOMPARE(text1.text->text(), QStringLiteral("Mercado Central"));
        QCOMPARE(text1.style->currentText(), QStringLiteral("Negrito e Itálico"));
        QCOMPARE(text1.alignment->currentText(), QStringLiteral("Centro"));
        QCOMPARE(text1.left->text(), QStringLiteral("40"));
        QCOMPARE(text1.top->text(), QStringLiteral("30"));
        QVERIFY(!m_screen->textControls(2).text->isEnabled());
        QVERIFY(m_screen->itemLocation(2)->isChecked());
        // MODELOCUPOM "1" is shown as the A4 receipt model.
        QCOMPARE(m_screen->receiptModel()->currentText(), QStringLiteral("Tamanho A4"));
        QCOMPARE(m_screen->placement()->currentText(), QStringLiteral("Toda a tela"));
        QCOMPARE(m_screen->picturePath()->text(), QStringLiteral("/sem/imagem.png"));
        QCOMPARE(m_screen->receiptMessage()->toPlainText(), QStringLiteral("VOLTE SEMPRE"));
        // Loading the stored message does not count as an edit, so its save button starts
        // disabled.
        QVERIFY(!m_screen->saveMessageButton()->isEnabled());
        // No setting gives a step, so the caption shows the starting value of 25.
        QCOMPARE(m_screen->stepCaption()->text(), QStringLiteral("Progressão do deslocamento: 25"));
        // Only the first text's group is open.
        for (int g = 0; g < 5; ++g)
            QCOMPARE(m_screen->groupBody(g)->isVisible(), g == 1);
        // Clicking group 4's header closes group 1 and opens group 4.
        m_screen->groupHeader(4)->click();
        for (int g = 0; g < 5; ++g)
            QCOMPARE(m_screen->groupBody(g)->isVisible(), g == 4);
    }

    void theStyleChoiceSetsBoldAndItalicOnly_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("saved");
        // FONT.STYLE holds four T/F flags. The choice sets only the first (bold) and the second
        // (italic); the third and fourth pass through from before. For example, "TFTF" with
        // "Itálico" becomes "FTTF".
        QTest::newRow("bold and italic") << "FFFF"
                                         << "Negrito e Itálico"
                                         << "TTFF";
        QTest::newRow("italic, underline kept") << "TFTF"
                                                << "Itálico"
                                                << "FTTF";
        QTest::newRow("bold, strike-out kept") << "FTFT"
                                               << "Negrito"
                                               << "TFFT";
        QTest::newRow("normal") << "TTFF"
                                << "Normal"
                                << "FFFF";
    }
    void theStyleChoiceSetsBoldAndItalicOnly()
    {
        QFETCH(QString, before);
        QFETCH(QString, choice);
        QFETCH(QString, saved);
        writeConfig({{"TEXTO2", "FONT.STYLE", qPrintable(before)}});
        open();
        m_screen->textControls(1).style->setCurrentText(choice);
        // saved[0] is the bold flag, checked on the surface before anything is saved.
        QCOMPARE(m_surface->text2()->font().bold(), saved[0] == QLatin1Char('T')); // previewed at once
        QCOMPARE(ini("TEXTO2", "FONT.STYLE"), before);                             // written only when saved
        m_screen->saveButton()->click();
        QCOMPARE(ini("TEXTO2", "FONT.STYLE"), saved);
        // A successful save reports exactly once, with an information caption.
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].caption, QStringLiteral("Informação"));
        QCOMPARE(shown()[0].text, QStringLiteral("Gravação efetuada com sucesso!"));
    }

    void movesAndColoursArePreviewedThenSaved()
    {
        // TRANSPARENT "1" is why the box colour button starts disabled below.
        writeConfig({{"TEXTO1", "LEFT", "100"}, {"TEXTO1", "TOP", "50"}, {"TEXTO1", "TRANSPARENT", "1"}});
        open();
        const auto& text1 = m_screen->textControls(0);
        // Each move button shifts text 1 by the step. From (100, 50), two steps of 10 to the right
        // and one up give (120, 40).
        m_screen->stepSlider()->setValue(10);
        QCOMPARE(m_screen->stepCaption()->text(), QStringLiteral("Progressão do deslocamento: 10"));
        text1.moveRight->click();
        text1.moveRight->click();
        text1.moveUp->click();
        QCOMPARE(m_surface->text1()->pos(), QPoint(120, 40));
        QCOMPARE(text1.left->text(), QStringLiteral("120"));
        QCOMPARE(text1.top->text(), QStringLiteral("40"));
        QVERIFY(!text1.boxColour->isEnabled());
        text1.transparent->click();
        QVERIFY(text1.boxColour->isEnabled());
        m_nextColour = QColor(0x10, 0x20, 0x30);
        text1.textColour->click();
        QCOMPARE(m_surface->text1()->palette().color(QPalette::WindowText), m_nextColour);
        m_nextColour = QColor(255, 0, 0);
        // The window colour button has no accessor, so it is found by object name.
        m_screen->findChild<QPushButton*>(QStringLiteral("btCorJanela"))->click();
        QCOMPARE(m_surface->colour(), QColor(255, 0, 0));

        m_screen->saveButton()->click();
        QCOMPARE(ini("TEXTO1", "LEFT"), QStringLiteral("120"));
        QCOMPARE(ini("TEXTO1", "TOP"), QStringLiteral("40"));
        QCOMPARE(ini("TEXTO1", "TRANSPARENT"), QStringLiteral("0"));
        // Colours are stored as one integer with red in the lowest byte: red 0x10, green 0x20 and
        // blue 0x30 give 0x302010.
        QCOMPARE(ini("TEXTO1", "FONT.COLOR"), QString::number(0x302010));
        QCOMPARE(ini("FORMPRINC", "COLOR"), QString::number(0x0000FF));
        // Neither of these keys was in the file, yet saving writes alNone and 0 for them.
        QCOMPARE(ini("WALLPAPER", "ALIGN"), QStringLiteral("alNone"));
        QCOMPARE(ini("FORMVENDAS", "MODELOCUPOM"), QStringLiteral("0"));
    }

    void saleSettingsAreWrittenAtOnce()
    {
        writeConfig({{"TEXTO1", "CAPTION", "Antes"}});
        open();
        // These sale-form settings reach the file on the click itself, with no save and no
        // message.
        m_screen->itemLocation(1)->click();
        QCOMPARE(ini("FORMVENDAS", "LOCITEM"), QStringLiteral("Qtd. * Cód. Cadastro"));
        m_nextColour = QColor(0, 128, 192);
        m_screen->findChild<QPushButton*>(QStringLiteral("btCorVendas"))->click();
        // The value is blue*65536 + green*256 + red, so 192*65536 + 128*256 + 0 = 12615680.
        QCOMPARE(ini("FORMVENDAS", "COLOR"), QStringLiteral("12615680"));
        // The immediate write leaves text settings that were never saved untouched.
        QCOMPARE(ini("TEXTO1", "CAPTION"), QStringLiteral("Antes"));
        QVERIFY(shown().isEmpty());
    }

    void aFailedSaveLeavesThePreviousFileIntact()
    {
        // The settings file is a link the program refuses to write through.
        const QString real = m_dir->filePath(QStringLiteral("real.ini"));
        {
            platform::IniFile config(real);
            config.writeString(QStringLiteral("TEXTO1"), QStringLiteral("CAPTION"), QStringLiteral("Antes"));
            QVERIFY(config.save());
        }
        QFile original(real);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();
        // From here on, ConfigZoz.ini is a symbolic link to real.ini.
        QVERIFY(QFile::link(real, m_root->configZozIni()));
        open();
        m_screen->textControls(0).text->setFocus();
        m_screen->textControls(0).text->selectAll();
        // Typing replaces text 1's caption in the preview before the save is attempted.
        forms::testing::typeText(m_screen->textControls(0).text, QStringLiteral("Depois"));
        m_screen->saveButton()->click();

        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].icon, MessageIcon::Error);
        QCOMPARE(shown()[0].caption, QStringLiteral("Erro"));
        QCOMPARE(shown()[0].text, QStringLiteral("Não foi possível gravar as configurações!"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        // The bytes on disk still match those read before the failed save.
        QCOMPARE(original.readAll(), before);
        QCOMPARE(m_surface->text1()->text(), QStringLiteral("Depois")); // the preview stays until the next start

        m_messages->clear();
        // The immediate sale-form write goes through the same link and reports the same error.
        m_screen->itemLocation(2)->click();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].text, QStringLiteral("Não foi possível gravar as configurações!"));
    }

    void theReceiptMessageBreaksLinesAtFortyTwoCharacters()
    {
        open();
        QPlainTextEdit* box = m_screen->receiptMessage();
        box->setFocus();
        // 41 characters fit on one line without a break.
        forms::testing::typeText(box, QString(41, QLatin1Char('A')));
        QCOMPARE(box->toPlainText(), QString(41, QLatin1Char('A')));
        // The 42nd character fills the line, so a line break is added right after it, and the next
        // character starts the second line.
        forms::testing::typeText(box, QStringLiteral("B"));
        QCOMPARE(box->toPlainText(), QString(41, QLatin1Char('A')) + QStringLiteral("B\n"));
        forms::testing::typeText(box, QStringLiteral("C"));
        QCOMPARE(box->toPlainText(), QString(41, QLatin1Char('A')) + QStringLiteral("B\nC"));
        // Typing into the box enabled the message's save button.
        QVERIFY(m_screen->saveMessageButton()->isEnabled());

        m_screen->saveMessageButton()->click();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(shown()[0].caption, QStringLiteral("Informação"));
        QCOMPARE(shown()[0].text, QStringLiteral("Mensagem gravada com sucesso!"));
        // Saving disables the button again until the next edit, and the database holds the text
        // with its inserted break.
        QVERIFY(!m_screen->saveMessageButton()->isEnabled());
        QCOMPARE(m_receipt->read(), QString(41, QLatin1Char('A')) + QStringLiteral("B\nC"));
    }

    void theReceiptMessageKeepsTo255Characters()
    {
        open();
        QPlainTextEdit* box = m_screen->receiptMessage();
        box->setFocus();
        // Inserting 300 characters at once keeps only 255, and the stored message is exactly that
        // long.
        box->insertPlainText(QString(300, QLatin1Char('x')));
        QCOMPARE(box->toPlainText().size(), 255);
        m_screen->saveMessageButton()->click();
        QCOMPARE(m_receipt->read().size(), 255);
    }
};

QTEST_MAIN(TstCentralizar)
#include "tst_tfcentralizar.moc"
