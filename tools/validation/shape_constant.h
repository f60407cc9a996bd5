// SPDX-License-Identifier: MIT
// How much the program's results depend on the constant term A0 of the bremsstrahlung shape: the
// model's 0.03658 against 3.685e-2, the value the 1991 paper's A0 may also be read as, over a grid
// of tube settings.
#pragma once

#include <string>
#include <vector>

#include "data/calculation_state.h"

namespace kermacf::validation {

// The other reading of A0.
inline constexpr double OtherShapeConstant = 3.685e-2;

// The grid: 40 to 150 kV in steps of 10 kV, the three waveforms, 2.5 mm Al inherent filtration
// with 0, 0.1 and 0.3 mm Cu, a 12 degree target.
inline constexpr double ShapeGridLowestKv = 40;
inline constexpr double ShapeGridHighestKv = 150;
inline constexpr double ShapeGridStepKv = 10;
inline constexpr double ShapeGridInherentMm = 2.5;
inline constexpr double ShapeGridCopperMm[] = {0.0, 0.1, 0.3};

// One result's change from A0 = 0.03658 to A0 = 3.685e-2, in per cent of its value with 0.03658:
// the largest change in size over the grid, signed, with its setting, and the smallest.
struct ShapeConstantChange
{
    std::string Quantity;
    double LargestPercent = 0.0;
    std::string LargestAt;
    double SmallestPercent = 0.0; // in size, signed
    int Settings = 0;             // the settings compared
};

[[nodiscard]] std::vector<ShapeConstantChange>
CompareShapeConstants(const CalculationState& prototype);

} // namespace kermacf::validation
