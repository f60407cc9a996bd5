// SPDX-License-Identifier: MIT
#include "model/emission_kernel.h"

#include <algorithm>
#include <cmath>

namespace kermacf {
namespace {

constexpr double ElectronRestEnergy = 511; // keV

// Bremsstrahlung shape at photon energy E (keV) and x = E / T; the linear factor takes the photon
// energy, not the electron energy.
double ShapeFactor(double E, double x)
{
    const double x2 = x * x;
    const double x3 = x2 * x;
    const double x4 = x3 * x;
    return (0.03658 + 0.000029 * E) * (1 - 5.049 * x + 10.847 * x2 - 10.516 * x3 + 3.842 * x4);
}

// Electron stopping-power term at electron energy T (keV).
double StoppingTerm(double T)
{
    return 1036.1 * std::exp(-0.04695 * T) + 202.41;
}

} // namespace

EmissionKernel::EmissionKernel(int lastT)
    : Terms(std::make_unique_for_overwrite<double[]>(RowStart(std::max(lastT, 1) + 1)))
{
    // T = 0.5 t and E = 0.5 i are exact multiples of 0.5 keV, the very energies the walk reaches
    // by adding 0.5 keV steps. The two factors of T alone are combined once per row, which moves
    // the rounding of a term by an ulp at most and saves a division per term.
    for (int t = 2; t <= lastT; ++t) {
        const double T = 0.5 * t;
        const double electronFactor = (1 + ElectronRestEnergy / T) / StoppingTerm(T);
        double* row = Terms.get() + RowStart(t);
        for (int i = 2; i <= t; ++i) {
            const double E = 0.5 * i;
            row[i] = electronFactor * ShapeFactor(E, E / T);
        }
    }
}

} // namespace kermacf
