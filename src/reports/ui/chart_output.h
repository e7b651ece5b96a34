#pragma once

#include <QString>

#include <functional>

class QChartView;
class QImage;
class QPrinter;
class QWidget;

namespace reports {

// Where a chart on screen goes besides the screen: a PNG image of it, or the
// printer, scaled to the page as drawn.
class ChartOutput {
public:
    // Asks where to save the image; an empty path cancels.
    using PathQuestion = std::function<QString(QWidget* parent, const QString& suggestedName)>;
    // Sets the printer up (the system's print dialog); false cancels.
    using PrinterQuestion = std::function<bool(QPrinter& printer, QWidget* parent)>;

    explicit ChartOutput(PathQuestion askImagePath = {}, PrinterQuestion askPrinter = {});

    // The chart drawn at its size on screen (at least 800 × 500).
    static QImage image(QChartView& view);
    // Empty text: saved or cancelled; otherwise what went wrong.
    QString saveImage(QChartView& view, QWidget* parent, const QString& suggestedName) const;
    void print(QChartView& view, QWidget* parent) const;

private:
    PathQuestion m_askImagePath;
    PrinterQuestion m_askPrinter;
};

} // namespace reports
