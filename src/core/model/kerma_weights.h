// SPDX-License-Identifier: MIT
// Filtration of the tube spectrum and air-kerma weighting: each 0.5 keV bin is attenuated by the
// aluminium (inherent plus added) and copper filters and weighted by the air energy-absorption
// coefficient, then all bins are normalised to unit sum.
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

// Reads TubeSpectrum, InherentFilter, AddedAl, AddedCu (cm), TubeVoltage, MuAl, MuCu, MuenAir;
// writes KermaSpectrum and KermaWeights over bins 2..2*TubeVoltage and UnattenuatedKerma.
// Refuses non-finite filters, a voltage above 150 kV and a beam whose air kerma sums to zero or
// to a non-finite number.
Status CalculateKermaWeights(CalculationState& state);

// Share of the normalised air kerma held by bins 1 to 4 (up to 2 keV), which the factors leave
// out (they sum from FirstFactorBin on, the weights from bin 2); for any real tube it is
// negligible, for a practically unfiltered beam it is not.
[[nodiscard]] double LowEnergyKermaShare(const CalculationState& state);

// The largest share of the air kerma below 2.5 keV that a calculation accepts.
inline constexpr double MaxLowEnergyKermaShare = 0.001;

} // namespace kermacf
