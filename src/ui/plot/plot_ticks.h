// SPDX-License-Identifier: MIT
// Axis ticks of a plot at "nice" steps: 1, 2 or 5 times a power of ten, so that a reader can
// take values off the axis at a glance; and the tick labels with as many decimals as the step
// needs, with a full stop as decimal separator whatever the locale.
#pragma once

#include <vector>

#include <QString>

namespace kermacf {

struct AxisTicks
{
    double Step = 0.0;          // distance between ticks, in axis units
    int Decimals = 0;           // decimals a tick label needs at this step
    std::vector<double> Values; // from the first multiple of Step at or below `low` to the first
                                // at or above `high`, ascending
};

// Ticks covering low..high with at most maxCount intervals (maxCount >= 1). A range that is
// empty, reversed or not finite gets the ticks of low..low + 1.
[[nodiscard]] AxisTicks NiceTicks(double low, double high, int maxCount);

// A tick value as text with `decimals` decimals ("0", "0.25", "-10"); never "-0".
[[nodiscard]] QString TickText(double value, int decimals);

} // namespace kermacf
