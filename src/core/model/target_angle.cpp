// SPDX-License-Identifier: MIT
#include "model/target_angle.h"

#include <cmath>

#include "portable_math.h"

namespace kermacf {
namespace {

// Pi to five decimals, not the exact value: the beam model's degree-to-radian conversion (target
// angle and voltage phase) is defined with it, and its results depend on it. Since it is short
// of pi, sin(90 degrees) falls short of 1 by less than 1e-12, so a peak voltage that is a whole
// multiple of 0.5 kV never reaches its own bin; the exact pi would change the results there.
constexpr double Pi = 3.14159;

} // namespace

double Radians(double degrees)
{
    return (Pi * degrees) / 180.0;
}

bool HasFiniteCotangent(double targetAngleDegrees)
{
    // The tangent is tested before it is divided by, so that an angle of 0 never divides by zero.
    const double tangent = math::Tan(Radians(targetAngleDegrees));
    return std::isfinite(tangent) && tangent != 0.0 && std::isfinite(1 / tangent);
}

} // namespace kermacf
