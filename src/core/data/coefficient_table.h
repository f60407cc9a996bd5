// SPDX-License-Identifier: MIT
// Attenuation and energy-absorption coefficients on the energy grid, as read from the
// coefficient file. Row 0 of every column stays 0.0.
#pragma once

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

} // namespace kermacf
