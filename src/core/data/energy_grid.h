// SPDX-License-Identifier: MIT
// The energy grid shared by the coefficient table and every spectrum: bin i (1..300) stands for
// photon energy 0.5 * i keV. Arrays are indexed by bin number; index 0 is never used. The tube
// voltages the grid allows follow from it.
#pragma once

#include <array>

namespace kermacf {

inline constexpr int BinCount = 300;
inline constexpr double BinWidth = 0.5; // keV

// One value per bin, indexed 0..BinCount.
using BinArray = std::array<double, BinCount + 1>;

inline constexpr double GridEndEnergy = BinCount * BinWidth; // keV, the energy of the last bin
// The conversion factors sum from bin 5 on, where the air kerma of a filtered beam lies.
inline constexpr int FirstFactorBin = 5;
inline constexpr double FirstFactorEnergy = FirstFactorBin * BinWidth; // keV
// The bins the factors leave out end here.
inline constexpr double LowEnergyEnd = (FirstFactorBin - 1) * BinWidth; // keV
// The largest share of the air kerma in those bins that a calculation accepts.
inline constexpr double MaxLowEnergyKermaShare = 0.001;
inline constexpr double MaxLowEnergyKermaPercent = MaxLowEnergyKermaShare * 100.0; // %

// The passes over the bins run to 2 * TubeVoltage, so the tube voltage may not exceed the end of
// the grid; below the first bin of the factors they are undefined.
inline constexpr double MaxTubeVoltage = GridEndEnergy;     // kV
inline constexpr double MinTubeVoltage = FirstFactorEnergy; // kV
static_assert(MaxTubeVoltage == 150.0 && MinTubeVoltage == 2.5);

// ln(0.5 bin) for a bin from 1 to BinCount: math::Log of the bin's energy in keV, the same value,
// evaluated once per process.
[[nodiscard]] double LogBinEnergy(int bin);

} // namespace kermacf
