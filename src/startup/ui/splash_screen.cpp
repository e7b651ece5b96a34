/*
 * Implements the start-up splash as a frameless, stays-on-top widget. It shows a painted picture
 * above a status label, a textless progress bar and a right-aligned version label. open sizes and
 * centres it and sets the bar's range, and each later call refreshes the window at once. This lets
 * the texts appear while start-up keeps the event loop busy. close only hides the widget.
 */
#include "startup/ui/splash_screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace startup {

namespace {

constexpr int PictureWidth = 460;
constexpr int PictureHeight = 200;

// The picture is drawn in code at a fixed 460 by 200, so no image file is needed.
QPixmap programPicture()
{
    QPixmap picture(PictureWidth, PictureHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs vertically from the picture's top edge to its bottom edge.
    QLinearGradient background(0, 0, 0, PictureHeight);
    background.setColorAt(0, QColor(0x12, 0x3b, 0x6d));
    background.setColorAt(1, QColor(0x0a, 0x22, 0x40));
    painter.fillRect(picture.rect(), background);

    // A counter with a receipt: the program's mark.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xa9, 0x00));
    painter.drawRoundedRect(QRectF(36, 112, 92, 40), 6, 6);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(56, 56, 52, 64));
    painter.setPen(QPen(QColor(0x12, 0x3b, 0x6d), 3));
    for (int line = 0; line < 4; ++line)
        painter.drawLine(QPointF(64, 70 + line * 12), QPointF(100, 70 + line * 12));

    painter.setPen(Qt::white);
    // Each font starts from the painter's current font and changes only its size and weight.
    QFont title = painter.font();
    title.setPointSize(34);
    title.setBold(true);
    painter.setFont(title);
    // The text boxes start at x 150 and 152 and take the width minus 160, so they end 10 and 8
    // pixels before the right edge.
    painter.drawText(QRectF(150, 52, PictureWidth - 160, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Balcora"));
    QFont subtitle = painter.font();
    subtitle.setPointSize(13);
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.setPen(QColor(0xdd, 0xe6, 0xf0));
    painter.drawText(QRectF(152, 110, PictureWidth - 160, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Automação Comercial"));
    return picture;
}

} // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(new QLabel(this)), m_status(new QLabel(this)), m_progress(new QProgressBar(this)),
      m_version(new QLabel(this))
{
    // The object name lets the style sheet reach this widget alone and not its labels;
    // WA_StyledBackground makes a plain QWidget paint that background.
    setObjectName(QStringLiteral("SplashScreen"));
    setStyleSheet(QStringLiteral("#SplashScreen { background: white; border: 1px solid #0a2240; }"));
    setAttribute(Qt::WA_StyledBackground);
    m_picture->setPixmap(programPicture());
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(14);
    m_version->setObjectName(QStringLiteral("lblVersao"));
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 8);
    layout->setSpacing(6);
    layout->addWidget(m_picture);
    auto* details = new QVBoxLayout;
    details->setContentsMargins(12, 0, 12, 0);
    details->addWidget(m_status);
    details->addWidget(m_progress);
    details->addWidget(m_version);
    layout->addLayout(details);
    // Two pixels wider than the picture, matching the 1-pixel left and right layout margins around
    // it.
    setFixedWidth(PictureWidth + 2);
}

void SplashScreen::open(int progressMaximum)
{
    m_progress->setRange(0, progressMaximum);
    m_progress->setValue(0);
    // The size is adjusted before centring, so rect() already has the final height.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    refresh();
}

void SplashScreen::setStatus(const QString& text)
{
    m_status->setText(text);
    refresh();
}

void SplashScreen::advance()
{
    // There is no clamp here; a value past the maximum leaves QProgressBar's current value
    // unchanged.
    m_progress->setValue(m_progress->value() + 1);
    refresh();
}

void SplashScreen::setVersion(const QString& version)
{
    m_version->setText(QStringLiteral("Versão ") + version);
    refresh();
}

// Only hides the widget; it stays alive for its owner.
void SplashScreen::close() { hide(); }

void SplashScreen::refresh()
{
    // repaint paints synchronously, and processEvents lets the window system show the result. User
    // input stays queued, so no click is handled during start-up.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace startup
