/*
 * Prepares what the demo shop shows at first login by rewriting rows already in the server
 * database. It stores the company's CNPJ as digits along with a logo built in memory as an
 * uncompressed 24-bit BMP. logoBitmap paints the pixels and prefixes the headers, using appendLe32
 * and appendLe16 for their little-endian fields. It then adds one open payable and one open
 * receivable dated relative to now, and reshapes stock so the first two products sit below their
 * minimum.
 */
#include "demo_reminders.h"

#include "core/cnpj.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QByteArray>
#include <QtEndian>

namespace admin {

namespace {

const QString Registrar = QStringLiteral("adm");

void appendLe32(QByteArray& bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void appendLe16(QByteArray& bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

// A 24-bit bitmap of the shop's logo: a green rounded badge with a white
// basket-like band, drawn pixel by pixel (the tool has no painting library).
QByteArray logoBitmap()
{
    const int width = 160;
    const int height = 120;
    // Each BMP row is padded to a multiple of four bytes. 160 * 3 = 480 already is one, so rowSize
    // is 480 and pixels holds 57600 bytes.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    QByteArray pixels(rowSize * height, '\0');
    for (int y = 0; y < height; ++y) {
        const int top = height - 1 - y; // rows are stored bottom-up
        for (int x = 0; x < width; ++x) {
            int r = 255, g = 255, b = 255;
            const int dx = x - width / 2;
            const int dy = top - height / 2;
            // True inside an ellipse centred on the image with half-width 70 and half-height 52.5
            // pixels. The test is dx²/70² + dy²/52.5² < 1, multiplied through by 9 * 70².
            const bool badge = dx * dx * 9 + dy * dy * 16 < 70 * 70 * 9;
            if (badge) {
                r = 30;
                // Green brightens downward, from 120 at the top row to 159 at the bottom.
                g = 120 + top / 3;
                b = 60;
                const bool band = top > 52 && top < 70 && x > 38 && x < 122;
                const bool handle = (top > 30 && top <= 52) && (x == 52 || x == 53 || x == 106 || x == 107);
                const bool handleTop = (top == 30 || top == 31) && x >= 52 && x <= 107;
                const bool body = top >= 70 && top < 88 && x > 46 + (top - 70) / 2 && x < 114 - (top - 70) / 2;
                if (band || handle || handleTop || body) {
                    r = 255;
                    g = 248;
                    b = 230;
                }
            }
            const int at = y * rowSize + x * 3;
            // BMP stores each pixel as blue, green, red.
            pixels[at] = static_cast<char>(b);
            pixels[at + 1] = static_cast<char>(g);
            pixels[at + 2] = static_cast<char>(r);
        }
    }
    // A 14-byte file header plus a 40-byte info header puts the pixels at offset 54. The positive
    // height marks rows as bottom-up, and compression 0 means raw pixels.
    QByteArray bmp("BM");
    appendLe32(bmp, static_cast<quint32>(54 + pixels.size()));
    appendLe32(bmp, 0);
    appendLe32(bmp, 54);
    appendLe32(bmp, 40);
    appendLe32(bmp, width);
    appendLe32(bmp, height);
    appendLe16(bmp, 1);
    appendLe16(bmp, 24);
    appendLe32(bmp, 0);
    appendLe32(bmp, static_cast<quint32>(pixels.size()));
    appendLe32(bmp, 2835);
    appendLe32(bmp, 2835);
    appendLe32(bmp, 0);
    appendLe32(bmp, 0);
    return bmp + pixels;
}

} // namespace

void addReminderDemo(data::Transaction& tr, const QDateTime& now)
{
    // The company keeps its tax number as digits, and gets its logo.
    const QString cnpj = tr.queryValue(QStringLiteral("select first 1 CNPJ from EMPRESA order by CODEMP")).toString();
    // The update has no where clause, so every EMPRESA row gets the first company's digits and the
    // logo.
    tr.execute(QStringLiteral("update EMPRESA set CNPJ = ?, IMAGEM = ?"), {core::cnpj::digitsOf(cnpj), logoBitmap()});

    // Due today, registered 20 days ago, with nothing paid yet.
    tr.execute(QStringLiteral("insert into CAP (CODCAP, PARCELADO, NRPARCATU, TOTPARC, VLCAP, VLCOBRADO, VLPG, SLDDEV, "
                              "DESCRCAP, TPDOC, NRDOC, SITCAP, DTVENC, DTCAD, HRCAD, USUARIO, NRAFCAIXA) values "
                              "(next value for CAP, 'Não', 1, 1, 1850.00, 1850.00, 0, 1850.00, ?, 'BOLETO', '000123', "
                              "'ABERTA', ?, ?, ?, ?, 0)"),
               {QStringLiteral("ALUGUEL DA LOJA"), now.date(), now.date().addDays(-20), now.time(), Registrar});

    data::Statement customer(tr, QStringLiteral("select first 1 CODCLI, NMCLI from CLIENTE order by CODCLI"));
    customer.execute();
    const bool hasCustomer = customer.next();
    const QVariant code = hasCustomer ? customer.value(0) : QVariant();
    const QVariant name = hasCustomer ? customer.value(1) : QVariant();
    // Due five days ago and registered 65 days ago, so it shows as overdue. With no customer,
    // CODCLI and NMCLI go in as null.
    tr.execute(
        QStringLiteral("insert into CAR (CODCAR, NRPARC, QTDPARC, VLCAR, VLCOBRADO, VLPG, SLDDEV, DESCRCAR, TPDOC, "
                       "NRDOC, CODCLI, NMCLI, SITCAR, DTVENC, DTCAD, HRCAD, USUARIO, NRAFCAIXA) values "
                       "(next value for CAR, 2, 3, 96.40, 96.40, 0, 96.40, ?, 'CREDIÁRIO', '000045', ?, ?, 'ABERTA', "
                       "?, ?, ?, ?, 0)"),
        {QStringLiteral("COMPRA A PRAZO - PARCELA 2/3"), code, name, now.date().addDays(-5), now.date().addDays(-65),
         now.time(), Registrar});

    // Exactly two monitored products run low: the first two of the catalogue.
    tr.execute(QStringLiteral("update PRODUTO set QTDESTATU = QTDESTMIN + 24 where QTDESTATU <= QTDESTMIN"));
    // Must follow the lift above, or products already at or below their minimum would also show as
    // low.
    tr.execute(QStringLiteral("update PRODUTO set MOSTRA_ESTQ_BAIXO = 'Sim', QTDESTMIN = 10, QTDESTATU = 3 "
                              "where CODPROD in (select first 2 CODPROD from PRODUTO order by CODPROD)"));
}

} // namespace admin
