// SPDX-License-Identifier: MIT
#include "plot.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "plot_ticks.h"

namespace kermacf {
namespace {

const QColor FrameColour(64, 64, 64);
const QColor GridColour(222, 222, 222);

// Every length of the drawing follows the font, so that the plot keeps its proportions on a
// screen and on a printed page.
double FontPixels(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

double HighestVisible(const PlotData& data)
{
    double high = 0.0;
    for (const PlotCurve& curve : data.Curves)
        if (curve.Visible)
            for (const QPointF& p : curve.Points)
                if (std::isfinite(p.y()))
                    high = std::max(high, p.y());
    return high;
}

bool AnyVisible(const PlotData& data)
{
    return std::any_of(data.Curves.begin(), data.Curves.end(),
                       [](const PlotCurve& c) { return c.Visible && !c.Points.empty(); });
}

AxisTicks YTicks(const PlotData& data)
{
    const double high = HighestVisible(data);
    // Headroom above the highest value for the peak labels and the legend.
    return NiceTicks(0.0, high > 0.0 ? high * 1.12 : 1.0, 6);
}

double TickLabelWidth(const QFontMetricsF& metrics, const AxisTicks& ticks)
{
    double width = 0.0;
    for (const double v : ticks.Values)
        width = std::max(width, metrics.horizontalAdvance(TickText(v, ticks.Decimals)));
    return width;
}

// The x ticks as many as fit: each label gets at least twice its own width.
AxisTicks XTicks(const PlotData& data, const QFontMetricsF& metrics, double frameWidth)
{
    const double labelWidth =
        metrics.horizontalAdvance(TickText(std::max(std::abs(data.XLow), std::abs(data.XHigh)), 1));
    const int count = std::max(1, static_cast<int>(frameWidth / (2.2 * labelWidth)));
    return NiceTicks(data.XLow, data.XHigh, std::min(count, 12));
}

struct Scale
{
    QRectF Frame;
    double X0, X1, Y0, Y1; // axis ends in data units

    [[nodiscard]] double X(double x) const
    {
        return Frame.left() + (x - X0) / (X1 - X0) * Frame.width();
    }
    [[nodiscard]] double Y(double y) const
    {
        return Frame.bottom() - (y - Y0) / (Y1 - Y0) * Frame.height();
    }
};

QPainterPath StepPath(const PlotCurve& curve, const Scale& s)
{
    QPainterPath path;
    bool started = false;
    double lastRight = 0.0;
    for (const QPointF& p : curve.Points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        const double left = s.X(p.x() - curve.BinWidth / 2);
        const double right = s.X(p.x() + curve.BinWidth / 2);
        const double y = s.Y(std::max(0.0, p.y()));
        if (!started) {
            path.moveTo(left, s.Y(0.0));
            started = true;
        } else if (std::abs(left - lastRight) > 1e-6) {
            // A gap between bins goes down to the axis.
            path.lineTo(lastRight, s.Y(0.0));
            path.lineTo(left, s.Y(0.0));
        }
        path.lineTo(left, y);
        path.lineTo(right, y);
        lastRight = right;
    }
    if (started)
        path.lineTo(lastRight, s.Y(0.0));
    return path;
}

// The highest visible value within one bin either side of x: the peak and its neighbours.
double PeakHeight(const PlotData& data, double x)
{
    double high = 0.0;
    for (const PlotCurve& curve : data.Curves)
        if (curve.Visible)
            for (const QPointF& p : curve.Points)
                if (std::abs(p.x() - x) <= curve.BinWidth)
                    high = std::max(high, p.y());
    return high;
}

void DrawLegend(QPainter& painter, const PlotData& data, const QRectF& frame,
                const QFontMetricsF& metrics, double unit)
{
    struct Entry
    {
        QString Text;
        QColor Colour;
        bool Dashed;
    };
    std::vector<Entry> entries;
    for (const PlotCurve& curve : data.Curves)
        if (curve.Visible && !curve.Points.empty())
            entries.push_back({curve.Name, curve.Colour, false});
    for (const PlotMarker& marker : data.Markers)
        entries.push_back({marker.Text, marker.Colour, true});
    if (entries.empty())
        return;
    const double sample = 2.5 * unit;
    const double pad = 0.6 * unit;
    double textWidth = 0.0;
    for (const Entry& e : entries)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(e.Text));
    const double line = metrics.height();
    const QRectF box(frame.right() - pad - (pad + sample + pad + textWidth + pad),
                     frame.top() + pad, pad + sample + pad + textWidth + pad,
                     pad + line * static_cast<double>(entries.size()) + pad);
    painter.setPen(QPen(FrameColour, unit / 12));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const double y = box.top() + pad + line * (static_cast<double>(k) + 0.5);
        QPen pen(entries[k].Colour, unit / 6);
        if (entries[k].Dashed)
            pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(box.left() + pad, y), QPointF(box.left() + pad + sample, y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(box.left() + pad + sample + pad, y - line / 2, textWidth, line),
                         Qt::AlignLeft | Qt::AlignVCenter, entries[k].Text);
    }
}

} // namespace

