/*
 * Reads, writes and applies the main window's look stored in an INI file: its background colour,
 * its text labels and a wallpaper picture. Values are stored as the INI's own words (taCenter,
 * alClient) and as T/F letters, which the encode and decode pairs map to and from Qt types;
 * unknown words fall back to left alignment or to no picture alignment. TextStyle and
 * WallpaperStyle read their keys with defaults where given, clamp the geometry and write each
 * field back under the key it was read from. applyTo places a QLabel, while boxOn and render size
 * and draw the wallpaper.
 */
#include "app/main_window_style.h"

#include "platform/ini_file.h"
#include "platform/ui/ini_colour.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace app::style {

namespace {

// Clamps to 0..MaxGeometry before narrowing to int, so a negative or oversized INI value cannot
// wrap: for example, -20 reads as 0.
int readGeometry(const platform::IniFile& config, const QString& section, const QString& key, int defaultValue)
{
    return static_cast<int>(std::clamp<qint64>(config.readInt64(section, key, defaultValue), 0, MaxGeometry));
}

} // namespace

// Right wins over centre when both bits are set; any other alignment, justify included, is written
// as taLeftJustify.
QString encodeAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QStringLiteral("taRightJustify");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("taCenter");
    return QStringLiteral("taLeftJustify");
}

