/*
 * A calendar dialog that hands every clicked or activated day to the callback from its opener,
 * without closing itself. Each time the program shows it, it marks today's date in bold underline,
 * selects it and turns to its month. Today comes from the clock that was passed in, or from the
 * system date when none is given.
 */
#include "forms/tfseldata.h"

#include <QCalendarWidget>
#include <QShowEvent>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace forms {

TFSelData::TFSelData(Picked picked, std::function<QDate()> today, QWidget* parent)
    : QDialog(parent), m_picked(std::move(picked)),
      m_today(today ? std::move(today) : std::function<QDate()>([] { return QDate::currentDate(); }))
{
    setObjectName(QStringLiteral("FSelData"));
    setWindowTitle(QStringLiteral("Selecione uma Data"));
    m_calendar = new QCalendarWidget;
    m_calendar->setObjectName(QStringLiteral("mcCalendario"));
    m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_calendar->setGridVisible(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    // Both a click and an activation (Enter or double-click) report the day, and neither closes
    // the dialog.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& date) { m_picked(date); });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& date) { m_picked(date); });
}

void TFSelData::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events from the window system are skipped, so they do not jump the calendar back to
    // today.
    if (event->spontaneous())
        return;
    const QDate today = m_today();
    QTextCharFormat todayMark;
    todayMark.setFontWeight(QFont::Bold);
    todayMark.setFontUnderline(true);
    m_calendar->setDateTextFormat(today, todayMark);
    m_calendar->setSelectedDate(today);
    m_calendar->setCurrentPage(today.year(), today.month());
    m_calendar->setFocus();
}

} // namespace forms
