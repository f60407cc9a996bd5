// SPDX-License-Identifier: MIT
#include "plot/plot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "plot/plot_ticks.h"

namespace kermacf {
namespace {

const QColor FrameColour(64, 64, 64);
const QColor GridColour(222, 222, 222);

// The headroom above the highest value that the layout tries in turn, as multiples of it: the
// least that gives the peak labels and the legend a clear place wins.
constexpr double HeadroomFactors[] = {1.12, 1.25, 1.4, 1.6, 1.8, 2.0, 2.3};
// Places along the top of the frame tried for the legend, from the right edge to the left.
constexpr int LegendPlaces = 16;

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
    [[nodiscard]] double DataX(double px) const
    {
        return X0 + (px - Frame.left()) / Frame.width() * (X1 - X0);
    }
};

// The lengths of the drawing for one font.
struct Metrics
{
    explicit Metrics(const QFont& font)
        : Text(font), Unit(FontPixels(font)), Gap(0.5 * Unit), Tick(0.35 * Unit), Pad(0.6 * Unit),
          Sample(2.5 * Unit)
    {
    }
    QFontMetricsF Text;
    double Unit, Gap, Tick, Pad, Sample;
};

// One line of the legend: a curve or a marker.
struct LegendEntry
{
    QString Text;
    QColor Colour;
    Qt::PenStyle Style;
};

std::vector<LegendEntry> LegendEntries(const PlotData& data)
{
    std::vector<LegendEntry> entries;
    for (const PlotCurve& curve : data.Curves)
        if (curve.Visible && !curve.Points.empty())
            entries.push_back({curve.Name, curve.Colour, curve.Style});
    for (const PlotMarker& marker : data.Markers)
        entries.push_back({marker.Text, marker.Colour, Qt::DashLine});
    return entries;
}

QSizeF LegendSize(const std::vector<LegendEntry>& entries, const Metrics& m)
{
    double textWidth = 0.0;
    for (const LegendEntry& e : entries)
        textWidth = std::max(textWidth, m.Text.horizontalAdvance(e.Text));
    return {m.Pad + m.Sample + m.Pad + textWidth + m.Pad,
            m.Pad + m.Text.height() * static_cast<double>(entries.size()) + m.Pad};
}

// The inner frame for the y ticks and the room kept right of it and above it.
QRectF FrameFor(const QRectF& area, const Metrics& m, const AxisTicks& yTicks, double right,
                double above)
{
    const double left = m.Text.height() + m.Gap + TickLabelWidth(m.Text, yTicks) + m.Gap;
    const double bottom = m.Text.height() + m.Gap + m.Text.height() + 2 * m.Gap;
    const double top = above + m.Gap + m.Text.height() / 2;
    return area.adjusted(left, top, -right, -bottom);
}

Scale ScaleFor(const QRectF& frame, const PlotData& data, const Metrics& m, const AxisTicks& yTicks)
{
    const AxisTicks xTicks = XTicks(data, m.Text, frame.width());
    return {frame, xTicks.Values.front(), xTicks.Values.back(), yTicks.Values.front(),
            yTicks.Values.back()};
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

// The peak labels over their peaks; a label that would overlap an earlier one stands above it.
std::vector<PlotGeometry::Peak> PlacePeaks(const PlotData& data, const Scale& s, const Metrics& m)
{
    std::vector<PlotGeometry::Peak> peaks;
    for (const PlotPeakLabel& label : data.PeakLabels) {
        const double x = s.X(label.X);
        const QPointF top(x, s.Y(PeakHeight(data, label.X)) - m.Gap / 2);
        const double w = m.Text.horizontalAdvance(label.Text);
        QRectF box(x - w / 2, top.y() - m.Tick - m.Text.height(), w, m.Text.height());
        for (bool moved = true; moved;) {
            moved = false;
            for (const PlotGeometry::Peak& other : peaks)
                if (box.intersects(other.Label)) {
                    box.moveBottom(other.Label.top() - m.Gap / 4);
                    moved = true;
                }
        }
        peaks.push_back({top, box});
    }
    return peaks;
}

bool PeaksFit(const std::vector<PlotGeometry::Peak>& peaks, const QRectF& frame)
{
    return std::all_of(peaks.begin(), peaks.end(), [&frame](const PlotGeometry::Peak& p) {
        return p.Label.top() >= frame.top() && p.Label.left() >= frame.left() &&
               p.Label.right() <= frame.right();
    });
}

// Whether a box inside the frame stays clear of every visible curve (each step lies below it)
// and of the peak labels with their ticks.
bool Clear(const QRectF& box, const PlotData& data, const Scale& s,
           const std::vector<PlotGeometry::Peak>& peaks, const Metrics& m)
{
    const double x0 = s.DataX(box.left());
    const double x1 = s.DataX(box.right());
    for (const PlotCurve& curve : data.Curves) {
        if (!curve.Visible)
            continue;
        for (const QPointF& p : curve.Points)
            if (p.x() + curve.BinWidth / 2 >= x0 && p.x() - curve.BinWidth / 2 <= x1 &&
                std::isfinite(p.y()) && s.Y(std::max(0.0, p.y())) < box.bottom() + m.Gap / 2)
                return false;
    }
    const QRectF margin = box.adjusted(-m.Gap / 2, -m.Gap / 2, m.Gap / 2, m.Gap / 2);
    return std::none_of(peaks.begin(), peaks.end(), [&margin](const PlotGeometry::Peak& p) {
        const bool tickCrosses = p.Top.x() >= margin.left() && p.Top.x() <= margin.right() &&
                                 p.Label.bottom() <= margin.bottom() && p.Top.y() >= margin.top();
        return margin.intersects(p.Label) || tickCrosses;
    });
}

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

// The whole layout: the geometry and the scale that the drawing steps share.
struct Layout
{
    PlotGeometry Geometry;
    AxisTicks YTicks;
    Scale Axes;
};

Layout Arrange(const QRectF& area, const QFont& font, const PlotData& data)
{
    const Metrics m(font);
    const double high = HighestVisible(data);
    const std::vector<LegendEntry> entries = LegendEntries(data);
    const QSizeF legend = LegendSize(entries, m);
    const bool withLegend = AnyVisible(data) && !entries.empty();
    const double rightInside = 1.5 * m.Text.horizontalAdvance(QStringLiteral("000"));

    const auto attempt = [&](double factor, double right, double above) {
        Layout layout;
        layout.YTicks = NiceTicks(0.0, high > 0.0 ? high * factor : 1.0, 6);
        const QRectF frame = FrameFor(area, m, layout.YTicks, right, above);
        layout.Axes = ScaleFor(frame, data, m, layout.YTicks);
        layout.Geometry.Frame = frame;
        layout.Geometry.YTop = layout.YTicks.Values.back();
        layout.Geometry.XFirst = layout.Axes.X0;
        layout.Geometry.XLast = layout.Axes.X1;
        layout.Geometry.Peaks = PlacePeaks(data, layout.Axes, m);
        return layout;
    };

    if (!withLegend)
        return attempt(HeadroomFactors[0], rightInside, 0.0);
    std::optional<Layout> peaksFitted;
    for (const double factor : HeadroomFactors) {
        Layout layout = attempt(factor, rightInside, 0.0);
        const QRectF& frame = layout.Geometry.Frame;
        if (!PeaksFit(layout.Geometry.Peaks, frame))
            continue;
        if (!peaksFitted)
            peaksFitted = layout;
        const double travel = frame.width() - legend.width() - 2 * m.Pad;
        for (int k = 0; k < LegendPlaces && travel > 0; ++k) {
            const QRectF box(
                QPointF(frame.right() - m.Pad - legend.width() - travel * k / (LegendPlaces - 1),
                        frame.top() + m.Pad),
                legend);
            if (Clear(box, data, layout.Axes, layout.Geometry.Peaks, m)) {
                layout.Geometry.Legend = box;
                return layout;
            }
        }
    }
    // No clear place inside: the legend right of the frame, with the headroom the labels need.
    double factor = HeadroomFactors[0];
    if (peaksFitted)
        factor = peaksFitted->Geometry.YTop / std::max(high, 1e-300);
    // A legend wider than a third of the area (the long names of pinned beams) would squeeze the
    // frame to nothing there: it stands above the frame instead, its lines cut to the area.
    if (legend.width() + 2 * m.Pad <= area.width() / 3) {
        Layout layout = attempt(factor, legend.width() + 2 * m.Pad, 0.0);
        layout.Geometry.Legend = QRectF(
            QPointF(layout.Geometry.Frame.right() + m.Pad, layout.Geometry.Frame.top()), legend);
        layout.Geometry.LegendOutside = true;
        return layout;
    }
    const QSizeF above(std::min(legend.width(), area.width()), legend.height());
    Layout layout = attempt(factor, rightInside, above.height() + m.Pad);
    layout.Geometry.Legend = QRectF(QPointF(area.right() - above.width(), area.top()), above);
    layout.Geometry.LegendOutside = true;
    return layout;
}

void DrawAxes(QPainter& painter, const QRectF& area, const PlotData& data, const Layout& layout,
              const Metrics& m)
{
    const QRectF& frame = layout.Geometry.Frame;
    const Scale& s = layout.Axes;
    const AxisTicks xTicks = XTicks(data, m.Text, frame.width());
    for (const double v : xTicks.Values) {
        const double x = s.X(v);
        painter.setPen(QPen(GridColour, m.Unit / 16));
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        painter.setPen(QPen(FrameColour, m.Unit / 12));
        painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() + m.Tick));
        const QString text = TickText(v, xTicks.Decimals);
        const double w = m.Text.horizontalAdvance(text);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - w, frame.bottom() + m.Gap, 2 * w, m.Text.height()),
                         Qt::AlignHCenter | Qt::AlignTop, text);
    }
    for (const double v : layout.YTicks.Values) {
        const double y = s.Y(v);
        painter.setPen(QPen(GridColour, m.Unit / 16));
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        painter.setPen(QPen(FrameColour, m.Unit / 12));
        painter.drawLine(QPointF(frame.left() - m.Tick, y), QPointF(frame.left(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - m.Text.height() / 2,
                                frame.left() - m.Gap - area.left(), m.Text.height()),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(v, layout.YTicks.Decimals));
    }
    // Axis titles: x centred under the tick labels, y turned up the left side.
    painter.drawText(QRectF(frame.left(), frame.bottom() + m.Gap + m.Text.height() + m.Gap,
                            frame.width(), m.Text.height()),
                     Qt::AlignHCenter | Qt::AlignTop, data.XTitle);
    painter.save();
    painter.translate(area.left(), frame.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-frame.height() / 2, 0, frame.height(), m.Text.height()),
                     Qt::AlignHCenter | Qt::AlignTop, data.YTitle);
    painter.restore();
}

