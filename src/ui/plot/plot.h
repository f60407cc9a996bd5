// SPDX-License-Identifier: MIT
// A small x-y plot drawn with Qt's own painter: axes at nice tick steps with their labels and
// titles, curves drawn as steps over their bins (so that a one-bin line stands out as a spike),
// vertical markers with a text, labels over peaks and a legend. The same drawing serves the
// widget on screen, a PNG image and a vector PDF page.
#pragma once

#include <vector>

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QWidget>

class QPainter;

namespace kermacf {

struct PlotCurve
{
    QString Name; // in the legend
    QColor Colour;
    // Bin centres and values, ascending in x; each value is drawn flat over its bin.
    std::vector<QPointF> Points;
    double BinWidth = 1.0; // in x units
    bool Visible = true;
    Qt::PenStyle Style = Qt::SolidLine;
};

// A vertical line across the plot at X, with its text in the legend.
struct PlotMarker
{
    double X = 0.0;
    QString Text;
    QColor Colour;
};

// A short text over a peak of the curves, with a tick down to it.
struct PlotPeakLabel
{
    double X = 0.0;
    QString Text;
};

struct PlotData
{
    QString XTitle; // with the unit, e.g. "光子エネルギー (keV)"
    QString YTitle;
    double XLow = 0.0;
    double XHigh = 1.0; // the axis runs to the first tick at or above it
    std::vector<PlotCurve> Curves;
    std::vector<PlotMarker> Markers;
    std::vector<PlotPeakLabel> PeakLabels;
    QString EmptyText; // shown instead of the axes' contents when there are no curves
};

// Where everything of a plot goes, in the painter's units.
struct PlotGeometry
{
    QRectF Frame;        // the inner frame of the axes
    double XFirst = 0.0; // the values at the ends of the x axis
    double XLast = 1.0;
    double YTop = 1.0; // the value at the top of the y axis
    // The legend's box: inside the frame where no curve and no peak label is, else to the right
    // of the frame; empty when nothing is shown.
    QRectF Legend;
    bool LegendOutside = false;
    struct Peak
    {
        QPointF Top;  // the top of the peak, where its tick starts
        QRectF Label; // the box of its text, above the tick
    };
    std::vector<Peak> Peaks; // in the order of PlotData::PeakLabels
};

// Lays the plot out in `area` for `font`. The y axis starts at 0 and runs to a nice tick above
// the highest visible value, with the headroom that the peak labels and the legend need: the
// labels stand above their peaks inside the frame, clear of each other, and the legend takes
// the first place along the top of the frame (from the right) where it covers neither a curve
// nor a label, with as little headroom as that needs; where no such place exists it stands
// outside the frame, on its right.
[[nodiscard]] PlotGeometry LayOutPlot(const QRectF& area, const QFont& font, const PlotData& data);

// Draws the plot into `area` of the painter's device in the painter's units, with `font` for
// every text (tick labels at its size, titles and legend too), as LayOutPlot places it.
void PaintPlot(QPainter& painter, const QRectF& area, const PlotData& data, const QFont& font);

// The frame of LayOutPlot; for tests and for callers that place things beside it.
[[nodiscard]] QRectF PlotFrame(const QRectF& area, const QFont& font, const PlotData& data);

// The plot as a widget: it repaints itself whenever its data change.
class PlotWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PlotWidget(QWidget* parent = nullptr);

    void SetData(PlotData data);
    [[nodiscard]] const PlotData& Data() const { return data_; }

    // Shows or hides curve `index` (no effect on an index out of range).
    void SetCurveVisible(std::size_t index, bool visible);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlotData data_;
};

} // namespace kermacf
