// SPDX-License-Identifier: MIT
// The emission of one 0.5 keV electron step before the photon's self-attenuation: the
// bremsstrahlung shape, the relativistic factor and the stopping term, which depend on the photon
// energy E = 0.5 i and the electron energy T = 0.5 t keV only. Every phase angle's electron walk
// visits the same lattice of (E, T), and none of the terms depends on the tube voltage, so they
// are tabulated once per process and shared.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace kermacf {

// ((1 + 511 / T) F(E, E / T)) / S(T) for 2 <= i <= t <= lastT, with F the bremsstrahlung shape,
// S the stopping term and 511 keV the electron rest energy. The walk of bin i at a phase angle of
// voltage V sums these terms over t = i .. floor(2 V), each times the self-attenuation of its
// photon.
// The constant term A0 of the bremsstrahlung shape's linear factor A0 + A1 E, as the model's fit
// gives it for tungsten (Tucker, Barnes and Chakraborty 1991); dimensionless.
inline constexpr double BremsstrahlungShapeConstant = 0.03658;

class EmissionKernel
{
public:
    // Tabulates electron energies up to 0.5 * lastT keV (lastT at most 300); lastT < 2 holds none.
    // `shapeConstant` is A0: the program's calculations use BremsstrahlungShapeConstant; another
    // value serves only to show how much the results depend on it.
    explicit EmissionKernel(int lastT, double shapeConstant = BremsstrahlungShapeConstant);

    // Bins after a row's last that hold an exact zero: a walk that takes several rows in one pass
    // over the bins takes them for the bins that have left it too, adding nothing.
    static constexpr int ZeroBinsAfterRow = 7;

    // The terms of electron energy 0.5 t keV, indexed by bin: Row(t)[i] for i = 2 .. t, t <= lastT,
    // and 0 for i = t + 1 .. t + ZeroBinsAfterRow.
    [[nodiscard]] const double* Row(int t) const { return Rows[static_cast<std::size_t>(t)]; }
    // Row(t) for t = 0 .. 300 (null beyond lastT).
    [[nodiscard]] const double* const* RowPointers() const { return Rows.data(); }

    // Every row's bin 2, where the walks' vector loops start, lies on a 64-byte boundary (a cache
    // line, one AVX-512 register), as the walks' own arrays do.
    static constexpr std::size_t RowAlignment = 64;

private:
    std::unique_ptr<double[]> Storage;
    std::array<double*, 301> Rows{};
};

// The terms for every electron energy of the grid (up to 150 keV), built on first use and never
// changed afterwards: calculations on any number of threads read the same table.
[[nodiscard]] const EmissionKernel& SharedEmissionKernel();

} // namespace kermacf
