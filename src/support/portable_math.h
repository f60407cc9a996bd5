// SPDX-License-Identifier: MIT
// The elementary functions of the beam model, computed by this project from the four basic
// operations of IEEE double arithmetic alone, so that every build on every system gives the same
// bits (C libraries differ in the last bit of exp, log, pow and sin). Each result is the correctly
// rounded value, or its neighbour where the exact value lies within a few thousandths of an ulp
// of a rounding boundary. Special values are those of the C library's functions.
#pragma once

namespace kermacf::math {

// e^x: 0 below -745.14, infinity above 709.78, subnormal results rounded once.
[[nodiscard]] double Exp(double x);

// Natural logarithm: NaN below 0, -infinity at 0, exactly 0 at 1.
[[nodiscard]] double Log(double x);

// x^y. Finite x > 0 through a logarithm and an exponential carried to about 70 bits; the special
// cases (0, 1, negative x with whole-number y, infinities, NaN) as the C library's pow.
[[nodiscard]] double Pow(double x, double y);

// Sine and tangent of x radians. Accurate as above for |x| below 8e5, which covers every angle
// the model takes; beyond it, a value that depends on x alone.
[[nodiscard]] double Sin(double x);
[[nodiscard]] double Tan(double x);

// 10^n correctly rounded; 0 below the smallest subnormal, infinity above the largest double.
[[nodiscard]] double PowerOfTen(int n);

} // namespace kermacf::math
