// SPDX-License-Identifier: MIT
#include "data/table_rules.h"

#include <cmath>
#include <span>

#include "data/shipped_table.h"
#include "number_format.h"
#include "portable_math.h"

namespace kermacf {
namespace {

// One column of the table with its item number, its unit and the range it can hold. The ranges
// hold the NIST values of the material from 1 to 150 keV and the shipped table's extrapolation
// to 0.5 keV with at least a factor of ten to spare each way (shipped extremes in brackets).
struct ColumnRule
{
    BinArray CoefficientTable::*Column;
    int Item;
    const char* Name;
    const char* Unit;
    double Low;
    double High;
};

constexpr ColumnRule Columns[] = {
    {&CoefficientTable::MuW, 2, "MuW", "1/cm", 1.0, 1e7},           // [30.5, 2.83e5]
    {&CoefficientTable::MuAl, 3, "MuAl", "1/cm", 1e-2, 1e6},        // [0.372, 2.03e4]
    {&CoefficientTable::MuCu, 4, "MuCu", "1/cm", 1e-1, 1e7},        // [1.99, 6.46e5]
    {&CoefficientTable::MuenAir, 5, "MuenAir", "cm2/g", 1e-3, 1e6}, // [0.0233, 2.39e4]
    {&CoefficientTable::MuenSoftTissue, 6, "MuenSoftTissue", "cm2/g", 1e-3,
     1e6},                                                              // [0.0255, 2.36e4]
    {&CoefficientTable::MuenSkin, 7, "MuenSkin", "cm2/g", 1e-3, 1e6},   // [0.0250, 2.32e4]
    {&CoefficientTable::MuenWater, 8, "MuenWater", "cm2/g", 1e-3, 1e6}, // [0.0255, 2.60e4]
};
const ColumnRule& Air = Columns[3];

// Absorption edges in the grid's range, in keV, as NIST SRD 126 (Hubbell and Seltzer, version 1.4,
// Table 3) lists them for each element. Across an edge the attenuation coefficient jumps up;
// between edges it falls with energy.
constexpr double TungstenEdgesKeV[] = {
    1.809, 1.872, 2.281, 2.575, 2.820, // M5, M4, M3, M2, M1
    10.21, 11.54, 12.10,               // L3, L2, L1
    69.53,                             // K
};
constexpr double AluminiumEdgesKeV[] = {1.560}; // K
constexpr double CopperEdgesKeV[] = {
    1.096, // L1
    8.979, // K
};

double EnergyOf(int record)
{
    return BinWidth * record;
}

std::string At(const ColumnRule& column, int record)
{
    return std::string(column.Name) + " of record " + std::to_string(record) + " (" +
           FormatShortest(EnergyOf(record)) + " keV)";
}

TableRuleBreach Breach(TableRule rule, const ColumnRule& column, int record, std::string reason,
                       double value, RuleBand accepted)
{
    return {rule,
            record,
            column.Item,
            "rule \"" + std::string(TableRuleName(rule)) + "\": " + std::move(reason),
            value,
            accepted,
            0};
}

const ColumnRule& ColumnOf(int item)
{
    return Columns[item - 2];
}

TableRuleBreach CheckRanges(const CoefficientTable& table)
{
    for (int record = 1; record <= BinCount; ++record)
        for (const ColumnRule& column : Columns) {
            const double value = (table.*column.Column)[record];
            if (!(value >= column.Low && value <= column.High))
                return Breach(TableRule::PhysicalRange, column, record,
                              At(column, record) + " is " + FormatShortest(value) + " " +
                                  column.Unit + ", outside " + FormatShortest(column.Low) + " to " +
                                  FormatShortest(column.High) + " " + column.Unit,
                              value, {column.Low, column.High});
        }
    return {};
}

bool EdgeBetween(std::span<const double> edgesKeV, double lowKeV, double highKeV)
{
    for (const double edge : edgesKeV)
        if (edge > lowKeV && edge <= highKeV)
            return true;
    return false;
}

TableRuleBreach CheckFalling(const CoefficientTable& table)
{
    const struct
    {
        const ColumnRule& column;
        std::span<const double> edges;
        const char* element;
    } attenuators[] = {{Columns[0], TungstenEdgesKeV, "tungsten"},
                       {Columns[1], AluminiumEdgesKeV, "aluminium"},
                       {Columns[2], CopperEdgesKeV, "copper"}};
    for (int record = 2; record <= BinCount; ++record)
        for (const auto& a : attenuators) {
            const BinArray& mu = table.*a.column.Column;
            // Strictly: a record written twice keeps the same value, which no curve between
            // edges does.
            if (mu[record] < mu[record - 1] ||
                EdgeBetween(a.edges, EnergyOf(record - 1), EnergyOf(record)))
                continue;
            return Breach(TableRule::RisesWithoutEdge, a.column, record,
                          At(a.column, record) + " is " + FormatShortest(mu[record]) +
                              " 1/cm, not below " + FormatShortest(mu[record - 1]) + " 1/cm at " +
                              FormatShortest(EnergyOf(record - 1)) +
                              " keV, with no absorption edge of " + a.element + " between",
                          mu[record], {0.0, mu[record - 1]});
        }
    return {};
}

TableRuleBreach CheckEdgeJumps(const CoefficientTable& table)
{
    for (const EdgeJumpRule& edge : EdgeJumpRules()) {
        const ColumnRule& column = ColumnOf(edge.Item);
        const BinArray& mu = table.*column.Column;
        // The first bin at or above the edge: a photon at the binding energy already frees
        // the K electron.
        const int above = static_cast<int>(std::ceil(edge.EdgeKeV / BinWidth));
        const double jump = mu[above] / mu[above - 1];
        if (jump >= edge.Jump.Low && jump <= edge.Jump.High)
            continue;
        return Breach(TableRule::EdgeJump, column, above,
                      At(column, above) + " is " + FormatFixed(jump, 3, 1) + " times " +
                          column.Name + " at " + FormatShortest(EnergyOf(above - 1)) +
                          " keV; across the " + edge.Edge + " at " + FormatShortest(edge.EdgeKeV) +
                          " keV it rises " + FormatShortest(edge.Jump.Low) + " to " +
                          FormatShortest(edge.Jump.High) + " times",
                      jump, edge.Jump);
    }
    return {};
}

TableRuleBreach CheckRatios(const CoefficientTable& table)
{
    for (int record = 1; record <= BinCount; ++record) {
        const double air = table.MuenAir[record];
        const ColumnRule* outside = nullptr;
        int outsideCount = 0;
        for (const ColumnRule& column : std::span(Columns).subspan(4)) {
            const RuleBand band = RatioToAirBand(column.Item);
            const double ratio = (table.*column.Column)[record] / air;
            if (ratio >= band.Low && ratio <= band.High)
                continue;
            if (outside == nullptr)
                outside = &column;
            ++outsideCount;
        }
        if (outside == nullptr)
            continue;
        // All three off at once: either air is wrong or all three are, as when they are scaled
        // together; the column farther from its shipped value is named.
        const auto offShipped = [&](const ColumnRule& column) {
            return std::fabs(math::Log((table.*column.Column)[record] /
                                       ShippedCoefficient(record, column.Item)));
        };
        const ColumnRule& blamed =
            outsideCount == 3 && offShipped(Air) >= offShipped(*outside) ? Air : *outside;
        const RuleBand band = RatioToAirBand(outside->Item);
        const double ratio = (table.*outside->Column)[record] / air;
        TableRuleBreach breach =
            Breach(TableRule::RatioToAir, blamed, record,
                   At(blamed, record) + ": " + outside->Name + " / MuenAir is " +
                       FormatFixed(ratio, 3, 1) + ", outside " + FormatShortest(band.Low) + " to " +
                       FormatShortest(band.High),
                   ratio, band);
        breach.RatioItem = outside->Item;
        return breach;
    }
    return {};
}

TableRuleBreach CheckSlopes(const CoefficientTable& table)
{
    for (const ColumnRule& column : std::span(Columns).subspan(3)) {
        const BinArray& mu = table.*column.Column;
        auto slope = [&](int record) { // from record to record + 1
            return math::Log(mu[record + 1] / mu[record]) /
                   math::Log(EnergyOf(record + 1) / EnergyOf(record));
        };
        // The record with the largest change is named: one damaged cell changes the slopes on
        // both sides of it, and the change is largest at the cell itself.
        int worst = 0;
        double largest = 0.0;
        for (int record = 2; record < BinCount; ++record) {
            const double change = std::fabs(slope(record) - slope(record - 1));
            if (change > largest) {
                largest = change;
                worst = record;
            }
        }
        if (largest > MaxLogLogSlopeChange)
            return Breach(TableRule::SlopeChange, column, worst,
                          "the log-log slope of " + std::string(column.Name) + " changes by " +
                              FormatShortest(largest) + " at record " + std::to_string(worst) +
                              " (" + FormatShortest(EnergyOf(worst)) + " keV), more than " +
                              FormatShortest(MaxLogLogSlopeChange),
                          largest, {0.0, MaxLogLogSlopeChange});
    }
    return {};
}

TableRuleBreach CheckNearNist(const CoefficientTable& table)
{
    constexpr RuleBand band{1.0 - MaxRelativeDifferenceFromNist,
                            1.0 + MaxRelativeDifferenceFromNist};
    // From record 2 (1 keV), NIST's first energy.
    for (int record = 2; record <= BinCount; ++record)
        for (const ColumnRule& column : Columns) {
            const double shipped = ShippedCoefficient(record, column.Item);
            const double factor = (table.*column.Column)[record] / shipped;
            if (factor >= band.Low && factor <= band.High)
                continue;
            return Breach(
                TableRule::NearNist, column, record,
                At(column, record) + " is " + FormatShortest((table.*column.Column)[record]) + " " +
                    column.Unit + ", " + FormatFixed(factor, 3, 1) + " times the NIST value " +
                    FormatShortest(shipped) + " " + column.Unit + "; " + FormatShortest(band.Low) +
                    " to " + FormatShortest(band.High) + " times it is accepted",
                factor, band);
        }
    return {};
}

} // namespace

TableRuleBreach CheckPhysicalRules(const CoefficientTable& table)
{
    for (TableRuleBreach (*rule)(const CoefficientTable&) :
         {CheckRanges, CheckFalling, CheckEdgeJumps, CheckRatios, CheckSlopes, CheckNearNist})
        if (TableRuleBreach breach = rule(table); breach.Rule != TableRule::None)
            return breach;
    return {};
}

CoefficientRange PhysicalRange(int item)
{
    for (const ColumnRule& column : Columns)
        if (column.Item == item)
            return {column.Low, column.High};
    return {0.0, 0.0};
}

RuleBand RatioToAirBand(int item)
{
    switch (item) {
    case 6: // soft tissue: NIST 1.027 (3.5 keV) to 1.127 (3 keV)
        return {0.94, 1.22};
    case 7: // skin: NIST 0.954 (24 keV) to 1.094 (150 keV)
        return {0.87, 1.19};
    case 8: // water: NIST 1.013 (31.5 keV) to 1.188 (3 keV)
        return {0.93, 1.29};
    default:
        return {0.0, 0.0};
    }
}

std::span<const EdgeJumpRule> EdgeJumpRules()
{
    // NIST SRD 126, Table 3: mu/rho of tungsten rises 4.40 times at its K edge (2.552 to 11.23
    // cm2/g), of copper 7.27 times at its (38.29 to 278.4 cm2/g); between the two bins the
    // column also falls over the rest of the 0.5 keV, by 2 % for tungsten and 14 % for copper
    // (the shipped table: 4.32 and 6.22). The bands leave about a fifth each way for other
    // evaluations of the jump (measured K jump ratios of tungsten lie near 4.2 to 4.6).
    static constexpr EdgeJumpRule Rules[] = {
        {2, 69.525, {3.5, 5.5}, "tungsten K edge"},
        {4, 8.979, {4.5, 8.5}, "copper K edge"},
    };
    return Rules;
}

std::span<const double> AbsorptionEdgesKeV(int item)
{
    switch (item) {
    case 2:
        return TungstenEdgesKeV;
    case 3:
        return AluminiumEdgesKeV;
    case 4:
        return CopperEdgesKeV;
    default:
        return {};
    }
}

const char* TableRuleName(TableRule rule)
{
    switch (rule) {
    case TableRule::None:
        return "none";
    case TableRule::PhysicalRange:
        return "physical range";
    case TableRule::RisesWithoutEdge:
        return "falls between absorption edges";
    case TableRule::SlopeChange:
        return "smooth log-log slope";
    case TableRule::RatioToAir:
        return "ratio to air";
    case TableRule::EdgeJump:
        return "jump at the K edge";
    case TableRule::NearNist:
        return "near the NIST evaluation";
    }
    return "?";
}

const char* TableRuleSource(TableRule rule)
{
    switch (rule) {
    case TableRule::None:
        return "";
    case TableRule::PhysicalRange:
        return "NIST SRD 126 (Hubbell and Seltzer 2004), the values of the column's material from "
               "1 to 150 keV with a factor of ten to spare";
    case TableRule::RisesWithoutEdge:
        return "NIST SRD 126 (Hubbell and Seltzer 2004), Table 3: the absorption edges of each "
               "element";
    case TableRule::EdgeJump:
        return "NIST SRD 126 (Hubbell and Seltzer 2004), Table 3: tungsten K edge 69.525 keV, "
               "jump 4.40; copper K edge 8.979 keV, jump 7.27";
    case TableRule::RatioToAir:
        return "NIST SRD 126 (Hubbell and Seltzer 2004), Table 4: water, ICRU-44 soft tissue and "
               "skin against dry air from 1 to 150 keV, widened by 8 %";
    case TableRule::SlopeChange:
        return "NIST SRD 126 (Hubbell and Seltzer 2004): the largest change of the energy-"
               "absorption columns' log-log slope is 0.62, at the argon K edge of air";
    case TableRule::NearNist:
        return "NIST SRD 126 (Hubbell and Seltzer 2004) as interpolated for the shipped table; "
               "other interpolations of it differ by less than 8 %";
    }
    return "";
}

} // namespace kermacf
