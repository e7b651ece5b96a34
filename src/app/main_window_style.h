#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>

class QLabel;

namespace platform {
class IniFile;
}

// How the main window looks on this terminal, as ConfigZoz.ini keeps it:
// the window colour (FORMPRINC), the three free texts (TEXTO1, TEXTO2 and
// TEXTO3, the last one naming the cash register) and the wallpaper picture.
namespace app::style {

// Positions and sizes read from ConfigZoz.ini are kept within 0..MaxGeometry
// pixels: the wallpaper is drawn into memory at its box's full size.
constexpr int MaxGeometry = 4096;

// "taLeftJustify", "taRightJustify" or "taCenter"; anything else is left.
Qt::Alignment decodeAlignment(const QString& word);
QString encodeAlignment(Qt::Alignment alignment);

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};
// Four letters for bold, italic, underline and strike-out; "T" sets one.
FontStyle decodeFontStyle(const QString& letters);
QString encodeFontStyle(const FontStyle& style);

// The window colour (FORMPRINC/COLOR).
QColor windowColour(const platform::IniFile& config);

// One of the free texts.
struct TextStyle {
    QString caption;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool autoSize = true;
    QColor colour;
    QColor fontColour;
    QString fontName;
    int fontSize = 8;
    FontStyle fontStyle;
    QRect geometry; // left, top, width, height
    bool transparent = true;
    bool wordWrap = false;

    static TextStyle read(const platform::IniFile& config, const QString& section, const QString& defaultCaption = {});
    // The keys of the section, in the order the appearance editor saves them.
    void write(platform::IniFile& config, const QString& section) const;
    void applyTo(QLabel& label) const;
};

// Where the wallpaper's picture box lies ("alNone" ... "alCustom").
enum class PictureAlign { None, Top, Bottom, Left, Right, Client, Custom };
PictureAlign decodePictureAlign(const QString& word);
QString encodePictureAlign(PictureAlign align);

struct WallpaperStyle {
    PictureAlign align = PictureAlign::None;
    bool autoSize = false;
    bool center = false;
    bool proportional = false;
    bool stretch = false;
    bool incrementalDisplay = false;
    bool transparent = true;
    QRect geometry;  // the box when it is not docked to a side
    QString picture; // the picture file; empty when none

    static WallpaperStyle read(const platform::IniFile& config);
    void write(platform::IniFile& config) const;
    // The picture box on a surface of the given size.
    QRect boxOn(const QSize& surface, const QSize& pictureSize) const;
    // The picture drawn into a box of the given size.
    QPixmap render(const QPixmap& picture, const QSize& box) const;
};

} // namespace app::style
