// SPDX-License-Identifier: MIT
#include "data/energy_grid.h"

#include "portable_math.h"

namespace kermacf {

double LogBinEnergy(int bin)
{
    // The log-log interpolations of the effective energy and of the reference factors take the
    // logarithms of two bin energies each; a logarithm costs about as much as a pass over the
    // bins.
    static const std::array<double, BinCount + 1> logs = [] {
        std::array<double, BinCount + 1> values{};
        for (int i = 1; i <= BinCount; ++i)
            values[i] = math::Log(BinWidth * i);
        return values;
    }();
    return logs.at(bin);
}

} // namespace kermacf
