// SPDX-License-Identifier: MIT
// Physical rules a coefficient table must obey before it is used, each met by the NIST data of
// its material from 0.5 to 150 keV and by the shipped table with a wide margin: a table of finite,
// positive numbers can still be impossible (a cell ten times too large, two columns swapped, a
// column shifted by one record), and would compute a plausible-looking wrong factor.
#pragma once

#include <span>
#include <string>

#include "data/coefficient_table.h"

namespace kermacf {

// Which rule a table broke.
enum class TableRule
{
    None,
    // A coefficient lies outside the range its column can hold over the grid.
    PhysicalRange,
    // MuW, MuAl or MuCu does not fall from one bin to the next, and no absorption edge of that
    // element lies between the two energies.
    RisesWithoutEdge,
    // The energy-absorption coefficient of water, soft tissue or skin over that of air lies
    // outside MinRatioToAir to MaxRatioToAir.
    RatioToAir,
    // The log-log slope of an energy-absorption column changes between neighbouring bin pairs by
    // more than MaxLogLogSlopeChange.
    SlopeChange,
};

// The bound of the slope rule: the shipped table's largest change is 0.62, at the argon K edge
// of air (3.2 keV); a single cell ten times off changes the slope by at least 3.3.
inline constexpr double MaxLogLogSlopeChange = 2.0;
// Low-Z matter absorbs within a few tens of percent of air over the grid (the shipped table:
// 0.95 to 1.19); a whole factor of two either way is no tissue.
inline constexpr double MinRatioToAir = 0.5;
inline constexpr double MaxRatioToAir = 2.0;

// The first rule a table breaks, where, and why in English; Rule None when it obeys them all.
struct TableRuleBreach
{
    TableRule Rule = TableRule::None;
    int Record = 0; // 1..300
    int Item = 0;   // 2..8: the column, numbered as the items of a record
    std::string Reason;
};

// The range a coefficient of column `item` (2..8, numbered as the items of a record) may take,
// in the column's unit.
struct CoefficientRange
{
    double Low;
    double High;
};
[[nodiscard]] CoefficientRange PhysicalRange(int item);

// The absorption edges of the element of column `item` (2..4: MuW, MuAl, MuCu) within the grid,
// in keV, ascending; empty for the other columns.
[[nodiscard]] std::span<const double> AbsorptionEdgesKeV(int item);

// Checks the rules in the order above, each over the whole table, and reports the first breach.
[[nodiscard]] TableRuleBreach CheckPhysicalRules(const CoefficientTable& table);

// The rule's short name in English ("physical range").
[[nodiscard]] const char* TableRuleName(TableRule rule);

} // namespace kermacf
