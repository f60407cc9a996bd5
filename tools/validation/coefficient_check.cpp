// SPDX-License-Identifier: MIT
#include "coefficient_check.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>

#include "column_recipes.h"
#include "log_log_curve.h"
#include "nist_table.h"

namespace kermacf::validation {
namespace {

using tablegen::Coefficient;
using tablegen::NistTable;

constexpr double LowKeV = 1.0;
constexpr double HighKeV = 150.0;

const BinArray& ColumnOf(const CoefficientTable& table, const std::string& name)
{
    for (const CoefficientColumn& column : CoefficientColumns)
        if (column.Name == name)
            return table.*column.Values;
    throw std::invalid_argument("unknown coefficient column " + name);
}

// The bin at this energy, if the energy is one.
std::optional<int> BinAt(double energyKeV)
{
    const int bin = static_cast<int>(std::lround(energyKeV / BinWidth));
    if (bin < 1 || bin > BinCount || !tablegen::SameEnergy(BinWidth * bin, energyKeV))
        return std::nullopt;
    return bin;
}

// The coefficient at a tabulated energy that is no edge (one row of that energy), if any.
std::optional<double> TabulatedAt(const NistTable& table, Coefficient kind, double energyKeV)
{
    std::optional<double> value;
    int rows = 0;
    for (const tablegen::NistRow& row : table.Rows) {
        if (!tablegen::SameEnergy(row.EnergyKeV, energyKeV))
            continue;
        ++rows;
        value = kind == Coefficient::MassAttenuation ? row.MuRho : row.MuEnRho;
    }
    return rows == 1 ? value : std::nullopt;
}

std::string SourceOf(const tablegen::ColumnRecipe& recipe)
{
    if (recipe.Constituents.size() == 1)
        return recipe.Constituents.front().File;
    return "mixture of " + std::to_string(recipe.Constituents.size()) + " element tables";
}

} // namespace

std::string SevenDigits(double value)
{
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    return {buffer, result.ptr};
}

bool HoldsNistValue(const NistPoint& point)
{
    return SevenDigits(point.Nist) == SevenDigits(point.Table);
}

std::vector<ColumnAtNistEnergies> CompareAtNistEnergies(const CoefficientTable& table,
                                                        const std::filesystem::path& nistDir)
{
    std::vector<ColumnAtNistEnergies> columns;
    for (const tablegen::ColumnRecipe& recipe : tablegen::TableColumns()) {
        std::vector<NistTable> tables;
        for (const tablegen::Constituent& c : recipe.Constituents)
            tables.push_back(tablegen::ReadNistTable(nistDir / c.File));

        ColumnAtNistEnergies column{recipe.Name, SourceOf(recipe), recipe.DensityGPerCm3, {}};
        const BinArray& values = ColumnOf(table, recipe.Name);
        for (const tablegen::NistRow& row : tables.front().Rows) {
            const std::optional<int> bin = BinAt(row.EnergyKeV);
            if (!bin || row.EnergyKeV < LowKeV || row.EnergyKeV > HighKeV)
                continue;
            // The mixture of the tabulated values, summed in recipe order as the table was.
            double mixture = 0.0;
            bool everyTable = true;
            for (std::size_t k = 0; k < tables.size() && everyTable; ++k) {
                const std::optional<double> v = TabulatedAt(tables[k], recipe.Kind, row.EnergyKeV);
                everyTable = v.has_value();
                if (v)
                    mixture += recipe.Constituents[k].MassFraction * *v;
            }
            if (everyTable)
                column.Points.push_back(
                    {row.EnergyKeV, recipe.DensityGPerCm3 * mixture, values[*bin]});
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

} // namespace kermacf::validation
