// SPDX-License-Identifier: MIT
// A coefficient as a function of photon energy (keV), interpolated separately within each interval
// between absorption edges, so that no interpolation reaches across an edge: by default a
// monotone cubic in log-log space (the committed table), or straight lines in log-log or in
// log-linear space, the simpler evaluations of the same data that another table maker may use.
#pragma once

#include <span>
#include <vector>

#include "monotone_cubic.h"

namespace kermacf::tablegen {

struct TabulatedPoint
{
    double EnergyKeV;
    double Value; // any positive coefficient
};

// How the points of an interval are joined.
enum class Interpolation
{
    MonotoneCubicLogLog, // the monotone cubic through (ln E, ln value)
    LinearLogLog,        // ln value linear in ln E between neighbouring points
    LinearLogValue,      // ln value linear in E between neighbouring points
};

class LogLogCurve
{
public:
    // Points in table order, energies non-decreasing, values positive. A run of equal energies is
    // an edge: its first point ends the interval below, its last point starts the interval above
    // (points in between, which NIST lists when an edge rounds to a standard energy, are dropped).
    // Throws std::invalid_argument when an interval would hold fewer than two points.
    explicit LogLogCurve(std::span<const TabulatedPoint> points,
                         Interpolation interpolation = Interpolation::MonotoneCubicLogLog);

    // Within an interval of three or more points: the monotone cubic through (ln E, ln value)
    // or the chosen straight lines; of two points: the straight line. Below the first energy: the
    // straight line through the two lowest points, extended. An energy equal to a tabulated one
    // (within 1e-9) gives the tabulated value, and an energy equal to an edge the value just above
    // the edge, since a photon at the binding energy can already free that shell's electrons.
    // Throws std::out_of_range above the last tabulated energy.
    [[nodiscard]] double At(double energyKeV) const;

    // Energies of the edges, ascending.
    [[nodiscard]] std::vector<double> EdgesKeV() const;

private:
    struct Interval
    {
        std::vector<TabulatedPoint> Points;
        MonotoneCubic LogLog;
    };
    std::vector<Interval> Intervals;
    Interpolation Joining;
};

// True when a and b are the same energy within the rounding of a unit conversion.
[[nodiscard]] bool SameEnergy(double a, double b);

} // namespace kermacf::tablegen
