// SPDX-License-Identifier: MIT
#include "plot/plot_ticks.h"

#include <algorithm>
#include <cmath>

namespace kermacf {

AxisTicks NiceTicks(double low, double high, int maxCount)
{
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) {
        low = std::isfinite(low) ? low : 0.0;
        high = low + 1.0;
    }
    maxCount = std::max(maxCount, 1);
    const double rough = (high - low) / maxCount;
    // The smallest step of 1, 2 or 5 times a power of ten that needs no more than maxCount
    // intervals; the decade below is tried too, since rounding can leave rough just above it.
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    AxisTicks ticks;
    for (const double mantissa : {1.0, 2.0, 5.0, 10.0}) {
        const double step = mantissa * decade;
        if (std::ceil(high / step - 1e-9) - std::floor(low / step + 1e-9) <= maxCount) {
            ticks.Step = step;
            break;
        }
    }
    if (ticks.Step == 0.0)
        ticks.Step = 20.0 * decade;
    ticks.Decimals = std::max(0, -static_cast<int>(std::floor(std::log10(ticks.Step) + 1e-9)));
    // Whole multiples of the step, so that 0.1 + 0.2 style sums never creep into the labels.
    const long long first = std::llround(std::floor(low / ticks.Step + 1e-9));
    const long long last = std::llround(std::ceil(high / ticks.Step - 1e-9));
    for (long long k = first; k <= last; ++k)
        ticks.Values.push_back(static_cast<double>(k) * ticks.Step);
    return ticks;
}

QString TickText(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0; // drops the sign of -0
    // QString::number always writes the C locale's full stop.
    return QString::number(rounded, 'f', decimals);
}

} // namespace kermacf
