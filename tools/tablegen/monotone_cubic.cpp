// SPDX-License-Identifier: MIT
#include "monotone_cubic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace kermacf::tablegen {
namespace {

double Sign(double v)
{
    return static_cast<int>(v > 0.0) - static_cast<int>(v < 0.0);
}

// End slope from the parabola through the three end points, limited so that the first cubic
// keeps the sign of its secant and does not overshoot (Steffen eq. 26-27).
double EndSlope(double secantNear, double secantFar, double hNear, double hFar)
{
    const double p =
        secantNear * (1.0 + hNear / (hNear + hFar)) - secantFar * hNear / (hNear + hFar);
    if (p * secantNear <= 0.0)
        return 0.0;
    if (std::abs(p) > 2.0 * std::abs(secantNear))
        return 2.0 * secantNear;
    return p;
}

} // namespace

MonotoneCubic::MonotoneCubic(std::vector<double> x, std::vector<double> y)
    : X(std::move(x)), Y(std::move(y)), Slope(X.size())
{
    const std::size_t n = X.size();
    std::vector<double> h(n - 1);
    std::vector<double> secant(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        h[k] = X[k + 1] - X[k];
        secant[k] = (Y[k + 1] - Y[k]) / h[k];
    }
    if (n == 2) {
        Slope[0] = Slope[1] = secant[0];
        return;
    }
    // Interior: slope of the parabola through the three neighbours, bounded by twice the smaller
    // secant (zero at a local extremum), which is what keeps each cubic piece monotone.
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double parabola = (secant[k - 1] * h[k] + secant[k] * h[k - 1]) / (h[k - 1] + h[k]);
        Slope[k] =
            (Sign(secant[k - 1]) + Sign(secant[k])) *
            std::min({std::abs(secant[k - 1]), std::abs(secant[k]), 0.5 * std::abs(parabola)});
    }
    Slope[0] = EndSlope(secant[0], secant[1], h[0], h[1]);
    Slope[n - 1] = EndSlope(secant[n - 2], secant[n - 3], h[n - 2], h[n - 3]);
}

double MonotoneCubic::At(double t) const
{
    // The piece [X[k], X[k+1]] holding t; t == X.back() uses the last piece.
    const auto upper = std::upper_bound(X.begin() + 1, X.end() - 1, t);
    const std::size_t k = static_cast<std::size_t>(upper - X.begin()) - 1;

    const double h = X[k + 1] - X[k];
    const double s = (t - X[k]) / h;
    const double secant = (Y[k + 1] - Y[k]) / h;
    // Cubic Hermite form: y_k + s h (m_k + s (3 secant - 2 m_k - m_k+1) + s^2 (m_k + m_k+1 - 2
    // secant))
    const double c2 = 3.0 * secant - 2.0 * Slope[k] - Slope[k + 1];
    const double c3 = Slope[k] + Slope[k + 1] - 2.0 * secant;
    return Y[k] + s * h * (Slope[k] + s * (c2 + s * c3));
}

} // namespace kermacf::tablegen
