// SPDX-License-Identifier: MIT
// Coefficient tables for the core's tests: the committed table, and a small smooth synthetic one
// whose columns are simple power laws of the energy, free of absorption edges.
#pragma once

#include <ostream>

#include "data/coefficient_table.h"
#include "data/energy_grid.h"

namespace kermacf::test {

// The committed Att_coeff2023.dat, read once; a test that needs it fails with the reader's
// message when it cannot be read.
const CoefficientTable& RealTable();

// Every column positive and falling with the energy E = 0.5 i keV, with attenuation of the order
// of the real materials: MuW = 70 (60/E)^2.7, MuAl = 3 (30/E)^2.8 + 0.35, MuCu = 100 (30/E)^2.8 + 1
// (1/cm); the energy-absorption columns 0.15 (30/E)^3 + 0.023 (air) and slightly different
// shapes for the three tissues (cm^2/g), whose ratios to air stay within their bands from 2.5 keV
// on, as every factor band needs.
CoefficientTable SmoothTable();

// Relative closeness: |a - b| <= tolerance * max(|a|, |b|); two zeros are equal.
bool RelativelyClose(double a, double b, double tolerance);

// Prints a row of a case table by its name in failure messages; a test file brings it into the
// namespace of its rows with `using test::PrintTo;`.
template <typename Case>
requires requires(const Case& row)
{
    row.Name;
}
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.Name;
}

} // namespace kermacf::test
