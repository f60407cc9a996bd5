// SPDX-License-Identifier: MIT
// The committed coefficient table against the NIST tables it was made from: at every NIST energy
// that is a bin energy, the table value beside the NIST value (times the density for the linear
// attenuation columns, mixed by mass fraction for skin).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/coefficient_table.h"

namespace kermacf::validation {

struct NistPoint
{
    double EnergyKeV;
    double Nist;  // NIST's value in the table's unit (1/cm or cm2/g)
    double Table; // the committed table's value at that bin
};

struct ColumnAtNistEnergies
{
    std::string Column; // MuW, MuAl, ... in file order
    std::string Source; // the NIST table(s) it comes from, for the text
    double DensityGPerCm3;
    std::vector<NistPoint> Points;
};

// NIST energies from 1 to 150 keV that fall on a bin and are tabulated, away from any edge, by
// every table the column is made of. Throws tablegen::NistFormatError when a NIST file is
// missing or malformed.
[[nodiscard]] std::vector<ColumnAtNistEnergies>
CompareAtNistEnergies(const CoefficientTable& table, const std::filesystem::path& nistDir);

// The value as the coefficient file writes it: 7 significant digits.
[[nodiscard]] std::string SevenDigits(double value);

// True when the table holds NIST's value to the 7 digits the file carries.
[[nodiscard]] bool HoldsNistValue(const NistPoint& point);

} // namespace kermacf::validation
