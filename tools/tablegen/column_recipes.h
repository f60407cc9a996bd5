// SPDX-License-Identifier: MIT
// What each column of Att_coeff2023.dat is made of: which NIST tables, which coefficient, the
// mass fractions of a mixture and the density that turns a mass coefficient into a linear one.
#pragma once

#include <string>
#include <vector>

namespace kermacf::tablegen {

enum class Coefficient
{
    MassAttenuation,      // mu/rho, total with coherent scattering, cm2/g
    MassEnergyAbsorption, // mu_en/rho, cm2/g
};

struct Constituent
{
    std::string File; // relative to the NIST folder
    double MassFraction;
};

struct ColumnRecipe
{
    std::string Name;
    Coefficient Kind;
    // g/cm3, turns mu/rho into mu in 1/cm; 1 for the energy-absorption columns, which stay in
    // cm2/g (they are only used as ratios to MuenAir, so their unit cancels).
    double DensityGPerCm3;
    std::vector<Constituent> Constituents;
};

// The seven coefficient columns in file order: MuW, MuAl, MuCu, MuenAir, MuenSoftTissue,
// MuenSkin, MuenWater.
[[nodiscard]] std::vector<ColumnRecipe> TableColumns();

// Soft tissue (ICRU Report 44) as a mixture of elements, to check the mixture rule against
// NIST's own table of it.
[[nodiscard]] std::vector<Constituent> Icru44SoftTissueElements();

// The file of element Z, "elements/zNN.csv".
[[nodiscard]] std::string ElementFile(int Z);

} // namespace kermacf::tablegen
