// SPDX-License-Identifier: MIT
// The lenient rule that turns the text of an input field into a number.
#pragma once

#include <string_view>

namespace kermacf {

// The number at the start of a text, 0 when there is none. Blanks, tabs and line feeds are
// ignored wherever they stand; then an optional sign, decimal digits with at most one full stop,
// and an optional exponent (E or e, optional sign, digits) are read, up to the first character
// that cannot continue the number. A comma is never a decimal point. A text beginning with "&H"
// or "&O" (either case) is a hexadecimal or octal whole number. The full-width forms of these
// characters (as typed through a Japanese input method) and the ideographic space count as their
// ASCII counterparts. A number beyond the double range gives an infinity; the text is never
// read past its end and nothing is thrown.
[[nodiscard]] double ParseLeadingNumber(std::string_view text) noexcept;

} // namespace kermacf
