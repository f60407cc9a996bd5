// SPDX-License-Identifier: MIT
// The checks of the tube parameters that several calculation steps make before they run over the
// bins: finite numbers, and a tube voltage within the energy grid (and, for the conversion
// factors, not below their first bin).
#pragma once

#include <initializer_list>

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

} // namespace kermacf