void DrawCurves(QPainter& painter, const PlotData& data, const Layout& layout, const Metrics& m)
{
    painter.setBrush(Qt::NoBrush);
    for (const PlotCurve& curve : data.Curves)
        if (curve.Visible) {
            painter.setPen(QPen(curve.Colour, m.Unit / 7, curve.Style, Qt::FlatCap, Qt::MiterJoin));
            painter.drawPath(StepPath(curve, layout.Axes));
        }
}

// The vertical markers and the labels over the peaks with their ticks.
void DrawMarkers(QPainter& painter, const PlotData& data, const Layout& layout, const Metrics& m)
{
    const QRectF& frame = layout.Geometry.Frame;
    for (const PlotMarker& marker : data.Markers) {
        const double x = layout.Axes.X(marker.X);
        painter.setPen(QPen(marker.Colour, m.Unit / 7, Qt::DashLine));
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
    }
    painter.setPen(Qt::black);
    for (std::size_t k = 0; k < data.PeakLabels.size(); ++k) {
        const PlotGeometry::Peak& peak = layout.Geometry.Peaks[k];
        painter.drawLine(peak.Top, QPointF(peak.Top.x(), peak.Label.bottom()));
        painter.drawText(peak.Label, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip,
                         data.PeakLabels[k].Text);
    }
}

