// SPDX-License-Identifier: MIT
#include "column_recipes.h"

#include <initializer_list>

namespace kermacf::tablegen {
namespace {

struct ElementPercent
{
    int Z;
    double PercentByMass;
};

std::vector<Constituent> Elements(std::initializer_list<ElementPercent> composition)
{
    std::vector<Constituent> constituents;
    for (const ElementPercent& e : composition)
        constituents.push_back({ElementFile(e.Z), e.PercentByMass / 100.0});
    return constituents;
}

// ICRU Report 44 (1989) compositions, percent by mass of H, C, N, O, Na, P, S, Cl, K.
std::vector<Constituent> Icru44AdultSkinElements()
{
    return Elements({{1, 10.0},
                     {6, 20.4},
                     {7, 4.2},
                     {8, 64.5},
                     {11, 0.2},
                     {15, 0.1},
                     {16, 0.2},
                     {17, 0.3},
                     {19, 0.1}});
}

} // namespace

std::string ElementFile(int Z)
{
    const std::string digits = std::to_string(Z);
    return "elements/z" + std::string(digits.size() < 2 ? "0" : "") + digits + ".csv";
}

std::vector<Constituent> Icru44SoftTissueElements()
{
    return Elements({{1, 10.2},
                     {6, 14.3},
                     {7, 3.4},
                     {8, 70.8},
                     {11, 0.2},
                     {15, 0.3},
                     {16, 0.3},
                     {17, 0.2},
                     {19, 0.3}});
}

std::vector<ColumnRecipe> TableColumns()
{
    using enum Coefficient;
    // Densities from NIST's table of element properties (g/cm3).
    return {
        {"MuW", MassAttenuation, 19.30, {{ElementFile(74), 1.0}}},
        {"MuAl", MassAttenuation, 2.699, {{ElementFile(13), 1.0}}},
        {"MuCu", MassAttenuation, 8.960, {{ElementFile(29), 1.0}}},
        {"MuenAir", MassEnergyAbsorption, 1.0, {{"compounds/air.csv", 1.0}}},
        {"MuenSoftTissue", MassEnergyAbsorption, 1.0, {{"compounds/tissue.csv", 1.0}}},
        // NIST has no skin table: the mixture rule over the elements.
        {"MuenSkin", MassEnergyAbsorption, 1.0, Icru44AdultSkinElements()},
        {"MuenWater", MassEnergyAbsorption, 1.0, {{"compounds/water.csv", 1.0}}},
    };
}

} // namespace kermacf::tablegen
