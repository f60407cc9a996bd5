// SPDX-License-Identifier: MIT
// The energy grid shared by the coefficient table and every spectrum: bin i (1..300) stands for
// photon energy 0.5 * i keV. Arrays are indexed by bin number; index 0 is never used.
#pragma once

#include <array>

namespace kermacf {

inline constexpr int BinCount = 300;
inline constexpr double BinWidth = 0.5; // keV

// One value per bin, indexed 0..BinCount.
using BinArray = std::array<double, BinCount + 1>;

} // namespace kermacf
