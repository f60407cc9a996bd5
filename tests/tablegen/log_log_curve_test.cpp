// SPDX-License-Identifier: MIT
// Edge-aware log-log interpolation: exact on power laws, no overshoot, never across an edge.
#include "log_log_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace kermacf::tablegen {
namespace {

std::vector<TabulatedPoint> PowerLaw(double scale, double exponent, std::vector<double> energies)
{
    std::vector<TabulatedPoint> points;
    for (const double e : energies)
        points.push_back({e, scale * std::pow(e, exponent)});
    return points;
}

// A straight line in log-log space must come out exactly, between the points (unevenly spaced,
// like NIST's) and when extended below the first one, as for the 0.5 keV bin.
TEST(LogLogCurveTest, ReproducesAPowerLawAndItsExtensionBelowTheTable)
{
    const LogLogCurve curve(PowerLaw(3.0e3, -2.8, {1.0, 1.5, 2.0, 3.0, 5.0, 8.0, 10.0, 15.0}));
    for (const double e : {0.5, 0.75, 1.0, 1.2, 1.75, 2.5, 4.0, 7.3, 9.99, 12.0, 15.0}) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(curve.At(e) / (3.0e3 * std::pow(e, -2.8)), 1.0, 1e-12);
    }
    EXPECT_THROW((void)curve.At(15.5), std::out_of_range);
}

// Data that an unconstrained spline would overshoot: a plateau that jumps, and a peak. Each piece
// must stay between its two end values and move in one direction only.
TEST(LogLogCurveTest, StaysMonotoneAndWithinEachPairOfPoints)
{
    const std::vector<std::vector<TabulatedPoint>> cases = {
        {{1, 1}, {2, 1}, {3, 1}, {4, 100}, {5, 100}, {6, 100}},
        {{1, 1}, {1.2, 2}, {2, 50}, {2.2, 40}, {6, 1}, {7, 1.1}},
    };
    for (const std::vector<TabulatedPoint>& points : cases) {
        const LogLogCurve curve(points);
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            const TabulatedPoint& a = points[k];
            const TabulatedPoint& b = points[k + 1];
            const double low = std::min(a.Value, b.Value);
            const double high = std::max(a.Value, b.Value);
            double previous = a.Value;
            for (int step = 1; step <= 50; ++step) {
                const double e = a.EnergyKeV + (b.EnergyKeV - a.EnergyKeV) * step / 50.0;
                const double v = curve.At(e);
                SCOPED_TRACE(e);
                EXPECT_GE(v, low * (1 - 1e-12));
                EXPECT_LE(v, high * (1 + 1e-12));
                EXPECT_GE((v - previous) * (b.Value - a.Value), -1e-12 * high);
                previous = v;
            }
        }
    }
}

// Three power laws separated by two edges; the upper edge is listed three times, as NIST does
// when an edge rounds to a standard energy (the middle row is not a side of the edge). If any
// interpolation reached across an edge, the neighbouring law would leak in near it.
TEST(LogLogCurveTest, InterpolatesWithinEachEdgeIntervalOnly)
{
    std::vector<TabulatedPoint> points = PowerLaw(1.0e3, -3.0, {1.0, 2.0, 3.0, 4.0});
    const std::vector<TabulatedPoint> middle = PowerLaw(9.0e3, -2.5, {4.0, 6.0}); // two points
    const std::vector<TabulatedPoint> upper = PowerLaw(4.0e3, -1.0, {6.0, 8.0, 10.0, 15.0});
    points.insert(points.end(), middle.begin(), middle.end());
    points.push_back({6.0, 777.0});
    points.insert(points.end(), upper.begin(), upper.end());
    const LogLogCurve curve(points);

    struct Sample
    {
        double EnergyKeV;
        double Expected;
    };
    const Sample samples[] = {
        {3.999, 1.0e3 * std::pow(3.999, -3.0)}, // just below the first edge
        {4.0, 9.0e3 * std::pow(4.0, -2.5)},     // on the edge: the value above it
        {4.001, 9.0e3 * std::pow(4.001, -2.5)}, // two-point interval: straight in log-log
        {5.999, 9.0e3 * std::pow(5.999, -2.5)}, // just below the second edge
        {6.0, 4.0e3 / 6.0},                     // on the edge: the value above it
        {6.001, 4.0e3 / 6.001},
        {9.0, 4.0e3 / 9.0},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.EnergyKeV);
        EXPECT_NEAR(curve.At(s.EnergyKeV) / s.Expected, 1.0, 1e-12);
    }
    EXPECT_EQ(curve.EdgesKeV(), (std::vector<double>{4.0, 6.0}));
}

TEST(LogLogCurveTest, RefusesAnIntervalOfOnePoint)
{
    const std::vector<TabulatedPoint> edgeAtTheStart = {{1, 5}, {1, 50}, {2, 20}};
    EXPECT_THROW(LogLogCurve{edgeAtTheStart}, std::invalid_argument);
}

} // namespace
} // namespace kermacf::tablegen
