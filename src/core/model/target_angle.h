// SPDX-License-Identifier: MIT
// The target angle of the tube (degrees) as the emission step uses it: in radians, and the
// cotangent along which the photons leave the target.
#pragma once

#include <optional>

namespace kermacf {

// Degrees to radians with 3.14159 for pi, not the exact value: at 90 degrees the sine then falls
// short of 1 by less than 1e-12, so the peak voltage itself is never reached. The results depend
// on it (at 75 kV the last bin is 149, not 150).
[[nodiscard]] double Radians(double degrees);

// 1 / tan of the target angle, or none where it does not exist or is not finite (an angle of 0,
// not a number, infinity).
[[nodiscard]] std::optional<double> Cotangent(double targetAngleDegrees);

// Whether 1 / tan of the target angle exists and is finite.
[[nodiscard]] bool HasFiniteCotangent(double targetAngleDegrees);

// sin(Radians(a)) for a whole number of degrees a from 0 to 90, the phase angles of the voltage
// waveform: the same values, evaluated once per process.
[[nodiscard]] double PhaseSine(int degrees);

} // namespace kermacf
