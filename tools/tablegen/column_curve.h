// SPDX-License-Identifier: MIT
// A column of the coefficient table as a function of photon energy, built from its NIST tables:
// density times the mixture of the constituents' interpolated coefficients.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "column_recipes.h"
#include "log_log_curve.h"
#include "mixture.h"
#include "nist_table.h"

namespace kermacf::tablegen {

// One coefficient of a NIST table as (energy, value) points, edges kept as repeated energies.
[[nodiscard]] std::vector<TabulatedPoint> PointsOf(const NistTable& table, Coefficient kind);

class ColumnCurve
{
public:
    ColumnCurve(double densityGPerCm3, MixtureCurve mixture)
        : DensityGPerCm3(densityGPerCm3), Mixture(std::move(mixture))
    {
    }

    // 1/cm for the attenuation columns, cm2/g for the energy-absorption columns.
    [[nodiscard]] double At(double energyKeV) const
    {
        return DensityGPerCm3 * Mixture.At(energyKeV);
    }

private:
    double DensityGPerCm3;
    MixtureCurve Mixture;
};

// Reads the recipe's tables from nistDir; throws NistFormatError when one is missing or malformed.
[[nodiscard]] MixtureCurve
LoadMixture(const std::vector<Constituent>& constituents, Coefficient kind,
            const std::filesystem::path& nistDir,
            Interpolation interpolation = Interpolation::MonotoneCubicLogLog);
[[nodiscard]] ColumnCurve
LoadColumn(const ColumnRecipe& recipe, const std::filesystem::path& nistDir,
           Interpolation interpolation = Interpolation::MonotoneCubicLogLog);

} // namespace kermacf::tablegen
