// SPDX-License-Identifier: MIT
// Physical rules a coefficient table must obey before it is used, each met by the NIST data of
// its material from 1 to 150 keV: a table of finite, positive numbers can still be impossible (a
// cell ten times too large, two columns swapped, a column shifted by one record, a column scaled
// or tilted, an absorption edge lost) and would compute a plausible-looking wrong factor. A
// re-evaluation of the same data (other interpolation, a newer edition within a few percent)
// keeps every rule; the programs then only say that the table is not the shipped one.
#pragma once

#include <span>
#include <string>

#include "data/coefficient_table.h"

namespace kermacf {

// Which rule a table broke, in the order they are checked.
enum class TableRule
{
    None,
    // A coefficient lies outside the range its column can hold over the grid.
    PhysicalRange,
    // MuW, MuAl or MuCu does not fall from one bin to the next, and no absorption edge of that
    // element lies between the two energies.
    RisesWithoutEdge,
    // The rise of MuW across tungsten's K edge (69.525 keV) or of MuCu across copper's (8.979
    // keV), from the last bin below the edge to the first above it, lies outside its band.
    EdgeJump,
    // The energy-absorption coefficient of water, soft tissue or skin over that of air lies
    // outside the material's band (RatioToAirBand).
    RatioToAir,
    // The log-log slope of an energy-absorption column changes between neighbouring bin pairs by
    // more than MaxLogLogSlopeChange.
    SlopeChange,
    // A coefficient from 1 keV on is not within MaxRelativeDifferenceFromNist of the shipped
    // table's value there.
    NearNist,
};

// The bound of the slope rule: the shipped table's largest change is 0.62, at the argon K edge
// of air (3.2 keV); a single cell ten times off changes the slope by at least 3.3.
inline constexpr double MaxLogLogSlopeChange = 2.0;

// The bound of the rule NearNist: every coefficient from 1 keV on, where NIST tabulates, lies
// within 10 % of the shipped table's (NIST SRD 126 interpolated log-log with a monotone cubic),
// the band a newer evaluation of the same cross sections is expected to stay inside. Straight
// lines in log-log space between NIST's points differ from the shipped table by at most 3.8 %,
// straight lines of the logarithm against the energy by at most 7.8 % (tests/tablegen). A column
// times 1.9, in per mm for per cm, or with an edge lost lies far outside. The 0.5 keV record is
// the table's own extrapolation below NIST's first energy, which no beam of 2.5 kV or more
// reaches: the other rules alone hold it.
inline constexpr double MaxRelativeDifferenceFromNist = 0.10;

// A closed interval of accepted values of a ratio.
struct RuleBand
{
    double Low;
    double High;
};

// The band of MuenSoftTissue, MuenSkin or MuenWater (item 6, 7 or 8) over MuenAir at every energy
// of the grid; {0, 0} for the other items. From their physics over 1 to 150 keV (NIST SRD 126:
// water, ICRU-44 soft tissue, ICRU-44 adult skin by the mixture rule, against dry air): above
// some 30 keV the ratio rises towards the Compton limit, the ratio of electrons per gram (water
// 1.112, tissue and skin 1.10); in the photoelectric range it follows the effective atomic
// numbers and jumps down at the argon K edge of air (3.2 keV). The extremes of the NIST ratios
// (water 1.013 to 1.188, tissue 1.027 to 1.127, skin 0.954 to 1.094) are widened by 8 % each way,
// twice what a re-evaluation moves a column. A conversion factor is an air-kerma-weighted mean
// of this ratio over the bins from 2.5 keV to the tube voltage, so every beam of 2.5 to 150 kV
// gives a factor within the same band.
[[nodiscard]] RuleBand RatioToAirBand(int item);

// The K edge of the element of an attenuation column and the band of the rise of the column from
// the last bin below the edge to the first bin above it.
struct EdgeJumpRule
{
    int Item;         // 2 (MuW) or 4 (MuCu)
    double EdgeKeV;   // NIST SRD 126, Table 3
    RuleBand Jump;    // of the ratio mu(first bin above) / mu(last bin below)
    const char* Edge; // "tungsten K edge"
};
[[nodiscard]] std::span<const EdgeJumpRule> EdgeJumpRules();

// The first rule a table breaks, where, what the rule measured and why, in English; Rule None
// when it obeys them all.
struct TableRuleBreach
{
    TableRule Rule = TableRule::None;
    int Record = 0; // 1..300
    int Item = 0;   // 2..8: the column, numbered as the items of a record
    std::string Reason;
    // What the rule measured at that record (the coefficient, the ratio to air, the jump across
    // the edge, the slope change, the value over the shipped one) and the band it accepts.
    double Value = 0.0;
    RuleBand Accepted{0.0, 0.0};
    // The column the ratio rule divided: the material whose ratio to air is outside its band
    // (Item is air when all three are); else 0.
    int RatioItem = 0;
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

// Where the rule's numbers come from, in English (a data table, a handbook, a measurement).
[[nodiscard]] const char* TableRuleSource(TableRule rule);

} // namespace kermacf
