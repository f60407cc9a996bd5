// SPDX-License-Identifier: MIT
// Largest and median relative error over a set of comparisons.
#pragma once

#include <vector>

namespace kermacf::tablegen {

struct RelativeError
{
    double Value;     // signed: obtained / reference - 1
    double EnergyKeV; // where it occurs
};

struct ErrorSummary
{
    int Points = 0;
    RelativeError Largest{0.0, 0.0}; // largest in magnitude
    double MedianMagnitude = 0.0;
};

[[nodiscard]] ErrorSummary Summarise(const std::vector<RelativeError>& errors);

} // namespace kermacf::tablegen
