// The sale screen's section of ConfigZoz.ini read and written back.
#include "platform/ini_file.h"
#include "pos/ui/sale_screen_settings.h"

#include <QApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>

using pos::SaleScreenSettings;
using pos::SaleSearchMode;

Q_DECLARE_METATYPE(SaleSearchMode)

class TstSaleScreenSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each stored pair read, then written to a file of its own: the values
    // come back as they were stored, a system colour as the same system colour.
    void roundTrip_data()
    {
        // Columns: the raw LOCITEM and COLOR texts as stored, the search mode the location text
        // must read as, and the colour the grid must then show.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<SaleSearchMode>("mode");
        QTest::addColumn<QColor>("shown");
        // 12615680 is 0xC08000; read as 0x00BBGGRR (see chosenColour) that is blue 0xC0 = 192,
        // green 0x80 = 128 and red 0, the expected colour.
        QTest::newRow("barcode, blue-green") << "Qtd. * Cód. Barras"
                                             << "12615680" << SaleSearchMode::Barcode << QColor(0, 128, 192);
        // 255 is 0x0000FF, so only the low red byte is set: pure red.
        QTest::newRow("registry code, red") << "Qtd. * Cód. Cadastro"
                                            << "255" << SaleSearchMode::RegistryCode << QColor(255, 0, 0);
        // The expected colour is taken from the running application's palette, so this row holds
        // whatever the style gives the Button role rather than a fixed RGB.
        QTest::newRow("name, button face")
            << "Descrição do Produto"
            << "-16777201" << SaleSearchMode::Description << QApplication::palette().color(QPalette::Button);
        QTest::newRow("window background, 0x80 form")
            << "Qtd. * Cód. Barras"
            << "2147483653" << SaleSearchMode::Barcode << QApplication::palette().color(QPalette::Base);
        // The expected value is an invalid QColor: for this stored number gridColour() gives no
        // colour at all, not the default grid colour.
        QTest::newRow("no colour") << "Qtd. * Cód. Barras"
                                   << "536870911" << SaleSearchMode::Barcode << QColor();
    }
    void roundTrip()
    {
        QFETCH(QString, location);
        QFETCH(QString, colour);
        QFETCH(SaleSearchMode, mode);
        QFETCH(QColor, shown);
        // Each row gets its own temporary directory, removed when `dir` goes out of scope, so rows
        // never read each other's files.
        QTemporaryDir dir;
        platform::IniFile stored(dir.filePath(QStringLiteral("ConfigZoz.ini")));
        stored.writeString(QStringLiteral("FORMVENDAS"), QStringLiteral("LOCITEM"), location);
        stored.writeString(QStringLiteral("FORMVENDAS"), QStringLiteral("COLOR"), colour);

        // read() maps the LOCITEM text to a search mode and keeps COLOR as a number that
        // gridColour() turns into a colour.
        const SaleScreenSettings settings = SaleScreenSettings::read(stored);
        QCOMPARE(settings.searchMode, mode);
        QCOMPARE(settings.gridColour(), shown);

        // Writing into a fresh file and reading it through a new IniFile checks what actually
        // reached disk, not what the writer still holds in memory.
        platform::IniFile written(dir.filePath(QStringLiteral("again.ini")));
        settings.write(written);
        QVERIFY(written.save());
        const platform::IniFile back(written.path());
        // Compared as text: write() must store the value it read, so a system colour goes back as
        // its stored number, not as the palette RGB it resolved to.
        QCOMPARE(back.readString(QStringLiteral("FORMVENDAS"), QStringLiteral("LOCITEM")), location);
        QCOMPARE(back.readString(QStringLiteral("FORMVENDAS"), QStringLiteral("COLOR")), colour);
    }

    // A missing section or a value the screen does not know reads as the default.
    void defaults_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("colour");
        // A null location means nothing is written, leaving the FORMVENDAS section absent.
        QTest::newRow("nothing stored") << QString() << QString();
        QTest::newRow("unknown values") << "Código"
                                        << "azul";
    }
    void defaults()
    {
        QFETCH(QString, location);
        QFETCH(QString, colour);
        QTemporaryDir dir;
        platform::IniFile stored(dir.filePath(QStringLiteral("ConfigZoz.ini")));
        // isNull, not isEmpty, tells "nothing stored" from stored values; either way the settings
        // must read as barcode mode with the 0,128,192 grid colour.
        if (!location.isNull()) {
            stored.writeString(QStringLiteral("FORMVENDAS"), QStringLiteral("LOCITEM"), location);
            stored.writeString(QStringLiteral("FORMVENDAS"), QStringLiteral("COLOR"), colour);
        }
        const SaleScreenSettings settings = SaleScreenSettings::read(stored);
        QCOMPARE(settings.searchMode, SaleSearchMode::Barcode);
        QCOMPARE(settings.gridColour(), QColor(0, 128, 192));
    }

    // A colour chosen is kept as its 0x00BBGGRR value.
    void chosenColour()
    {
        SaleScreenSettings settings;
        settings.setGridColour(QColor(1, 2, 3));
        // 0x030201 holds red 1 in the low byte, green 2 in the next and blue 3 in the highest, the
        // 0x00BBGGRR order.
        QCOMPARE(settings.gridColourValue, qint64(0x030201));
        QCOMPARE(settings.gridColour(), QColor(1, 2, 3));
    }
};

QTEST_MAIN(TstSaleScreenSettings)
#include "tst_sale_screen_settings.moc"
