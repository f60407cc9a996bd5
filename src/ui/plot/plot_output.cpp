// SPDX-License-Identifier: MIT
#include "plot/plot_output.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "look/fonts.h"

namespace kermacf {
namespace {

constexpr double LogicalWidth = 800.0; // the drawing's width in its own pixels
constexpr double LogicalHeight = 500.0;
constexpr int ImageScale = 2;

} // namespace

QFont PageTextFont(QFont font)
{
    font.setFamilies({QString::fromUtf8(PageFace)});
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

void PaintTitledPlot(QPainter& painter, const QRectF& area, const QString& title,
                     const PlotData& data, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double titleHeight = 1.6 * metrics.height();
    painter.fillRect(area, Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter, title);
    PaintPlot(painter, area.adjusted(0, titleHeight, 0, 0), data, font);
}

FileWriteResult WritePlotPng(const QString& path, const QString& title, const PlotData& data,
                             const QFont& font)
{
    QImage image(static_cast<int>(LogicalWidth) * ImageScale,
                 static_cast<int>(LogicalHeight) * ImageScale, QImage::Format_RGB32);
    image.setDotsPerMeterX(96 * ImageScale * 10000 / 254);
    image.setDotsPerMeterY(96 * ImageScale * 10000 / 254);
    {
        QPainter painter(&image);
        painter.scale(ImageScale, ImageScale);
        PaintTitledPlot(painter, QRectF(0, 0, LogicalWidth, LogicalHeight), title, data, font);
    }
    // Encoded in memory, so that a failure to write is the file system's, with its reason.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {false, QStringLiteral("the PNG image cannot be encoded")};
    return WriteFileBytes(path, png);
}

FileWriteResult WritePlotPdf(const QString& path, const QString& title, const PlotData& data,
                             const QFont& font)
{
    const QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // The drawing keeps its own pixel proportions, scaled to the page's width.
    return WritePdfPage(path, title, QStringLiteral("kermacf"), landscape,
                        [&](QPainter& painter, const QRectF& page, int) {
                            const double scale = page.width() / LogicalWidth;
                            painter.scale(scale, scale);
                            PaintTitledPlot(
                                painter,
                                QRectF(0, 0, LogicalWidth, std::min(page.height() / scale, 560.0)),
                                title, data, PageTextFont(font));
                        });
}

} // namespace kermacf
