// Qt's standard buttons and dialogs speak Portuguese once the program has
// installed Qt's translations.
#include "platform/ui/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

class TstQtTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Installation runs once before any button is built, and the whole test fails if it reports
    // false.
    void initTestCase() { QVERIFY(platform::installPortugueseQtTexts(*QCoreApplication::instance())); }

    void standardButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << "Cancelar";
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << "&Sim";
        QTest::newRow("No") << int(QDialogButtonBox::No) << "&Não";
        QTest::newRow("Save") << int(QDialogButtonBox::Save) << "Salvar";
    }

    void standardButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        // A box holding just the row's standard button is built, and that button's text must equal
        // the Portuguese label, accelerator ampersand included for Yes and No.
        const QDialogButtonBox box{QDialogButtonBox::StandardButtons(button)};
        QCOMPARE(box.button(QDialogButtonBox::StandardButton(button))->text(), text);
    }
};

QTEST_MAIN(TstQtTranslations)
#include "tst_qt_translations.moc"
