// SPDX-License-Identifier: MIT
// The beam model of one tube setting, end to end: emission, filtration and air-kerma weights,
// half-value layer and effective energy.
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

// The energy grid ends at 150 keV, so the tube voltage may not exceed 150 kV.
inline constexpr double MaxTubeVoltage = 150.0; // kV
// The conversion factors sum from 2.5 keV on, so below 2.5 kV they are undefined.
inline constexpr double MinTubeVoltage = 2.5; // kV

// Checks the parameters against the limits of the data model, then runs CalculateEmission,
// CalculateKermaWeights and CalculateBeamQuality, stopping at the first refusal.
Status CalculateSpectrum(CalculationState& state);

// The steps after the emission, for callers that vary only the filters on one TubeSpectrum:
// CalculateKermaWeights, the refusal of a beam with more than 0.1 % of its air kerma below
// 2.5 keV, and CalculateBeamQuality.
Status CalculateFilteredBeam(CalculationState& state);

// Whether 1 / tan of the target angle (with 3.14159 for pi) exists and is finite.
[[nodiscard]] bool HasFiniteCotangent(double targetAngleDegrees);

// The parameter checks alone: every parameter finite, the tube voltage from 2.5 to 150 kV, a
// target angle with a non-zero tangent.
Status CheckBeamParameters(const BeamParameters& parameters);

} // namespace kermacf
