/*
 * Builds the coloured band shown at the top of the login screens: three stacked white labels over
 * a painted diagonal gradient with a line along the bottom edge.
 */
#include "users/ui/login_banner.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace users {

namespace {

// Scales the label's current font point size by scale and sets its text colour through the
// palette, so 2.0 doubles the size.
QLabel* bannerLabel(const QString& text, qreal scale, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

} // namespace

LoginBanner::LoginBanner(const QString& heading, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 12);
    layout->setSpacing(2);
    layout->addWidget(bannerLabel(QStringLiteral("Balcora"), 2.0, true, this));
    layout->addWidget(bannerLabel(heading, 1.0, false, this));
    layout->addSpacing(6);
    // The line starts empty and is filled later through setLine; its object name lets it be found
    // by name.
    m_line = bannerLabel(QString(), 0.95, false, this);
    m_line->setObjectName(QStringLiteral("lblData"));
    layout->addWidget(m_line);
    // The minimum height is taken from the size hint once, when the band is built.
    setMinimumHeight(sizeHint().height());
}

void LoginBanner::setLine(const QString& text) { m_line->setText(text); }

void LoginBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The gradient runs from the top-left corner to the bottom-right one, so the colour changes
    // diagonally across the band.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0.0, QColor(0, 84, 147));
    gradient.setColorAt(1.0, QColor(0, 127, 192));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(255, 196, 0));
    // Drawn after the fill, so the bottom line stays visible on top of it.
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

} // namespace users
