// SPDX-License-Identifier: MIT
// The plain decimal numbers of the coefficient file and the batch tool's settings files: optional
// sign, digits with at most one full stop (at least one digit), optional exponent E or e with
// optional sign and at least one digit. Nothing else: no blanks, no "inf", "nan" or hexadecimal
// forms, which std::from_chars alone would take. Read with from_chars, so that the locale never
// matters.
#pragma once

#include <string_view>

namespace kermacf {

enum class PlainDecimalFault
{
    None,
    NotANumber, // the text does not have the shape of a plain decimal number
    OutOfRange, // the number lies beyond the double range
};

struct PlainDecimalResult
{
    bool Ok = false;
    double Value = 0.0; // when Ok
    PlainDecimalFault Fault = PlainDecimalFault::None;
};

// Reads the whole text as one plain decimal number.
[[nodiscard]] PlainDecimalResult ParsePlainDecimal(std::string_view text);

} // namespace kermacf
