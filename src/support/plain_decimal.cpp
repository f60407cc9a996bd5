// SPDX-License-Identifier: MIT
#include "plain_decimal.h"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace kermacf {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool HasPlainDecimalShape(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == s.size();
}

} // namespace

PlainDecimalResult ParsePlainDecimal(std::string_view text)
{
    PlainDecimalResult result;
    if (!HasPlainDecimalShape(text)) {
        result.Fault = PlainDecimalFault::NotANumber;
        return result;
    }
    // from_chars reads no plus sign.
    if (text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [stop, ec] =
        std::from_chars(text.data(), end, result.Value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        result.Fault = PlainDecimalFault::OutOfRange;
        return result;
    }
    if (ec != std::errc{} || stop != end) {
        result.Fault = PlainDecimalFault::NotANumber;
        return result;
    }
    result.Ok = true;
    return result;
}

} // namespace kermacf
