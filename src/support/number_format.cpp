// SPDX-License-Identifier: MIT
#include "number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace kermacf {
namespace {

// Digits kept beyond the rounding place. A double that is not exactly a decimal tie lies at
// least one unit in its last place (above 1e-20 for every value that can round up at the third
// decimal) away from it, so 30 correctly rounded digits always decide the rounding exactly.
constexpr int ExactDigits = 30;

} // namespace

std::string FormatFixed(double value, int decimals, int minIntegerDigits)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    decimals = std::clamp(decimals, 0, ExactDigits - 10);
    const bool negative = std::signbit(value);
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::fixed, ExactDigits);
    std::string digits(buffer, result.ptr);

    // Split into whole and fraction digits, round the fraction half away from zero.
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    const bool roundUp = fraction[static_cast<std::size_t>(decimals)] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals));
    std::string kept = whole + fraction;
    if (roundUp) {
        std::size_t i = kept.size();
        while (i > 0) {
            --i;
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
            if (i == 0)
                kept.insert(kept.begin(), '1');
        }
    }
    const std::size_t wholeLength = kept.size() - static_cast<std::size_t>(decimals);
    whole = kept.substr(0, wholeLength);
    fraction = kept.substr(wholeLength);

    // Drop leading zeros beyond the minimum number of whole digits.
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    const std::size_t significant =
        firstNonZero == std::string::npos ? 0 : whole.size() - firstNonZero;
    const std::size_t wanted =
        std::max(significant, static_cast<std::size_t>(std::max(minIntegerDigits, 0)));
    if (whole.size() > wanted)
        whole.erase(0, whole.size() - wanted);
    else
        whole.insert(0, wanted - whole.size(), '0');

    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    std::string text = (negative && !allZero) ? "-" : "";
    text += whole;
    if (decimals > 0)
        text += "." + fraction;
    return text;
}

std::string FormatShortest(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

} // namespace kermacf
