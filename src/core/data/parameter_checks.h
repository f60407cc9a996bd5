// SPDX-License-Identifier: MIT
// The checks of the tube parameters that several calculation steps make before they run over the
// bins: finite numbers, and a tube voltage within the energy grid (and, for the conversion
// factors, not below their first bin); and the rule of a setting that a tube can have, which the
// calculator's command and the batch tool's columns both apply.
#pragma once

#include <initializer_list>

#include "data/beam_parameters.h"
#include "data/status.h"

namespace kermacf {

// One parameter to check, with the quantity a refusal names.
struct CheckedParameter
{
    double Value = 0.0;
    kermacf::Subject Subject = kermacf::Subject::None;
};

// Refuses (ParameterNotFinite) the first of the parameters, in the order given, that is NaN or
// infinite.
Status CheckFinite(std::initializer_list<CheckedParameter> parameters);

// A finite tube voltage (kV) no higher than MaxTubeVoltage, so that the passes over the bins stay
// on the grid.
Status CheckTubeVoltageOnGrid(double tubeVoltage);

// As CheckTubeVoltageOnGrid, and no lower than MinTubeVoltage, where the conversion factors start.
Status CheckTubeVoltageForFactors(double tubeVoltage);

// A target angle is accepted above 0 up to 90 degrees: the anode face stands at that angle to
// the central ray, and outside it the model's path through the target has no physical meaning
// (a negative angle still gives a finite cotangent and numbers that look like results).
inline constexpr double MaxTargetAngle = 90.0; // degrees
[[nodiscard]] bool TargetAngleAccepted(double degrees);

// A filter is accepted from 0 thickness on (in any unit).
[[nodiscard]] bool FilterThicknessAccepted(double thickness);

// Refuses the first parameter of a setting that no tube has, in the order of the calculator's
// fields: a target angle outside (0, 90] degrees (TargetAngleOutOfRange), then a negative
// inherent, aluminium or copper filtration (NegativeFilter, Subject names it).
Status CheckPhysicalSetting(const BeamParameters& parameters);

} // namespace kermacf
