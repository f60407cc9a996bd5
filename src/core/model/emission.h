// SPDX-License-Identifier: MIT
// The X-ray spectrum leaving the tungsten target, before any filtration: bremsstrahlung of the
// electrons slowing down in the target (Thomson-Whiddington range, each photon attenuated on its
// way out) plus the four tungsten K lines above 70 kV, summed over the sampled voltage waveform.
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

// Reads TargetAngle, TubeVoltage, Rectification and MuW; clears and fills TubeSpectrum (bins 2 up
// to twice the peak voltage, relative units) and leaves the 90-degree emission in BinEmission.
// Refuses a non-finite angle or voltage, a voltage above 150 kV and a target angle whose tangent
// is zero; a voltage of 1 kV or less fills no bin.
Status CalculateEmission(CalculationState& state);

} // namespace kermacf
