// SPDX-License-Identifier: MIT
// The two display patterns of the results: "#0.000" (conversion factors, half-value layer in mm)
// and "#00.00" (effective energy in keV), independent of the locale.
#pragma once

#include <string>

namespace kermacf {

// "#0.000": three decimals, at least one digit before the point: 0.4 -> "0.400".
[[nodiscard]] std::string FormatFactor(double value);

// "#00.00": two decimals, at least two digits before the point: 9.5 -> "09.50".
[[nodiscard]] std::string FormatEnergy(double value);

} // namespace kermacf
