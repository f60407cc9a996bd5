// SPDX-License-Identifier: MIT
#include "section_numbers.h"

#include <algorithm>
#include <cmath>

#include "markdown.h"

namespace kermacf::validation::section {

double PercentOf(double obtained, double reference)
{
    return 100.0 * (obtained / reference - 1.0);
}

std::string Span(double low, double high, int decimals)
{
    if (high <= 0.0)
        return Signed(high, decimals) + " to " + Signed(low, decimals);
    return Signed(low, decimals) + " to " + Signed(high, decimals);
}

std::string MagnitudeSpan(double a, double b, int decimals)
{
    const double small = std::min(std::abs(a), std::abs(b));
    const double large = std::max(std::abs(a), std::abs(b));
    return Fixed(small, decimals) + " to " + Fixed(large, decimals);
}

std::string Quality(const RqrComparison& r)
{
    return std::string(r.Quality.Name);
}

double LargestMagnitude(const Extremes<std::string>& e)
{
    return std::max(std::abs(e.Low), std::abs(e.High));
}

} // namespace kermacf::validation::section
