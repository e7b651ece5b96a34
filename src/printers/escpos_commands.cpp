/*
 * Builds the raw ESC/POS byte streams for a receipt and for status requests, and reads the bits of
 * a status answer. A receipt resets the printer, selects the code page, then writes the encoded
 * lines. An optional QR block follows, then the cut and the optional drawer pulse.
 */
#include "printers/escpos_commands.h"

#include "printers/code_pages.h"

namespace printers::escpos {

namespace {

constexpr char Esc = 0x1B;
constexpr char Gs = 0x1D;
constexpr char Dle = 0x10;
constexpr char Eot = 0x04;
constexpr char Lf = 0x0A;

// GS ( k with function `fn` of the QR symbol (cn 49) and its parameters.
QByteArray qrFunction(char fn, const QByteArray& parameters)
{
    // The length counts the cn and fn bytes plus the parameters and is sent low byte first. For
    // example, 3 parameter bytes give a length of 5, sent as 5 then 0.
    const int length = int(parameters.size()) + 2;
    return QByteArray()
        .append(Gs)
        .append('(')
        .append('k')
        .append(char(length & 0xFF))
        .append(char(length >> 8))
        .append(char(49))
        .append(fn)
        .append(parameters);
}

QByteArray qrSymbol(const QString& text)
{
    // The QR data is sent as UTF-8, unlike the lines, which use the code page.
    const QByteArray data = text.toUtf8();
    QByteArray out;
    out.append(Esc).append('a').append(char(1));
    out.append(qrFunction(65, QByteArray().append(char(50)).append(char(0))));
    out.append(qrFunction(67, QByteArray(1, char(6))));
    out.append(qrFunction(69, QByteArray(1, char(49))));
    out.append(qrFunction(80, QByteArray(1, char(48)) + data));
    out.append(qrFunction(81, QByteArray(1, char(48))));
    // After the symbol, a line feed prints it, and alignment goes back to left for whatever
    // follows.
    out.append(Lf).append(Esc).append('a').append(char(0));
    return out;
}

} // namespace

QByteArray receipt(const QStringList& lines, CodePage page, bool drawerPulse, const QString& qrCode)
{
    QByteArray out;
    out.append(Esc).append('@');
    // The code page must be selected before the lines, since encodeText produces bytes in that
    // page.
    out.append(Esc).append('t').append(char(escPosTableNumber(page)));
    for (const QString& line : lines)
        out.append(encodeText(line, page)).append(Lf);
    if (!qrCode.isEmpty())
        out.append(qrSymbol(qrCode));
    // Feed to the cutting position and three more dots, then cut leaving a hinge.
    out.append(Gs).append('V').append(char(66)).append(char(3));
    // Pin 2, on for 50 ms, off for 500 ms.
    if (drawerPulse)
        out.append(Esc).append('p').append(char(0)).append(char(25)).append(char(250));
    return out;
}

QByteArray statusRequest(StatusRequest request) { return QByteArray().append(Dle).append(Eot).append(char(request)); }

// Masks bits 0, 1, 4 and 7 and checks that only 1 and 4 are set. For example, 0x1A passes, while
// 0x13 fails because bit 0 is set.
bool isStatusAnswer(quint8 answer) { return (answer & 0x93) == 0x12; }

} // namespace printers::escpos
