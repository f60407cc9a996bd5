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

} // namespace kermacf