void DrawLegend(QPainter& painter, const PlotData& data, const Layout& layout, const Metrics& m)
{
    const QRectF& box = layout.Geometry.Legend;
    if (box.isEmpty())
        return;
    const std::vector<LegendEntry> entries = LegendEntries(data);
    painter.setPen(QPen(FrameColour, m.Unit / 12));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    const double line = m.Text.height();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const double y = box.top() + m.Pad + line * (static_cast<double>(k) + 0.5);
        painter.setPen(QPen(entries[k].Colour, m.Unit / 6, entries[k].Style, Qt::FlatCap));
        painter.drawLine(QPointF(box.left() + m.Pad, y), QPointF(box.left() + m.Pad + m.Sample, y));
        painter.setPen(Qt::black);
        const double textLeft = box.left() + m.Pad + m.Sample + m.Pad;
        const double textWidth = box.right() - m.Pad - textLeft;
        painter.drawText(QRectF(textLeft, y - line / 2, textWidth, line),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m.Text.elidedText(entries[k].Text, Qt::ElideRight, textWidth));
    }
}

} // namespace

PlotGeometry LayOutPlot(const QRectF& area, const QFont& font, const PlotData& data)
{
    return Arrange(area, font, data).Geometry;
}

QRectF PlotFrame(const QRectF& area, const QFont& font, const PlotData& data)
{
    return LayOutPlot(area, font, data).Frame;
}

void PaintPlot(QPainter& painter, const QRectF& area, const PlotData& data, const QFont& font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.fillRect(area, Qt::white);
    const Metrics m(font);
    const Layout layout = Arrange(area, font, data);

    DrawAxes(painter, area, data, layout, m);
    painter.save();
    painter.setClipRect(layout.Geometry.Frame);
    if (!AnyVisible(data)) {
        painter.setPen(Qt::darkGray);
        painter.drawText(layout.Geometry.Frame, Qt::AlignCenter, data.EmptyText);
    } else {
        DrawCurves(painter, data, layout, m);
        DrawMarkers(painter, data, layout, m);
    }
    painter.restore();
    painter.setPen(QPen(FrameColour, m.Unit / 12));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(layout.Geometry.Frame);
    if (AnyVisible(data))
        DrawLegend(painter, data, layout, m);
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
