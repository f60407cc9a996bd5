// SPDX-License-Identifier: MIT
// Monotone piecewise-cubic interpolation (Steffen, Astron. Astrophys. 239 (1990) 443) of points
// with strictly increasing abscissae. Between two points the curve stays within their values,
// so it never overshoots; with two points it is the straight line.
#pragma once

#include <vector>

namespace kermacf::tablegen {

class MonotoneCubic
{
public:
    // x strictly increasing, x.size() == y.size() >= 2 (checked by the caller).
    MonotoneCubic(std::vector<double> x, std::vector<double> y);

    // Value at t, for x.front() <= t <= x.back().
    [[nodiscard]] double At(double t) const;

private:
    std::vector<double> X;
    std::vector<double> Y;
    std::vector<double> Slope; // dy/dx at each point
};

} // namespace kermacf::tablegen
