// QR codes: what is drawn reads back as the text it was made of.
#include "core/money.h"
#include "core/pix_payload.h"
#include "reports/qr_code.h"
#include "support/qr_reader.h"

#include <QPainter>
#include <QTest>

class TstQrCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modulePixels");
        // A PIX payload built from a phone key, name, city, amount and reference, drawn at 4
        // pixels per module.
        QTest::newRow("PIX code") << core::pix::payload({QStringLiteral("+5511987654321"), QStringLiteral("Mercadinho"),
                                                         QStringLiteral("Curitiba")},
                                                        core::Money::fromUnits(1234567800), QStringLiteral("VENDA12"))
                                  << 4;
        // A much longer payload at only 2 pixels per module, the densest image the reader is asked
        // to decode.
        QTest::newRow("longest key, small modules")
            << core::pix::payload({QString(64, QLatin1Char('a')) + QStringLiteral("@exemplo.com"),
                                   QStringLiteral("Comercio de Confeccoes Ac"), QStringLiteral("Governador Vala")},
                                  core::Money::fromUnits(99999999900), QStringLiteral("VENDA123456789"))
            << 2;
    }
    void readBack()
    {
        QFETCH(QString, text);
        QFETCH(int, modulePixels);
        const reports::QrCode code = reports::qrCode(text);
        QVERIFY(!code.isNull());
        const QImage image = reports::qrImage(code, modulePixels);
        // The image is the code plus 8 modules, a 4-module quiet zone on each side: a code of 25
        // modules at 4 px gives (25 + 8) × 4 = 132 px.
        QCOMPARE(image.width(), (code.size + 8) * modulePixels);
        // The reader must find exactly one code, and it must decode to the original text.
        QCOMPARE(readQrCodes(image), QStringList{text});
    }

    // Drawn into a box of another shape: centred, square, still readable.
    void drawnIntoABox()
    {
        const QString text = QStringLiteral("00020126330014br.gov.bcb.pix");
        QImage page(600, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        // The box is 400 × 260 at (100, 20); the square can be no wider than 260, and centring
        // puts its left edge at 100 + (400 − 260) / 2 = 170 or further right.
        reports::drawQrCode(painter, reports::qrCode(text), QRectF(100, 20, 400, 260));
        painter.end();
        QCOMPARE(readQrCodes(page), QStringList{text});
        // x = 120 lies inside the box but left of x = 170, so nothing is drawn there.
        QCOMPARE(page.pixelColor(120, 150), QColor(Qt::white)); // left of the centred square
    }

    // Empty text yields a null code, not an empty symbol.
    void nothingToEncode() { QVERIFY(reports::qrCode(QString()).isNull()); }
};

QTEST_MAIN(TstQrCode)
#include "tst_qr_code.moc"
