// SPDX-License-Identifier: MIT
// The records of Att_coeff2023.dat: one per 0.5 keV bin i = 1..300 at photon energy 0.5 i keV.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "log_log_curve.h"

namespace kermacf::tablegen {

inline constexpr int BinCount = 300;
inline constexpr double BinWidthKeV = 0.5;

[[nodiscard]] constexpr double BinEnergyKeV(int bin)
{
    return BinWidthKeV * bin;
}

// Energy (keV), MuW, MuAl, MuCu (1/cm), MuenAir, MuenSoftTissue, MuenSkin, MuenWater (cm2/g).
using TableRecord = std::array<double, 8>;

// Evaluates every column of TableColumns() at every bin energy, reading the tables from nistDir
// and joining their points as `interpolation` says (the committed table: the default).
// Throws NistFormatError when a table is missing or malformed.
[[nodiscard]] std::vector<TableRecord>
BuildTableRecords(const std::filesystem::path& nistDir,
                  Interpolation interpolation = Interpolation::MonotoneCubicLogLog);

} // namespace kermacf::tablegen
