/*
 * Sends a QChartView to a PNG file or to a printer; the file and printer questions can be replaced
 * and default to the system dialogs. Both paths render at drawnSize, the on-screen size grown to
 * at least 800 × 500. To do so they resize the view for a moment, render it and then restore its
 * old size.
 */
#include "reports/ui/chart_output.h"

#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace reports {

namespace {

QString systemImagePath(QWidget* parent, const QString& suggestedName)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar imagem"), QDir::home().filePath(suggestedName),
                                        QStringLiteral("Imagem PNG (*.png)"));
}

bool systemPrinter(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// expandedTo takes the larger value of each dimension, so a 1000 × 400 view is drawn at 1000 ×
// 500.
QSize drawnSize(const QChartView& view) { return view.size().expandedTo(QSize(800, 500)); }

} // namespace

ChartOutput::ChartOutput(PathQuestion askImagePath, PrinterQuestion askPrinter)
    : m_askImagePath(askImagePath ? std::move(askImagePath) : PathQuestion(&systemImagePath)),
      m_askPrinter(askPrinter ? std::move(askPrinter) : PrinterQuestion(&systemPrinter))
{
}

QImage ChartOutput::image(QChartView& view)
{
    const QSize size = drawnSize(view);
    QImage image(size, QImage::Format_ARGB32);
    // Filled white first, because a new ARGB32 image starts with undefined pixels and the chart
    // may leave parts of it uncovered.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize before = view.size();
    view.resize(size);
    view.render(&painter, QRectF(QPointF(), size), QRect(QPoint(), size));
    view.resize(before);
    return image;
}

QString ChartOutput::saveImage(QChartView& view, QWidget* parent, const QString& suggestedName) const
{
    QString path = m_askImagePath(parent, suggestedName);
    if (path.isEmpty())
        return {};
    // A missing extension is added, so "vendas" becomes "vendas.png", while "X.PNG" is kept as it
    // is.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    if (!image(view).save(path, "PNG"))
        return QStringLiteral("Não foi possível salvar a imagem em:\r\n") + QDir::toNativeSeparators(path);
    return {};
}

void ChartOutput::print(QChartView& view, QWidget* parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!m_askPrinter(printer, parent))
        return;
    const QSize size = drawnSize(view);
    QPainter painter(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Scaled to fit the printable area while keeping the chart's proportions, and drawn from its
    // top-left corner.
    const QSizeF fitted = QSizeF(size).scaled(QSizeF(page.size()), Qt::KeepAspectRatio);
    const QSize before = view.size();
    view.resize(size);
    view.render(&painter, QRectF(QPointF(0, 0), fitted), QRect(QPoint(), size));
    view.resize(before);
}

} // namespace reports
