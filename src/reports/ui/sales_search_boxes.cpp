/*
 * Builds the widgets the sales-report screens share: the shift box and the two date boxes, each
 * group on a row of its own, the monospaced read-only pane text reports are shown in, and an idle
 * progress bar. filter reads the boxes as typed into a SalesFilter without checking them.
 */
#include "reports/ui/sales_search_boxes.h"

#include "core/ptbr.h"
#include "forms/date_field.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace reports {

namespace {

// Lays the widgets left to right with no margins and a stretch after them, so they keep their
// widths and sit at the left; the holder owns the layout and, once added, the widgets.
QWidget* row(const QList<QWidget*>& widgets)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    layout->addStretch();
    return holder;
}

} // namespace

SalesSearchBoxes::SalesSearchBoxes(const char* shiftName)
    : shift(new QLineEdit), from(forms::periodDateEdit("edDataInicial")), to(forms::periodDateEdit("edDataFinal"))
{
    shift->setObjectName(QString::fromLatin1(shiftName));
    // Whole numbers from 0 to 999999999, so at most nine digits; the validator is parented to the
    // box and goes with it.
    shift->setValidator(new QIntValidator(0, 999999999, shift));
    // Ten zeros' width plus room for the frame.
    shift->setMaximumWidth(shift->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    // Setting each box's minimum to its maximum width keeps the boxes from shrinking inside their
    // rows.
    for (QLineEdit* box : {shift, from, to})
        box->setMinimumWidth(box->maximumWidth());
    shiftRow = row({new QLabel(QStringLiteral("Informe o Turno:")), shift});
    periodRow = row({new QLabel(QStringLiteral("Data Inicial:")), from, new QLabel(QStringLiteral("Data Final:")), to});
}

SalesFilter SalesSearchBoxes::filter(SalesFilter::Kind kind) const
{
    SalesFilter f;
    f.kind = kind;
    f.shift = shift->text();
    f.from = core::ptbr::parseDate(from->text());
    f.to = core::ptbr::parseDate(to->text());
    return f;
}

QPlainTextEdit* textReportPane()
{
    auto* pane = new QPlainTextEdit;
    pane->setObjectName(QStringLiteral("mmRelatorio"));
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setFamily(QStringLiteral("Liberation Mono"));
    pane->setFont(mono);
    // Wide enough for 46 zeros in the pane's font plus margin, a little more than a 42-column
    // line.
    pane->setMinimumWidth(QFontMetrics(mono).horizontalAdvance(QString(46, QLatin1Char('0'))) + 24);
    return pane;
}

QProgressBar* analysisProgressBar()
{
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("pbAnalise"));
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

} // namespace reports
