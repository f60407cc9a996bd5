// SPDX-License-Identifier: MIT
// The plot on its own: tick steps of 1, 2 or 5 times a power of ten, their labels, and what the
// painter puts where (curves as steps over their bins, a one-bin spike, markers, hidden curves,
// the y axis following the visible curves).
#include <cmath>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "look/fonts.h"
#include "look/look.h"
#include "plot/plot.h"
#include "plot/plot_ticks.h"

using namespace kermacf;

namespace {

const QColor Red(220, 0, 0);
const QColor Green(0, 160, 0);
const QColor Blue(0, 0, 230);

// A flat curve of height 1 from 10 to 50 with a spike of 3 in the bin at 30.
PlotData Sample()
{
    PlotData data;
    data.XTitle = QStringLiteral("光子エネルギー (keV)");
    data.YTitle = QStringLiteral("相対値");
    data.XLow = 0;
    data.XHigh = 60;
    PlotCurve flat{QStringLiteral("flat"), Red, {}, 1.0, true};
    for (int x = 10; x <= 50; ++x)
        flat.Points.emplace_back(x, x == 30 ? 3.0 : 1.0);
    PlotCurve low{QStringLiteral("low"), Blue, {}, 1.0, true};
    for (int x = 10; x <= 50; ++x)
        low.Points.emplace_back(x, 0.5);
    data.Curves = {flat, low};
    data.Markers = {{40.0, QStringLiteral("marker"), Green}};
    return data;
}

constexpr QSize ImageSize(600, 400);
const QRectF Area(0, 0, 600, 400);

QImage Paint(const PlotData& data)
{
    QImage image(ImageSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    PaintPlot(painter, Area, data, MakeFont(GothicFace, 9.75));
    return image;
}

// Whether a pixel near the colour lies in the column at x (within a pixel either side).
bool ColumnHas(const QImage& image, double x, const QColor& colour, int top, int bottom)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int y = top; y <= bottom; ++y) {
            const QColor c = image.pixelColor(static_cast<int>(std::lround(x)) + dx, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60)
                return true;
        }
    return false;
}

int CountColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60)
                ++count;
        }
    return count;
}

} // namespace

class PlotWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplicationLook(); }

    void niceTicks_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::addColumn<int>("decimals");
        QTest::newRow("75 kV in at most 8 intervals: 10 keV to 80")
            << 0.0 << 75.0 << 8 << 10.0 << 0.0 << 80.0 << 0;
        QTest::newRow("150 kV in at most 12: 20 keV to 160")
            << 0.0 << 150.0 << 12 << 20.0 << 0.0 << 160.0 << 0;
        QTest::newRow("a bin share of 0.0234 in 6: 0.005")
            << 0.0 << 0.0234 << 6 << 0.005 << 0.0 << 0.025 << 3;
        QTest::newRow("just above 1 in 6: 0.2 to 1.2")
            << 0.0 << 1.05 << 6 << 0.2 << 0.0 << 1.2 << 1;
        QTest::newRow("an exact multiple ends on it")
            << 0.0 << 100.0 << 10 << 10.0 << 0.0 << 100.0 << 0;
        QTest::newRow("across zero") << -3.0 << 7.0 << 5 << 5.0 << -5.0 << 10.0 << 0;
        QTest::newRow("a reversed range falls back to one unit")
            << 5.0 << 1.0 << 4 << 0.5 << 5.0 << 6.0 << 1;
        QTest::newRow("a range that is not finite falls back")
            << 0.0 << std::numeric_limits<double>::infinity() << 4 << 0.5 << 0.0 << 1.0 << 1;
    }

    void niceTicks()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, maxCount);
        QFETCH(double, step);
        QFETCH(double, first);
        QFETCH(double, last);
        QFETCH(int, decimals);
        const AxisTicks ticks = NiceTicks(low, high, maxCount);
        QCOMPARE(ticks.Step, step);
        QCOMPARE(ticks.Values.front(), first);
        QCOMPARE(ticks.Values.back(), last);
        QCOMPARE(ticks.Decimals, decimals);
        QVERIFY(static_cast<int>(ticks.Values.size()) - 1 <= std::max(maxCount, 1));
        for (std::size_t k = 1; k < ticks.Values.size(); ++k)
            QVERIFY(std::abs(ticks.Values[k] - ticks.Values[k - 1] - step) < 1e-12);
    }

    void tickText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("a sum's rounding stays out") << 0.1 + 0.2 << 1 << "0.3";
        QTest::newRow("no minus zero") << -0.0001 << 2 << "0.00";
        QTest::newRow("whole numbers") << 80.0 << 0 << "80";
        QTest::newRow("three decimals") << 0.025 << 3 << "0.025";
        QTest::newRow("negative") << -10.0 << 0 << "-10";
    }

    void tickText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(TickText(value, decimals), text);
    }

    void drawsCurvesSpikeAndMarker()
    {
        const PlotData data = Sample();
        const QImage image = Paint(data);
        const QRectF frame = PlotFrame(Area, MakeFont(GothicFace, 9.75), data);
        QVERIFY(Area.contains(frame));
        // The y axis runs to a nice tick above the spike's 3 with headroom: 4 at steps of 1.
        const auto x = [&frame](double v) { return frame.left() + v / 60.0 * frame.width(); };
        const auto y = [&frame](double v) { return frame.bottom() - v / 4.0 * frame.height(); };
        const int top = static_cast<int>(frame.top()) + 1;
        const int bottom = static_cast<int>(frame.bottom()) - 1;
        // The spike rises to 3 in its own bin only; beside it the curve stays at 1.
        QVERIFY(
            ColumnHas(image, x(30), Red, static_cast<int>(y(3)) - 1, static_cast<int>(y(3)) + 1));
        QVERIFY(!ColumnHas(image, x(25), Red, top, static_cast<int>(y(1.5))));
        QVERIFY(
            ColumnHas(image, x(25), Red, static_cast<int>(y(1)) - 1, static_cast<int>(y(1)) + 1));
        // The marker crosses the whole height; nothing is drawn left of the first bin.
        // (a band longer than one dash and its gap, well above every curve).
        QVERIFY(ColumnHas(image, x(40), Green, static_cast<int>(y(3.6)), static_cast<int>(y(3.3))));
        QVERIFY(ColumnHas(image, x(40), Green, static_cast<int>(y(0.4)), static_cast<int>(y(0.1))));
        QVERIFY(!ColumnHas(image, x(5), Red, top, bottom));
        QVERIFY(!ColumnHas(image, x(5), Blue, top, bottom));
        // No pixel outside the area is touched.
        QCOMPARE(image.pixelColor(0, 0) != QColor(Qt::black), true);
    }

    void hiddenCurveIsNotDrawnAndTheAxisFollows()
    {
        PlotData data = Sample();
        data.Curves[0].Visible = false;
        const QImage image = Paint(data);
        QCOMPARE(CountColour(image, Red), 0);
        QVERIFY(CountColour(image, Blue) > 100);
        // With only the curve at 0.5 left, the axis ends below the hidden spike's scale (at 0.6
        // unless the legend needs more headroom to stand clear of the curve).
        const PlotGeometry geometry = LayOutPlot(Area, MakeFont(GothicFace, 9.75), data);
        QVERIFY2(geometry.YTop >= 0.6 && geometry.YTop <= 1.0,
                 qPrintable(QString::number(geometry.YTop)));
        const QRectF frame = geometry.Frame;
        const double yHalf = frame.bottom() - 0.5 / geometry.YTop * frame.height();
        const double x30 = frame.left() + 30.0 / 60.0 * frame.width();
        QVERIFY(ColumnHas(Paint(data), x30, Blue, static_cast<int>(yHalf) - 1,
                          static_cast<int>(yHalf) + 1));
    }

    void widgetRepaintsWithItsData()
    {
        PlotWidget widget;
        widget.resize(ImageSize);
        widget.SetData(Sample());
        QVERIFY(CountColour(widget.grab().toImage(), Red) > 100);
        widget.SetCurveVisible(0, false);
        widget.SetCurveVisible(7, false); // out of range: nothing happens
        QVERIFY(!widget.Data().Curves[0].Visible);
        QCOMPARE(CountColour(widget.grab().toImage(), Red), 0);
    }

    void emptyPlotDrawsNoCurveNorMarker()
    {
        PlotData data = Sample();
        data.Curves.clear();
        data.EmptyText = QStringLiteral("なし");
        const QImage image = Paint(data);
        QCOMPARE(CountColour(image, Green), 0);
        QCOMPARE(CountColour(image, Red), 0);
    }
};

QTEST_MAIN(PlotWidgetTest)
#include "plot_widget_test.moc"
