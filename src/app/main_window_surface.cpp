/*
 * Builds the main window's background surface: a painted colour gradient, an optional wallpaper
 * label, three free-text labels and a machine-number badge in the lower right corner. applyStyle
 * reads every style from the configuration at once, while the setters change one part at a time
 * for live previews. On both paths the style structs record what is shown and are pushed onto the
 * labels through TextStyle::applyTo. The wallpaper pixmap is loaded only when its file changes,
 * and placeWallpaper lays it out again on every style change and resize. When no picture is
 * loaded, paintEvent draws the program's name in the middle instead.
 */
#include "app/main_window_surface.h"

#include "platform/ini_file.h"
#include "platform/ui/ini_colour.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace app {

namespace {

// Gap in pixels between the badge and the surface's right and bottom edges.
constexpr int BadgeMargin = 16;

// Gives each free text its fixed object name; its text and look come later from applyStyle or
// setTextStyle.
QLabel* freeText(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// The starting colour stays until applyStyle or setColour supplies a valid one. The wallpaper and
// the badge start hidden and the text labels start empty.
MainSurface::MainSurface(QWidget* parent) : QWidget(parent), m_colour(platform::iniColour(12615680))
{
    setObjectName(QStringLiteral("pnlFundo"));
    m_wallpaper = new QLabel(this);
    m_wallpaper->setObjectName(QStringLiteral("imgWallpaper"));
    m_wallpaper->hide();
    m_text1 = freeText("lblTEXTO1", this);
    m_text2 = freeText("lblTEXTO2", this);
    m_cashRegister = freeText("lblTEXTOCAIXA", this);

    m_machineBadge = new QWidget(this);
    m_machineBadge->setObjectName(QStringLiteral("pnlMaquina"));
    m_machineBadge->setAttribute(Qt::WA_StyledBackground);
    // The selectors are scoped to the badge's object name, so only the badge and its own labels
    // get the translucent dark background and white text.
    m_machineBadge->setStyleSheet(QStringLiteral("#pnlMaquina { background: rgba(0, 0, 0, 70); border-radius: 6px; }"
                                                 "#pnlMaquina QLabel { color: white; background: transparent; }"));
    auto* badge = new QVBoxLayout(m_machineBadge);
    badge->setContentsMargins(12, 6, 12, 6);
    badge->setSpacing(0);
    auto* caption = new QLabel(QStringLiteral("TERMINAL"), m_machineBadge);
    QFont captionFont = caption->font();
    // The caption is shrunk to 80% of the default font and the number is enlarged to 180%, both
    // bold.
    captionFont.setPointSizeF(captionFont.pointSizeF() * 0.8);
    captionFont.setBold(true);
    caption->setFont(captionFont);
    caption->setAlignment(Qt::AlignCenter);
    m_machineNumber = new QLabel(m_machineBadge);
    m_machineNumber->setObjectName(QStringLiteral("lblNrMaq"));
    QFont numberFont = m_machineNumber->font();
    numberFont.setPointSizeF(numberFont.pointSizeF() * 1.8);
    numberFont.setBold(true);
    m_machineNumber->setFont(numberFont);
    m_machineNumber->setAlignment(Qt::AlignCenter);
    badge->addWidget(caption);
    badge->addWidget(m_machineNumber);
    // Stays hidden until setMachineNumber receives a non-empty number.
    m_machineBadge->hide();
}

void MainSurface::applyStyle(const platform::IniFile& config)
{
    const QColor colour = style::windowColour(config);
    // An invalid result from windowColour leaves the previous colour in place.
    if (colour.isValid())
        m_colour = colour;
    m_text1Style = style::TextStyle::read(config, QStringLiteral("TEXTO1"));
    m_text1Style.applyTo(*m_text1);
    // Only TEXTO2 passes a default caption, "Balcora".
    m_text2Style = style::TextStyle::read(config, QStringLiteral("TEXTO2"), QStringLiteral("Balcora"));
    m_text2Style.applyTo(*m_text2);
    // This replaces the whole TEXTO3 style, caption included, so a name set earlier by
    // setCashRegisterName is overwritten by what is read here.
    m_cashRegisterStyle = style::TextStyle::read(config, QStringLiteral("TEXTO3"));
    m_cashRegisterStyle.applyTo(*m_cashRegister);

    m_wallpaperStyle = style::WallpaperStyle::read(config);
    // The pixmap is reset first, so an empty path or a failed load leaves it null. That hides the
    // wallpaper and brings back the painted name.
    m_picture = QPixmap();
    if (!m_wallpaperStyle.picture.isEmpty())
        m_picture.load(m_wallpaperStyle.picture);
    // Keeps the wallpaper beneath the text labels and the badge.
    m_wallpaper->lower();
    placeWallpaper();
    update();
}

// The switch breaks out for CashRegister, so the single return after it covers that case and any
// other value.
QLabel* MainSurface::label(FreeText text) const
{
    switch (text) {
    case FreeText::Text1:
        return m_text1;
    case FreeText::Text2:
        return m_text2;
    case FreeText::CashRegister:
        break;
    }
    return m_cashRegister;
}

const style::TextStyle& MainSurface::textStyle(FreeText text) const
{
    switch (text) {
    case FreeText::Text1:
        return m_text1Style;
    case FreeText::Text2:
        return m_text2Style;
    case FreeText::CashRegister:
        break;
    }
    return m_cashRegisterStyle;
}

// kept starts at the cash register style, which is the target for any value other than Text1 or
// Text2.
void MainSurface::setTextStyle(FreeText text, const style::TextStyle& style)
{
    style::TextStyle* kept = &m_cashRegisterStyle;
    if (text == FreeText::Text1)
        kept = &m_text1Style;
    else if (text == FreeText::Text2)
        kept = &m_text2Style;
    // The name is saved before *kept is overwritten, because for CashRegister kept points at
    // m_cashRegisterStyle itself. If the register is named "CAIXA 01" and the incoming style's
    // caption is "Texto", the label still shows "CAIXA 01".
    const QString cashRegisterName = m_cashRegisterStyle.caption;
    *kept = style;
    if (text == FreeText::CashRegister)
        kept->caption = cashRegisterName; // always the name of the cash register
    kept->applyTo(*label(text));
}

void MainSurface::setColour(const QColor& colour)
{
    if (!colour.isValid())
        return;
    m_colour = colour;
    update();
}

void MainSurface::setWallpaperStyle(const style::WallpaperStyle& wallpaper)
{
    // The paths are compared before the assignment. With the same path, the loaded pixmap is kept,
    // so changing only the alignment or the stretch does not read the file again.
    const bool newPicture = wallpaper.picture != m_wallpaperStyle.picture;
    m_wallpaperStyle = wallpaper;
    if (newPicture) {
        m_picture = QPixmap();
        if (!wallpaper.picture.isEmpty())
            m_picture.load(wallpaper.picture);
    }
    placeWallpaper();
    update();
}

void MainSurface::setMachineNumber(const QString& number)
{
    m_machineNumber->setText(number);
    // An empty number hides the badge. placeMachineNumber then resizes the badge to fit the new
    // text.
    m_machineBadge->setVisible(!number.isEmpty());
    placeMachineNumber();
}

void MainSurface::setCashRegisterName(const QString& name)
{
    // Only the caption changes; the other TEXTO3 settings stay as they are.
    m_cashRegisterStyle.caption = name;
    m_cashRegisterStyle.applyTo(*m_cashRegister);
}

void MainSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    // The gradient runs from 12% lighter at the top to 10% darker at the bottom.
    gradient.setColorAt(0.0, m_colour.lighter(112));
    gradient.setColorAt(1.0, m_colour.darker(110));
    painter.fillRect(rect(), gradient);
    // The wallpaper label is a child drawn over this gradient, so the name is drawn only when
    // there is no picture.
    if (!m_picture.isNull())
        return;

    // Without a wallpaper the program's name marks the middle of the surface.
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The mark's colour is chosen by lightness: above 160, for example a white window at 255, it
    // is faint black; otherwise it is faint white.
    const QColor mark = m_colour.lightness() > 160 ? QColor(0, 0, 0, 40) : QColor(255, 255, 255, 45);
    painter.setPen(mark);
    QFont name = font();
    // The name is a seventh of the height, kept between 24 and 140 pixels. A height of 700 gives
    // 100, and a height of 140 gives 20, which is raised to 24.
    name.setPixelSize(qBound(24, height() / 7, 140));
    name.setBold(true);
    painter.setFont(name);
    const int nameHeight = QFontMetrics(name).height();
    // The box ends at the vertical middle, so the name sits just above the centre and the subtitle
    // starts 4 pixels below it. The subtitle is a quarter of the name's size with a minimum of 10,
    // so a 100-pixel name gives 25.
    const QRect nameBox(0, height() / 2 - nameHeight, width(), nameHeight);
    painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Balcora"));
    QFont subtitle = font();
    subtitle.setPixelSize(qMax(10, name.pixelSize() / 4));
    subtitle.setLetterSpacing(QFont::PercentageSpacing, 130);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, nameBox.bottom() + 4, width(), QFontMetrics(subtitle).height()), Qt::AlignHCenter,
                     QStringLiteral("AUTOMAÇÃO COMERCIAL"));
}

void MainSurface::resizeEvent(QResizeEvent* event)
{
    // The wallpaper box depends on the surface size and the badge is anchored to the bottom right,
    // so both are placed again on every resize.
    QWidget::resizeEvent(event);
    placeWallpaper();
    placeMachineNumber();
}

void MainSurface::placeWallpaper()
{
    if (m_picture.isNull()) {
        m_wallpaper->hide();
        return;
    }
    // The picture is rendered again into the box at each call, so the label holds a pixmap of
    // exactly the box's size.
    const QRect box = m_wallpaperStyle.boxOn(size(), m_picture.size());
    m_wallpaper->setGeometry(box);
    m_wallpaper->setPixmap(m_wallpaperStyle.render(m_picture, box.size()));
    m_wallpaper->show();
}

void MainSurface::placeMachineNumber()
{
    // adjustSize fits the badge to its text before it is anchored to the bottom right. raise keeps
    // it above the wallpaper and the texts.
    m_machineBadge->adjustSize();
    m_machineBadge->move(width() - m_machineBadge->width() - BadgeMargin,
                         height() - m_machineBadge->height() - BadgeMargin);
    m_machineBadge->raise();
}

} // namespace app
