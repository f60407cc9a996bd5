// SPDX-License-Identifier: MIT
#include "plot/plot_output.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "look/fonts.h"
#include "text/language.h"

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

QStringList TitleLines(const QString& title, const QFont& font, double width, int maxLines)
{
    const QFontMetricsF metrics(font);
    QStringList lines;
    QTextLayout layout(title, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (static_cast<int>(lines.size()) + 1 == maxLines) {
            // The last line the title may take: the rest of the text, cut with an ellipsis
            // where it does not fit.
            lines << metrics.elidedText(title.mid(line.textStart()).trimmed(), Qt::ElideRight,
                                        width);
            break;
        }
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void PaintTitledPlot(QPainter& painter, const QRectF& area, const QString& title,
                     const PlotData& data, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // A margin of half a line at either end, as the title's centred line had before.
    const double margin = metrics.height() / 2;
    const QStringList lines = TitleLines(title, font, area.width() - 2 * margin);
    const double titleHeight =
        (static_cast<double>(std::max<qsizetype>(lines.size(), 1)) + 0.6) * metrics.height();
    painter.fillRect(area, Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::black);
    double y = area.top() + 0.3 * metrics.height();
    for (const QString& line : lines) {
        painter.drawText(
            QRectF(area.left() + margin, y, area.width() - 2 * margin, metrics.height()),
            Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += metrics.height();
    }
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
        return {false, Tr("PlotOutput", "PNG 画像を作れません")};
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
