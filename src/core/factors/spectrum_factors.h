// SPDX-License-Identifier: MIT
// The spectrum-weighted conversion factors from air kerma to absorbed dose: the air-kerma
// weighted mean over the bins of the ratio of each material's energy-absorption coefficient to
// that of air.
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

// Reads KermaWeights, TubeVoltage and the four energy-absorption columns; writes SpectrumFactors
// (water, soft tissue, skin), summed over bins 5 (2.5 keV) to 2*TubeVoltage. Refuses a voltage
// outside 2.5..150 kV, a beam that keeps more than 0.1 % of its air kerma in bins 1 to 4 (which
// the sum leaves out), a zero air coefficient in a summed bin and a factor outside the plausible
// band (a damaged table). SpectrumFactors is zero after a refusal.
Status CalculateSpectrumFactors(CalculationState& state);

} // namespace kermacf
