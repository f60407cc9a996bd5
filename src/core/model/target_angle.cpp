// SPDX-License-Identifier: MIT
#include "model/target_angle.h"

#include <array>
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

std::optional<double> Cotangent(double targetAngleDegrees)
{
    // The tangent is tested before it is divided by, so that an angle of 0 never divides by zero.
    const double tangent = math::Tan(Radians(targetAngleDegrees));
    if (!(std::isfinite(tangent) && tangent != 0.0 && std::isfinite(1 / tangent)))
        return std::nullopt;
    return 1 / tangent;
}

bool HasFiniteCotangent(double targetAngleDegrees)
{
    return Cotangent(targetAngleDegrees).has_value();
}

double PhaseSine(int degrees)
{
    // The sine costs about as much as a tenth of a whole calculation at the defaults; the
    // waveforms use 1 to 45 of these 91 angles.
    static const std::array<double, 91> sines = [] {
        std::array<double, 91> values{};
        for (int a = 0; a <= 90; ++a)
            values[a] = math::Sin(Radians(a));
        return values;
    }();
    return sines.at(degrees);
}

} // namespace kermacf
