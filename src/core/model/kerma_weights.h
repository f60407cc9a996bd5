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

// Share of the normalised air kerma held by bins 1 to 4 (up to LowEnergyEnd), which the factors
// leave out (they sum from FirstFactorBin on, the weights from bin 2); for any real tube it is
// negligible, for a practically unfiltered beam it is not.
[[nodiscard]] double LowEnergyKermaShare(const CalculationState& state);

// The refusal of a beam whose bins up to 2 keV hold `share` (above MaxLowEnergyKermaShare) of its
// air kerma, read from KermaWeights and MuAl. Its Subject is TubeVoltage when no more aluminium
// (up to the 3 cm of the transmission curve) would bring the share under the limit: aluminium is
// more transparent just below its K edge (1.56 keV) than at a few keV, so a beam that lies wholly
// below a few keV keeps that share however thick the filter. Otherwise the Subject is None: more
// inherent filtration cures it.
[[nodiscard]] Status LowEnergyKermaRefusal(const CalculationState& state, double share);

} // namespace kermacf
