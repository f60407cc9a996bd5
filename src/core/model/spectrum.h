// SPDX-License-Identifier: MIT
// The beam model of one tube setting, end to end: emission, filtration and air-kerma weights,
// half-value layer and effective energy.
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"
#include "model/beam_quality.h"

namespace kermacf {

// Checks the parameters against the limits of the data model, then runs CalculateEmission,
// CalculateKermaWeights and CalculateBeamQuality, stopping at the first refusal. The transmission
// curve runs as far as the second half-value layer needs (CurveExtent::ToQuarterValue).
Status CalculateSpectrum(CalculationState& state);

// The steps after the emission, for callers that vary only the filters on one TubeSpectrum:
// CalculateKermaWeights, the refusal of a beam with more than 0.1 % of its air kerma below
// 2.5 keV, and CalculateBeamQuality (with its curve run as far as `extent` says).
Status CalculateFilteredBeam(CalculationState& state,
                             CurveExtent extent = CurveExtent::ToQuarterValue);

// The parameter checks alone: every parameter finite, the tube voltage from 2.5 to 150 kV, a
// target angle with a non-zero tangent.
Status CheckBeamParameters(const BeamParameters& parameters);

} // namespace kermacf
