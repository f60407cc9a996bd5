// SPDX-License-Identifier: MIT
#include "column_curve.h"

#include <stdexcept>

namespace kermacf::tablegen {

std::vector<TabulatedPoint> PointsOf(const NistTable& table, Coefficient kind)
{
    std::vector<TabulatedPoint> points;
    for (const NistRow& row : table.Rows)
        points.push_back(
            {row.EnergyKeV, kind == Coefficient::MassAttenuation ? row.MuRho : row.MuEnRho});
    return points;
}

MixtureCurve LoadMixture(const std::vector<Constituent>& constituents, Coefficient kind,
                         const std::filesystem::path& nistDir, Interpolation interpolation)
{
    std::vector<MixtureTerm> terms;
    for (const Constituent& c : constituents) {
        const NistTable table = ReadNistTable(nistDir / c.File);
        try {
            terms.push_back({c.MassFraction, LogLogCurve(PointsOf(table, kind), interpolation)});
        } catch (const std::invalid_argument& e) {
            throw NistFormatError(table.Source + ": " + e.what());
        }
    }
    return MixtureCurve(std::move(terms));
}

ColumnCurve LoadColumn(const ColumnRecipe& recipe, const std::filesystem::path& nistDir,
                       Interpolation interpolation)
{
    return {recipe.DensityGPerCm3,
            LoadMixture(recipe.Constituents, recipe.Kind, nistDir, interpolation)};
}

} // namespace kermacf::tablegen
