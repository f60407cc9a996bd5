// SPDX-License-Identifier: MIT
// Locale-independent number texts: fixed decimals rounded half away from zero on the exact
// decimal expansion, and the shortest text that reads back as the same double.
#pragma once

#include <string>

namespace kermacf {

// `decimals` digits after the point, at least `minIntegerDigits` before it, '.' as the separator,
// no grouping. A value that rounds to zero carries no minus sign. NaN and infinities give "nan",
// "inf" and "-inf".
[[nodiscard]] std::string FormatFixed(double value, int decimals, int minIntegerDigits);

// The shortest decimal text that reads back as the same double (e.g. "0.1", "2.5e-05").
[[nodiscard]] std::string FormatShortest(double value);

} // namespace kermacf
