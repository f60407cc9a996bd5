// SPDX-License-Identifier: MIT
#include "error_summary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kermacf::tablegen {

ErrorSummary Summarise(const std::vector<RelativeError>& errors)
{
    ErrorSummary summary;
    summary.Points = static_cast<int>(errors.size());
    if (errors.empty())
        return summary;

    std::vector<double> magnitudes;
    for (const RelativeError& e : errors) {
        magnitudes.push_back(std::abs(e.Value));
        if (std::abs(e.Value) > std::abs(summary.Largest.Value))
            summary.Largest = e;
    }
    std::sort(magnitudes.begin(), magnitudes.end());
    const std::size_t n = magnitudes.size();
    summary.MedianMagnitude =
        n % 2 == 1 ? magnitudes[n / 2] : 0.5 * (magnitudes[n / 2 - 1] + magnitudes[n / 2]);
    return summary;
}

} // namespace kermacf::tablegen
