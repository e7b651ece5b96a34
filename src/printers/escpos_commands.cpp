#include "printers/escpos_commands.h"

#include "printers/code_pages.h"

namespace printers::escpos {

namespace {

constexpr char Esc = 0x1B;
constexpr char Gs = 0x1D;
constexpr char Dle = 0x10;
constexpr char Eot = 0x04;
constexpr char Lf = 0x0A;

} // namespace

QByteArray receipt(const QStringList& lines, CodePage page, bool drawerPulse)
{
    QByteArray out;
    out.append(Esc).append('@');
    out.append(Esc).append('t').append(char(escPosTableNumber(page)));
    for (const QString& line : lines)
        out.append(encodeText(line, page)).append(Lf);
    // Feed to the cutting position and three more dots, then cut leaving a hinge.
    out.append(Gs).append('V').append(char(66)).append(char(3));
    // Pin 2, on for 50 ms, off for 500 ms.
    if (drawerPulse)
        out.append(Esc).append('p').append(char(0)).append(char(25)).append(char(250));
    return out;
}

QByteArray statusRequest(StatusRequest request)
{
    return QByteArray().append(Dle).append(Eot).append(char(request));
}

bool isStatusAnswer(quint8 answer)
{
    return (answer & 0x93) == 0x12;
}

} // namespace printers::escpos
