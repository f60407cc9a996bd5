// SPDX-License-Identifier: MIT
#include "factors/display_format.h"

#include "number_format.h"

namespace kermacf {

std::string FormatFactor(double value)
{
    return FormatFixed(value, 3, 1);
}

std::string FormatEnergy(double value)
{
    return FormatFixed(value, 2, 2);
}

} // namespace kermacf
