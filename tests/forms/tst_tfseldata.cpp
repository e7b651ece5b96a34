// The date picker: opens on today's month with today marked and hands every
// pick to its opener at once, staying open.
#include "forms/tfseldata.h"

#include <QCalendarWidget>
#include <QTest>
#include <QTextCharFormat>

class TstTFSelData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void handsEveryPickToItsOpener()
    {
        const QDate today(2026, 12, 13);
        QList<QDate> picked;
        // The picker takes a callback for each picked date and a function returning today; passing
        // a fixed day makes the opening month and the underlined mark checkable.
        forms::TFSelData picker([&picked](const QDate& d) { picked << d; }, [today] { return today; });
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.windowTitle(), QStringLiteral("Selecione uma Data"));
        QCalendarWidget* calendar = picker.calendar();
        QCOMPARE(calendar->selectedDate(), today);
        QCOMPARE(calendar->monthShown(), 12);
        QCOMPARE(calendar->yearShown(), 2026);
        QVERIFY(calendar->dateTextFormat(today).fontUnderline());

        // Both clicked and activated are emitted directly, so both signals are covered; the second
        // date falls in the next month and year and still reaches the opener.
        Q_EMIT calendar->clicked(QDate(2026, 12, 20));
        Q_EMIT calendar->activated(QDate(2027, 1, 5));
        QCOMPARE(picked, (QList<QDate>{QDate(2026, 12, 20), QDate(2027, 1, 5)}));
        QVERIFY(picker.isVisible());
        // Only Escape closes it; the two picks alone leave it visible.
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
    }
};

QTEST_MAIN(TstTFSelData)
#include "tst_tfseldata.moc"
