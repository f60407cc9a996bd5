// SPDX-License-Identifier: MIT
#include "data/table_rules.h"

#include <cmath>
#include <span>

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

TableRuleBreach Breach(TableRule rule, const ColumnRule& column, int record, std::string reason)
{
    return {rule, record, column.Item,
            "rule \"" + std::string(TableRuleName(rule)) + "\": " + std::move(reason)};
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
                                  FormatShortest(column.High) + " " + column.Unit);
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
                              " keV, with no absorption edge of " + a.element + " between");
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
            const double ratio = (table.*column.Column)[record] / air;
            if (ratio >= MinRatioToAir && ratio <= MaxRatioToAir)
                continue;
            if (outside == nullptr)
                outside = &column;
            ++outsideCount;
        }
        if (outside == nullptr)
            continue;
        // All three off at once: air is the column that is wrong.
        const ColumnRule& blamed = outsideCount == 3 ? Air : *outside;
        const double ratio = (table.*outside->Column)[record] / air;
        return Breach(TableRule::RatioToAir, blamed, record,
                      At(blamed, record) + ": " + outside->Name + " / MuenAir is " +
                          FormatShortest(ratio) + ", outside " + FormatShortest(MinRatioToAir) +
                          " to " + FormatShortest(MaxRatioToAir));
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
                              FormatShortest(MaxLogLogSlopeChange));
    }
    return {};
}

} // namespace

TableRuleBreach CheckPhysicalRules(const CoefficientTable& table)
{
    for (TableRuleBreach (*rule)(const CoefficientTable&) :
         {CheckRanges, CheckFalling, CheckRatios, CheckSlopes})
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
    }
    return "?";
}

} // namespace kermacf
