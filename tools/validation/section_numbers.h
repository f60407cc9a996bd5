// SPDX-License-Identifier: MIT
// The numbers the sections of the validation document share: per cent differences, the extremes
// of a set of values, and ranges written as the text states them.
#pragma once

#include <string>

#include "beam_checks.h"

namespace kermacf::validation::section {

// 100 (obtained / reference - 1).
[[nodiscard]] double PercentOf(double obtained, double reference);

// The smallest and largest of a set of values, with the item each belongs to, and whether the
// values, in the order added, never fall (Rising) or never rise (Falling).
template <typename Item> struct Extremes
{
    double Low = 0.0;
    double High = 0.0;
    Item AtLow{};
    Item AtHigh{};
    bool Any = false;
    bool Rising = true;
    bool Falling = true;
    double Last = 0.0;

    void Add(double value, const Item& item)
    {
        if (Any) {
            Rising = Rising && value >= Last;
            Falling = Falling && value <= Last;
        }
        if (!Any || value < Low) {
            Low = value;
            AtLow = item;
        }
        if (!Any || value > High) {
            High = value;
            AtHigh = item;
        }
        Last = value;
        Any = true;
    }
};

// "-0.54 to +1.13"; a range of values all at or below zero runs from the smallest magnitude to
// the largest, "-1.6 to -10.6".
[[nodiscard]] std::string Span(double low, double high, int decimals);

// Magnitudes from the smallest to the largest: "1.6 to 10.6".
[[nodiscard]] std::string MagnitudeSpan(double a, double b, int decimals);

// The name of an RQR quality, "RQR 5".
[[nodiscard]] std::string Quality(const RqrComparison& r);

// The largest magnitude of a set of changes.
[[nodiscard]] double LargestMagnitude(const Extremes<std::string>& e);

} // namespace kermacf::validation::section
