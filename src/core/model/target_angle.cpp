// SPDX-License-Identifier: MIT
#include "model/target_angle.h"

#include <cmath>

namespace kermacf {
namespace {

constexpr double Pi = 3.14159;

} // namespace

double Radians(double degrees)
{
    return (Pi * degrees) / 180.0;
}

bool HasFiniteCotangent(double targetAngleDegrees)
{
    // The tangent is tested before it is divided by, so that an angle of 0 never divides by zero.
    const double tangent = std::tan(Radians(targetAngleDegrees));
    return std::isfinite(tangent) && tangent != 0.0 && std::isfinite(1 / tangent);
}

} // namespace kermacf