QRectF PlotFrame(const QRectF& area, const QFont& font, const PlotData& data)
{
    const QFontMetricsF metrics(font);
    const double unit = FontPixels(font);
    const double gap = 0.5 * unit;
    const double left = metrics.height() + gap + TickLabelWidth(metrics, YTicks(data)) + gap;
    const double bottom = metrics.height() + gap + metrics.height() + 2 * gap;
    const double right = 1.5 * metrics.horizontalAdvance(QStringLiteral("000"));
    const double top = gap + metrics.height() / 2;
    return area.adjusted(left, top, -right, -bottom);
}

void PaintPlot(QPainter& painter, const QRectF& area, const PlotData& data, const QFont& font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double unit = FontPixels(font);
    const double gap = 0.5 * unit;
    painter.fillRect(area, Qt::white);

    const QRectF frame = PlotFrame(area, font, data);
    const AxisTicks yTicks = YTicks(data);
    const AxisTicks xTicks = XTicks(data, metrics, frame.width());
    const Scale s{frame, xTicks.Values.front(), xTicks.Values.back(), yTicks.Values.front(),
                  yTicks.Values.back()};

    // Grid and ticks with their labels.
    const double tick = 0.35 * unit;
    for (const double v : xTicks.Values) {
        const double x = s.X(v);
        painter.setPen(QPen(GridColour, unit / 16));
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        painter.setPen(QPen(FrameColour, unit / 12));
        painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() + tick));
        const QString text = TickText(v, xTicks.Decimals);
        const double w = metrics.horizontalAdvance(text);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - w, frame.bottom() + gap, 2 * w, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, text);
    }
    for (const double v : yTicks.Values) {
        const double y = s.Y(v);
        painter.setPen(QPen(GridColour, unit / 16));
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        painter.setPen(QPen(FrameColour, unit / 12));
        painter.drawLine(QPointF(frame.left() - tick, y), QPointF(frame.left(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - metrics.height() / 2,
                                frame.left() - gap - area.left(), metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(v, yTicks.Decimals));
    }

    // Axis titles: x centred under the tick labels, y turned up the left side.
    painter.drawText(QRectF(frame.left(), frame.bottom() + gap + metrics.height() + gap,
                            frame.width(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, data.XTitle);
    painter.save();
    painter.translate(area.left(), frame.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-frame.height() / 2, 0, frame.height(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, data.YTitle);
    painter.restore();

    painter.save();
    painter.setClipRect(frame);
    if (!AnyVisible(data)) {
        painter.setPen(Qt::darkGray);
        painter.drawText(frame, Qt::AlignCenter, data.EmptyText);
    } else {
        painter.setBrush(Qt::NoBrush);
        for (const PlotCurve& curve : data.Curves)
            if (curve.Visible) {
                painter.setPen(
                    QPen(curve.Colour, unit / 7, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                painter.drawPath(StepPath(curve, s));
            }
        for (const PlotMarker& marker : data.Markers) {
            painter.setPen(QPen(marker.Colour, unit / 7, Qt::DashLine));
            painter.drawLine(QPointF(s.X(marker.X), frame.top()),
                             QPointF(s.X(marker.X), frame.bottom()));
        }
        painter.setPen(Qt::black);
        for (const PlotPeakLabel& peak : data.PeakLabels) {
            const double x = s.X(peak.X);
            const double top = s.Y(PeakHeight(data, peak.X)) - gap / 2;
            painter.drawLine(QPointF(x, top), QPointF(x, top - tick));
            const double w = metrics.horizontalAdvance(peak.Text);
            painter.drawText(QRectF(x - w, top - tick - metrics.height(), 2 * w, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignBottom, peak.Text);
        }
    }
    painter.restore();

    painter.setPen(QPen(FrameColour, unit / 12));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    if (AnyVisible(data))
        DrawLegend(painter, data, frame, metrics, unit);
    painter.restore();
}

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotWidget::SetData(PlotData data)
{
    data_ = std::move(data);
    update();
}

void PlotWidget::SetCurveVisible(std::size_t index, bool visible)
{
    if (index < data_.Curves.size() && data_.Curves[index].Visible != visible) {
        data_.Curves[index].Visible = visible;
        update();
    }
}

QSize PlotWidget::sizeHint() const
{
    return {720, 440};
}

void PlotWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    PaintPlot(painter, QRectF(rect()), data_, font());
}

} // namespace kermacf
