// SPDX-License-Identifier: MIT
#include "log_log_curve.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace kermacf::tablegen {
namespace {

MonotoneCubic LogLogCubic(const std::vector<TabulatedPoint>& points)
{
    std::vector<double> x;
    std::vector<double> y;
    for (const TabulatedPoint& p : points) {
        x.push_back(std::log(p.EnergyKeV));
        y.push_back(std::log(p.Value));
    }
    return {std::move(x), std::move(y)};
}

} // namespace

bool SameEnergy(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::abs(b);
}

LogLogCurve::LogLogCurve(std::span<const TabulatedPoint> points, Interpolation interpolation)
    : Joining(interpolation)
{
    // One run of points per edge interval: a new run starts at the last point of each group of
    // equal energies, the first point of the group having closed the run below.
    std::vector<std::vector<TabulatedPoint>> runs(1);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const TabulatedPoint& p = points[k];
        if (!(p.Value > 0.0) || !(p.EnergyKeV > 0.0))
            throw std::invalid_argument("non-positive energy or coefficient");
        const bool belowPrevious = k > 0 && p.EnergyKeV < points[k - 1].EnergyKeV;
        if (belowPrevious)
            throw std::invalid_argument("energies not in ascending order");
        const bool atEdge = k > 0 && p.EnergyKeV == points[k - 1].EnergyKeV;
        const bool lastOfRun = k + 1 == points.size() || points[k + 1].EnergyKeV != p.EnergyKeV;
        if (atEdge && lastOfRun)
            runs.emplace_back();
        if (!atEdge || lastOfRun)
            runs.back().push_back(p);
    }
    for (std::vector<TabulatedPoint>& run : runs) {
        if (run.size() < 2)
            throw std::invalid_argument("an interval between edges holds fewer than two points");
        MonotoneCubic cubic = LogLogCubic(run);
        Intervals.push_back({std::move(run), std::move(cubic)});
    }
}

double LogLogCurve::At(double energyKeV) const
{
    const std::vector<TabulatedPoint>& lowest = Intervals.front().Points;
    if (energyKeV < lowest.front().EnergyKeV && !SameEnergy(energyKeV, lowest.front().EnergyKeV)) {
        // Power law through the two lowest points, extended downwards.
        const TabulatedPoint& a = lowest[0];
        const TabulatedPoint& b = lowest[1];
        const double exponent = std::log(b.Value / a.Value) / std::log(b.EnergyKeV / a.EnergyKeV);
        return a.Value * std::pow(energyKeV / a.EnergyKeV, exponent);
    }

    // The last interval starting at or below the energy; an edge energy thus falls above.
    std::size_t k = Intervals.size() - 1;
    while (k > 0 && energyKeV < Intervals[k].Points.front().EnergyKeV &&
           !SameEnergy(energyKeV, Intervals[k].Points.front().EnergyKeV))
        --k;
    const std::vector<TabulatedPoint>& interval = Intervals[k].Points;
    if (energyKeV > interval.back().EnergyKeV && !SameEnergy(energyKeV, interval.back().EnergyKeV))
        throw std::out_of_range("energy " + std::to_string(energyKeV) +
                                " keV lies above the table");

    for (const TabulatedPoint& p : interval) {
        if (SameEnergy(energyKeV, p.EnergyKeV))
            return p.Value;
    }
    if (Joining == Interpolation::MonotoneCubicLogLog)
        return std::exp(Intervals[k].LogLog.At(std::log(energyKeV)));
    std::size_t upper = 1;
    while (interval[upper].EnergyKeV < energyKeV)
        ++upper;
    const TabulatedPoint& a = interval[upper - 1];
    const TabulatedPoint& b = interval[upper];
    const double t = Joining == Interpolation::LinearLogLog
                         ? std::log(energyKeV / a.EnergyKeV) / std::log(b.EnergyKeV / a.EnergyKeV)
                         : (energyKeV - a.EnergyKeV) / (b.EnergyKeV - a.EnergyKeV);
    return a.Value * std::pow(b.Value / a.Value, t);
}

std::vector<double> LogLogCurve::EdgesKeV() const
{
    std::vector<double> edges;
    for (std::size_t k = 1; k < Intervals.size(); ++k)
        edges.push_back(Intervals[k].Points.front().EnergyKeV);
    return edges;
}

} // namespace kermacf::tablegen
