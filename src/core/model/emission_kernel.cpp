// SPDX-License-Identifier: MIT
#include "model/emission_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/energy_grid.h"
#include "portable_math.h"

namespace kermacf {
namespace {

// Electron rest energy m0c^2 in keV (CODATA: 510.999 keV), rounded as the model's fit used it; it
// enters the relativistic factor (T + m0c^2) / T of the thick-target emission.
constexpr double ElectronRestEnergy = 511; // keV

// The bremsstrahlung shape is F = L(E) P(x) at photon energy E (keV) and x = E / T, the form of
// the cross-section in the semi-empirical tungsten-target model of Tucker, Barnes and
// Chakraborty, Med. Phys. 18, 211 (1991): a linear energy factor times a quartic in x. The
// numbers of L and P are that model's fitted parameters for tungsten (A0 of L is
// BremsstrahlungShapeConstant); F is
// dimensionless and relative. Its linear factor L takes the photon energy, not the electron
// energy, so it depends on the bin alone.
double ShapeLinearFactor(double E, double shapeConstant)
{
    return shapeConstant + 0.000029 * E;
}

// The shape's polynomial in x: each coefficient multiplies its power, the terms summed from left
// to right.
double ShapePolynomial(double x)
{
    const double x2 = x * x;
    const double x3 = x2 * x;
    const double x4 = x3 * x;
    return 1 - 5.049 * x + 10.847 * x2 - 10.516 * x3 + 3.842 * x4;
}

// Electron stopping-power term at electron energy T (keV): the factor (dT/d(rho x))^-1 of the
// thick-target integral in the semi-empirical model of Tucker, Barnes and Chakraborty, Med. Phys.
// 18, 211 (1991), which weights the emission at T by the mass path an electron spends there. The
// stopping power of tungsten is represented by an exponential plus a constant, a parameter of the
// model's fit to measured spectra rather than a tabulation (such as M. J. Berger and S. M.
// Seltzer's, ICRU Report 37 (1984)). Relative units: only its shape over T matters, since the
// spectrum is relative.
double StoppingTerm(double T)
{
    return 1036.1 * math::Exp(-0.04695 * T) + 202.41;
}

constexpr std::size_t DoublesPerLine = EmissionKernel::RowAlignment / sizeof(double);
constexpr int FirstBin = 2;
constexpr int ZeroBinsAfterRow = EmissionKernel::ZeroBinsAfterRow;

// Row t holds bins 2 .. t and then exact zeros for the bins up to t + ZeroBinsAfterRow, padded to
// whole cache lines.
std::size_t PaddedLength(int t)
{
    const std::size_t bins = static_cast<std::size_t>(t) + 1 - FirstBin + ZeroBinsAfterRow;
    return (bins + DoublesPerLine - 1) / DoublesPerLine * DoublesPerLine;
}

std::size_t StorageLength(int lastT)
{
    std::size_t length = 2 * DoublesPerLine; // room to align the first row and to index it by bin
    for (int t = FirstBin; t <= lastT; ++t)
        length += PaddedLength(t);
    return length;
}

} // namespace

EmissionKernel::EmissionKernel(int lastT, double shapeConstant)
    : Storage(std::make_unique_for_overwrite<double[]>(StorageLength(lastT)))
{
    // Bin 2 of the first row on the first 64-byte boundary at least two entries into the
    // storage, so that the row's pointer (to its bin 0) still points into it.
    const auto address = reinterpret_cast<std::uintptr_t>(Storage.get() + FirstBin);
    const std::size_t skip =
        (RowAlignment - address % RowAlignment) % RowAlignment / sizeof(double);
    double* binTwo = Storage.get() + FirstBin + skip;
    for (int t = FirstBin; t <= lastT; ++t) {
        Rows[static_cast<std::size_t>(t)] = binTwo - FirstBin;
        binTwo += PaddedLength(t);
    }
    // T = 0.5 t and E = 0.5 i are exact multiples of 0.5 keV, the very energies the walk reaches
    // by adding 0.5 keV steps. What depends on the bin alone is computed once per bin, and the two
    // factors of T alone are combined once per row, which moves the rounding of a term by an ulp
    // at most and saves a division per term.
    BinArray E;
    BinArray linearFactor;
    for (int i = 2; i <= lastT; ++i) {
        E[i] = 0.5 * i;
        linearFactor[i] = ShapeLinearFactor(E[i], shapeConstant);
    }
    for (int t = 2; t <= lastT; ++t) {
        const double T = 0.5 * t;
        const double electronFactor = (1 + ElectronRestEnergy / T) / StoppingTerm(T);
        double* row = Rows[static_cast<std::size_t>(t)];
        for (int i = 2; i <= t; ++i)
            row[i] = electronFactor * (linearFactor[i] * ShapePolynomial(E[i] / T));
        for (int i = t + 1; i <= t + ZeroBinsAfterRow; ++i)
            row[i] = 0.0;
    }
}

const EmissionKernel& SharedEmissionKernel()
{
    // The initialisation of a local static runs once, and other threads that reach it meanwhile
    // wait for it to finish; the table is const from then on.
    static const EmissionKernel kernel(BinCount);
    return kernel;
}

} // namespace kermacf
