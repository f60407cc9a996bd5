// SPDX-License-Identifier: MIT
// Attenuation and energy-absorption coefficients on the energy grid, as read from the
// coefficient file. Row 0 of every column stays 0.0.
#pragma once

#include <array>
#include <string_view>

#include "data/energy_grid.h"

namespace kermacf {

struct CoefficientTable
{
    BinArray MuW{};  // linear attenuation coefficient of tungsten, 1/cm
    BinArray MuAl{}; // linear attenuation coefficient of aluminium, 1/cm
    BinArray MuCu{}; // linear attenuation coefficient of copper, 1/cm
    // Mass energy-absorption coefficients, in one common unit (cm^2/g); they enter the
    // calculation only as ratios to air.
    BinArray MuenAir{};
    BinArray MuenSoftTissue{};
    BinArray MuenSkin{};
    BinArray MuenWater{};
};

// A column of the table: its name in messages and the member that holds it.
struct CoefficientColumn
{
    std::string_view Name;
    BinArray CoefficientTable::*Values;
};

// The seven columns in the order of items 2 to 8 of a record of the coefficient file.
inline constexpr std::array<CoefficientColumn, 7> CoefficientColumns = {{
    {"MuW", &CoefficientTable::MuW},
    {"MuAl", &CoefficientTable::MuAl},
    {"MuCu", &CoefficientTable::MuCu},
    {"MuenAir", &CoefficientTable::MuenAir},
    {"MuenSoftTissue", &CoefficientTable::MuenSoftTissue},
    {"MuenSkin", &CoefficientTable::MuenSkin},
    {"MuenWater", &CoefficientTable::MuenWater},
}};

} // namespace kermacf
