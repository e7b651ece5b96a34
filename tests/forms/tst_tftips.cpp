// The help screen over the help texts a new install root receives: each text
// a registry names is there and shows under its title; a text that cannot be
// read leaves the single error line.
#include "forms/tftips.h"
#include "platform/help_texts.h"
#include "platform/install_root.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

class TstTips : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theShippedTextsShowUnderTheirTitles_data()
    {
        // Each row pairs a help file with the heading it is opened under and a phrase its text
        // must contain, so a wrong or empty text fails on its own row.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("users") << "caduser.html"
                               << "CADASTRO DE USUÁRIOS"
                               << "Confirmar Senha";
        QTest::newRow("products") << "cadprod.html"
                                  << "CADASTRO DE PRODUTOS"
                                  << "Estoque Mínimo";
        QTest::newRow("purchase orders") << "cadpedcompras.html"
                                         << "CADASTRO DE PEDIDOS DE COMPRAS"
                                         << "Incluir item no pedido";
        QTest::newRow("terminals") << "terminal.html"
                                   << "CADASTRO DE TERMINAIS"
                                   << "Vincular Máquina";
        QTest::newRow("index") << "indice.html"
                               << "ÍNDICE DA AJUDA"
                               << "Cadastro de Pedidos de Compras";
    }
    void theShippedTextsShowUnderTheirTitles()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, mentions);
        QTemporaryDir dir;
        // Each row starts from an empty temporary root, so the only texts present are those
        // installHelpTexts wrote; a false return fails the row before the screen opens.
        const platform::InstallRoot root(dir.path());
        QVERIFY(platform::installHelpTexts(root));

        // The screen takes the heading and a full path; the window title stays the program name
        // whatever heading is passed.
        forms::TFTips tips(title, root.entry(QStringLiteral("Ajuda/") + file));
        QCOMPARE(tips.windowTitle(), QStringLiteral("Balcora"));
        QCOMPARE(tips.heading()->text(), title);
        QVERIFY(tips.text()->isReadOnly());
        // The file name goes into the failure message so a failing row shows which text lacked its
        // phrase.
        QVERIFY2(tips.text()->toPlainText().contains(mentions), qPrintable(file));
        // No '<' in the plain text means the file was rendered as HTML rather than shown as
        // source.
        QVERIFY(!tips.text()->toPlainText().contains(QLatin1Char('<')));
    }

    // The index leads to every page; a link leaving the help folder leads
    // nowhere.
    void linksStayInTheHelpFolder_data()
    {
        // Two rows name pages in the help folder and expect their text; the parent-folder,
        // sub-folder, web and non-html rows all expect the index heading, because those links must
        // leave the index in place.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("shows");
        QTest::newRow("a page") << "caduser.html"
                                << "Confirmar Senha";
        QTest::newRow("another page") << "terminal.html"
                                      << "Vincular Máquina";
        QTest::newRow("up a folder") << "../segredo.html"
                                     << "Índice da Ajuda";
        QTest::newRow("a sub-folder") << "sub/caduser.html"
                                      << "Índice da Ajuda";
        QTest::newRow("the web") << "http://127.0.0.1/caduser.html"
                                 << "Índice da Ajuda";
        QTest::newRow("not a page") << "segredo.txt"
                                    << "Índice da Ajuda";
    }
    void linksStayInTheHelpFolder()
    {
        QFETCH(QString, link);
        QFETCH(QString, shows);
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        QVERIFY(platform::installHelpTexts(root));
        // The sub-folder gets a real copy of a page, so that row fails only if the link is
        // followed, not because its target is missing.
        QVERIFY(QDir().mkpath(root.entry(QStringLiteral("Ajuda/sub"))));
        QFile::copy(root.entry(QStringLiteral("Ajuda/caduser.html")),
                    root.entry(QStringLiteral("Ajuda/sub/caduser.html")));
        forms::TFTips tips(QStringLiteral("ÍNDICE DA AJUDA"), root.entry(QStringLiteral("Ajuda/indice.html")));
        // Taken from toHtml because the link targets live in the markup and are not part of the
        // plain text.
        const QString index = tips.text()->toHtml();
        for (const char* page : {"caduser.html", "cadprod.html", "cadpedcompras.html", "terminal.html"})
            QVERIFY2(index.contains(QString::fromLatin1(page)), page);
        // anchorClicked is emitted directly, as a click on that link would, so the screen's own
        // handler decides what to show.
        Q_EMIT tips.text()->anchorClicked(QUrl(link));
        // On failure the first 80 characters of the shown text are printed, enough to tell which
        // page replaced the index.
        QVERIFY2(tips.text()->toPlainText().contains(shows), qPrintable(tips.text()->toPlainText().left(80)));
    }

    void anUnreadableTextLeavesTheErrorLine_data()
    {
        // A folder at the path exists yet cannot be read as a file, so both rows must end in the
        // same error line.
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("missing file") << false;
        QTest::newRow("a folder of that name") << true;
    }
    void anUnreadableTextLeavesTheErrorLine()
    {
        QFETCH(bool, asFolder);
        QTemporaryDir dir;
        // The path is never written as a file; in the folder row a directory takes its name.
        const QString path = dir.filePath(QStringLiteral("caduser.html"));
        if (asFolder)
            QVERIFY(QDir().mkdir(path));
        forms::TFTips tips(QStringLiteral("CADASTRO DE USUÁRIOS"), path);
        // The whole text must equal the error line, so nothing from a partial read may sit beside
        // it.
        QCOMPARE(tips.text()->toPlainText(), QStringLiteral("***NÃO FOI POSSÍVEL CARREGAR A AJUDA***"));
    }

    void installingKeepsATextTheShopEdited()
    {
        QTemporaryDir dir;
        const platform::InstallRoot root(dir.path());
        // The help folder is made by hand and one page written before installing, standing for a
        // text the shop changed.
        QVERIFY(QDir().mkpath(root.helpDir()));
        QFile edited(root.entry(QStringLiteral("Ajuda/terminal.html")));
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("<p>Texto da loja</p>");
        edited.close();

        // Installing over it still succeeds and still adds the other four pages, compared by name
        // in sorted order.
        QVERIFY(platform::installHelpTexts(root));
        QCOMPARE(QDir(root.helpDir()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"cadpedcompras.html", "cadprod.html", "caduser.html", "indice.html", "terminal.html"}));
        QVERIFY(edited.open(QIODevice::ReadOnly));
        // The edited bytes come back unchanged, so an existing page is kept rather than replaced.
        QCOMPARE(edited.readAll(), QByteArray("<p>Texto da loja</p>"));
    }
};

QTEST_MAIN(TstTips)
#include "tst_tftips.moc"