// An unknown or empty word decodes to left.
Qt::Alignment decodeAlignment(const QString& word)
{
    if (word == QLatin1String("taRightJustify"))
        return Qt::AlignRight;
    if (word == QLatin1String("taCenter"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// One letter per flag, in the order bold, italic, underline, strike-out. Only an upper-case T sets
// a flag, and flags whose letters are missing from a short string stay off: for example, "TF"
// gives bold only.
FontStyle decodeFontStyle(const QString& letters)
{
    auto on = [&letters](int i) { return letters.size() > i && letters.at(i) == QLatin1Char('T'); };
    return {on(0), on(1), on(2), on(3)};
}

// Always four letters, in the order decodeFontStyle reads them.
QString encodeFontStyle(const FontStyle& style)
{
    QString letters;
    for (const bool on : {style.bold, style.italic, style.underline, style.strikeOut})
        letters += on ? QLatin1Char('T') : QLatin1Char('F');
    return letters;
}

QColor windowColour(const platform::IniFile& config)
{
    return platform::iniColour(config.readInt64(QStringLiteral("FORMPRINC"), QStringLiteral("COLOR"), 12615680));
}

// Absent keys take the defaults given here; ALIGNMENT has none, so an absent one decodes to left.
TextStyle TextStyle::read(const platform::IniFile& config, const QString& section, const QString& defaultCaption)
{
    TextStyle text;
    text.caption = config.readString(section, QStringLiteral("CAPTION"), defaultCaption);
    text.alignment = decodeAlignment(config.readString(section, QStringLiteral("ALIGNMENT")));
    text.autoSize = config.readBool(section, QStringLiteral("AUTOSIZE"), true);
    text.colour = platform::iniColour(config.readInt64(section, QStringLiteral("COLOR"), 0));
    text.fontColour = platform::iniColour(config.readInt64(section, QStringLiteral("FONT.COLOR"), 16777215));
    text.fontName = config.readString(section, QStringLiteral("FONT.NAME"), QStringLiteral("Tahoma"));
    text.fontSize = config.readInt(section, QStringLiteral("FONT.SIZE"), 8);
    text.fontStyle = decodeFontStyle(config.readString(section, QStringLiteral("FONT.STYLE"), QStringLiteral("FFFF")));
    text.geometry = QRect(readGeometry(config, section, QStringLiteral("LEFT"), 0),
                          readGeometry(config, section, QStringLiteral("TOP"), 92),
                          readGeometry(config, section, QStringLiteral("WIDTH"), 0),
                          readGeometry(config, section, QStringLiteral("HEIGHT"), 13));
    text.transparent = config.readBool(section, QStringLiteral("TRANSPARENT"), true);
    text.wordWrap = config.readBool(section, QStringLiteral("WORDWRAP"), false);
    return text;
}

// Writes back every field that read fills. Colours go out as decimal strings of iniColourValue,
// which read takes back with readInt64.
void TextStyle::write(platform::IniFile& config, const QString& section) const
{
    config.writeString(section, QStringLiteral("ALIGNMENT"), encodeAlignment(alignment));
    config.writeBool(section, QStringLiteral("AUTOSIZE"), autoSize);
    config.writeString(section, QStringLiteral("CAPTION"), caption);
    config.writeString(section, QStringLiteral("COLOR"), QString::number(platform::iniColourValue(colour)));
    config.writeString(section, QStringLiteral("FONT.COLOR"), QString::number(platform::iniColourValue(fontColour)));
    config.writeString(section, QStringLiteral("FONT.NAME"), fontName);
    config.writeInt(section, QStringLiteral("FONT.SIZE"), fontSize);
    config.writeString(section, QStringLiteral("FONT.STYLE"), encodeFontStyle(fontStyle));
    config.writeInt(section, QStringLiteral("HEIGHT"), geometry.height());
    config.writeInt(section, QStringLiteral("WIDTH"), geometry.width());
    config.writeInt(section, QStringLiteral("LEFT"), geometry.left());
    config.writeInt(section, QStringLiteral("TOP"), geometry.top());
    config.writeBool(section, QStringLiteral("TRANSPARENT"), transparent);
    config.writeBool(section, QStringLiteral("WORDWRAP"), wordWrap);
}

void TextStyle::applyTo(QLabel& label) const
{
    label.setText(caption);
    // Plain text, so a caption from the INI is never read as rich text.
    label.setTextFormat(Qt::PlainText);
    QFont font(fontName);
    // A size of 0 or less keeps the font's default point size.
    if (fontSize > 0)
        font.setPointSize(fontSize);
    font.setBold(fontStyle.bold);
    font.setItalic(fontStyle.italic);
    font.setUnderline(fontStyle.underline);
    font.setStrikeOut(fontStyle.strikeOut);
    label.setFont(font);
    // Text always sits at the top; only the horizontal alignment comes from the INI.
    label.setAlignment(alignment | Qt::AlignTop);
    label.setWordWrap(wordWrap);

    QPalette palette = label.palette();
    // Invalid colours keep the palette's own; the background is filled only for an opaque label
    // with a valid colour.
    if (fontColour.isValid())
        palette.setColor(QPalette::WindowText, fontColour);
    if (colour.isValid())
        palette.setColor(QPalette::Window, colour);
    label.setPalette(palette);
    label.setAutoFillBackground(!transparent && colour.isValid());

    label.move(geometry.topLeft());
    // Without auto-size the label takes the stored size whatever its text.
    if (!autoSize) {
        label.resize(geometry.size());
    } else if (wordWrap && geometry.width() > 0) {
        // Wrapped text keeps its width and grows downwards.
        label.resize(geometry.width(), label.heightForWidth(geometry.width()));
    } else {
        // Auto-size without wrapping, or wrapping with no stored width, fits the label to its
        // text.
        label.adjustSize();
    }
}

// An unknown word, alNone included, decodes to None.
PictureAlign decodePictureAlign(const QString& word)
{
    if (word == QLatin1String("alTop"))
        return PictureAlign::Top;
    if (word == QLatin1String("alBottom"))
        return PictureAlign::Bottom;
    if (word == QLatin1String("alLeft"))
        return PictureAlign::Left;
    if (word == QLatin1String("alRight"))
        return PictureAlign::Right;
    if (word == QLatin1String("alClient"))
        return PictureAlign::Client;
    if (word == QLatin1String("alCustom"))
        return PictureAlign::Custom;
    return PictureAlign::None;
}

QString encodePictureAlign(PictureAlign align)
{
    switch (align) {
    case PictureAlign::Top:
        return QStringLiteral("alTop");
    case PictureAlign::Bottom:
        return QStringLiteral("alBottom");
    case PictureAlign::Left:
        return QStringLiteral("alLeft");
    case PictureAlign::Right:
        return QStringLiteral("alRight");
    case PictureAlign::Client:
        return QStringLiteral("alClient");
    case PictureAlign::Custom:
        return QStringLiteral("alCustom");
    case PictureAlign::None:
        break;
    }
    return QStringLiteral("alNone");
}

// PICTURE is written even when empty, unlike read, which sets it only when the key exists.
void WallpaperStyle::write(platform::IniFile& config) const
{
    const QString section = QStringLiteral("WALLPAPER");
    config.writeString(section, QStringLiteral("ALIGN"), encodePictureAlign(align));
    config.writeBool(section, QStringLiteral("AUTOSIZE"), autoSize);
    config.writeBool(section, QStringLiteral("CENTER"), center);
    config.writeBool(section, QStringLiteral("INCREMENTALDISPLAY"), incrementalDisplay);
    config.writeBool(section, QStringLiteral("PROPORTIONAL"), proportional);
    config.writeBool(section, QStringLiteral("STRETCH"), stretch);
    config.writeBool(section, QStringLiteral("TRANSPARENT"), transparent);
    config.writeInt(section, QStringLiteral("HEIGHT"), geometry.height());
    config.writeInt(section, QStringLiteral("LEFT"), geometry.left());
    config.writeInt(section, QStringLiteral("TOP"), geometry.top());
    config.writeInt(section, QStringLiteral("WIDTH"), geometry.width());
    config.writeString(section, QStringLiteral("PICTURE"), picture);
}

WallpaperStyle WallpaperStyle::read(const platform::IniFile& config)
{
    const QString section = QStringLiteral("WALLPAPER");
    WallpaperStyle wallpaper;
    wallpaper.align = decodePictureAlign(config.readString(section, QStringLiteral("ALIGN"), QStringLiteral("alNone")));
    wallpaper.autoSize = config.readBool(section, QStringLiteral("AUTOSIZE"), false);
    wallpaper.center = config.readBool(section, QStringLiteral("CENTER"), false);
    wallpaper.proportional = config.readBool(section, QStringLiteral("PROPORTIONAL"), false);
    wallpaper.stretch = config.readBool(section, QStringLiteral("STRETCH"), false);
    wallpaper.incrementalDisplay = config.readBool(section, QStringLiteral("INCREMENTALDISPLAY"), false);
    wallpaper.transparent = config.readBool(section, QStringLiteral("TRANSPARENT"), true);
    // The designed box: the top left corner of the surface.
    wallpaper.geometry = QRect(readGeometry(config, section, QStringLiteral("LEFT"), 0),
                               readGeometry(config, section, QStringLiteral("TOP"), 0),
                               readGeometry(config, section, QStringLiteral("WIDTH"), 105),
                               readGeometry(config, section, QStringLiteral("HEIGHT"), 105));
    // Read only when the key exists, so an absent key leaves picture at the struct's default.
    if (config.valueExists(section, QStringLiteral("PICTURE")))
        wallpaper.picture = config.readString(section, QStringLiteral("PICTURE"));
    return wallpaper;
}

// With auto-size and a valid picture size, the picture's size capped at MaxGeometry is used;
// otherwise the stored size is. Docked alignments span the surface along one side: for example,
// Bottom on an 800x600 surface with height 105 gives (0, 495, 800, 105). None and Custom place
// that size at the stored top-left.
QRect WallpaperStyle::boxOn(const QSize& surface, const QSize& pictureSize) const
{
    const QSize own =
        autoSize && pictureSize.isValid() ? pictureSize.boundedTo(QSize(MaxGeometry, MaxGeometry)) : geometry.size();
    switch (align) {
    case PictureAlign::Top:
        return QRect(0, 0, surface.width(), own.height());
    case PictureAlign::Bottom:
        return QRect(0, surface.height() - own.height(), surface.width(), own.height());
    case PictureAlign::Left:
        return QRect(0, 0, own.width(), surface.height());
    case PictureAlign::Right:
        return QRect(surface.width() - own.width(), 0, own.width(), surface.height());
    case PictureAlign::Client:
        return QRect(QPoint(0, 0), surface);
    case PictureAlign::None:
    case PictureAlign::Custom:
        break;
    }
    return QRect(geometry.topLeft(), own);
}

QPixmap WallpaperStyle::render(const QPixmap& picture, const QSize& box) const
{
    // A null picture or an empty box gives a null pixmap.
    if (picture.isNull() || box.isEmpty())
        return {};
    QSize drawn = picture.size();
    // Stretch fills the box, keeping the aspect ratio when proportional. Without stretch,
    // proportional only shrinks a picture too big for the box: for example, a 400x200 picture in a
    // 100x100 box, proportional, is drawn at 100x50, and when centred at (0, 25).
    if (stretch)
        drawn = proportional ? picture.size().scaled(box, Qt::KeepAspectRatio) : box;
    else if (proportional && (drawn.width() > box.width() || drawn.height() > box.height()))
        drawn = picture.size().scaled(box, Qt::KeepAspectRatio);

    QPixmap result(box);
    // Parts of the box the picture leaves uncovered stay transparent.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPoint at =
        center ? QPoint((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2) : QPoint(0, 0);
    painter.drawPixmap(QRect(at, drawn), picture);
    return result;
}

} // namespace app::style
