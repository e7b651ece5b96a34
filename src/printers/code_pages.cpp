#include "printers/code_pages.h"

#include <QList>

namespace printers {

namespace {

// The characters of bytes 0x80 to 0xFF; the bytes below are ASCII.
constexpr char16_t Pc860High[] =
    u"ÇüéâãàÁçêÊèÍÔìÃÂÉÀÈôõòÚùÌÕÜ\u00A2\u00A3Ù\u20A7ÓáíóúñÑªº\u00BFÒ\u00AC\u00BD\u00BC\u00A1\u00AB\u00BB"
    u"\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255D\u255C\u255B\u2510"
    u"\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569\u2566\u2560\u2550\u256C\u2567"
    u"\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518\u250C\u2588\u2584\u258C\u2590\u2580"
    u"\u03B1ß\u0393\u03C0\u03A3\u03C3µ\u03C4\u03A6\u0398\u03A9\u03B4\u221E\u03C6\u03B5\u2229"
    u"\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0\u00A0";
// The size includes the string literal's terminating null, so the table itself holds 128
// characters.
static_assert(std::size(Pc860High) == 128 + 1);

// Bytes 0x80 to 0x9F of WPC1252 (0: unused); 0xA0 to 0xFF are U+00A0 to U+00FF.
constexpr char16_t Wpc1252Specials[] =
    u"\u20AC\u0000\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u0000\u017D\u0000"
    u"\u0000\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u0000\u017E\u0178";
static_assert(std::size(Wpc1252Specials) == 32 + 1);

int byteOf(char32_t c, CodePage page)
{
    // Below 0x80 both pages match ASCII, so the character's value is its byte.
    if (c < 0x80)
        return int(c);
    if (page == CodePage::Pc860) {
        for (int i = 0; i < 128; ++i)
            if (Pc860High[i] == c)
                return 0x80 + i;
        // Pc860 has no range that maps straight through, so a character missing from the table
        // gives -1.
        return -1;
    }
    // In WPC1252, U+00A0 to U+00FF map to the byte of the same value.
    if (c >= 0xA0 && c <= 0xFF)
        return int(c);
    // Zero entries are slots with no character, and they are skipped, so U+0000 can never match
    // one.
    for (int i = 0; i < 32; ++i)
        if (Wpc1252Specials[i] != 0 && Wpc1252Specials[i] == c)
            return 0x80 + i;
    return -1;
}

char plainForm(char32_t c)
{
    switch (c) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
        return '-';
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
        return '\'';
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
        return '"';
    default:
        break;
    }
    // The base letter of an accented one.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    // Under NFD, for example, 'é' becomes 'e' followed by a combining accent, and the first code
    // unit is kept only if it is printable ASCII.
    if (!decomposed.isEmpty() && decomposed.at(0).unicode() >= 0x20 && decomposed.at(0).unicode() < 0x7F)
        return char(decomposed.at(0).unicode());
    return '?';
}

} // namespace

// Any page other than Wpc1252 gets 3.
quint8 escPosTableNumber(CodePage page) { return page == CodePage::Wpc1252 ? 16 : 3; }

QByteArray encodeText(const QString& text, CodePage page)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        // C0 controls, DEL and C1 controls (0x80 to 0x9F) all become a space before any lookup.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            out.append(' ');
            continue;
        }
        const int b = byteOf(c, page);
        // Characters the page lacks, shown by -1, fall back to plainForm, so each input character
        // yields exactly one byte.
        out.append(b >= 0 ? char(b) : plainForm(c));
    }
    return out;
}

} // namespace printers
