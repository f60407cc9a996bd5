// SPDX-License-Identifier: MIT
#include "model/electron_walk.h"

#include <cmath>

namespace kermacf {
namespace {

constexpr double TargetDensity = 19.3; // g/cm^3, tungsten

// Electron steps between two exact evaluations of the self-attenuation. Between them the
// rounding of the step factor Q (half an ulp) enters A as about n^2/2 such roundings after n
// steps: at most 2.3e-13 relative for 64 steps, well below the 1e-12 to which the walk must
// reproduce one exponential per step.
constexpr int ExactSeedInterval = 64;
// Electron steps taken in one pass over the bins, so that a bin's running values stay in
// registers for several steps.
constexpr int StepsPerPass = 4;
static_assert(ExactSeedInterval % StepsPerPass == 0);

// d(T - 0.5) - d(T), the growth of the path over one electron step down: exact in the factor
// T - 0.25, since T^2 - (T - 0.5)^2 = T - 0.25.
double PathStepAt(const TargetPath& path, double T)
{
    return ((T - 0.25) / (TargetDensity * path.C)) * path.Cot;
}

// d(T - 1) - 2 d(T - 0.5) + d(T), the same at every T because the path is quadratic in T.
double PathSecondStep(const TargetPath& path)
{
    return (-0.5 / (TargetDensity * path.C)) * path.Cot;
}

// Every bin's walk with one exponential per step, in the order of the formula: T ascending from
// E, each term added as it comes.
void DirectWalks(const EmissionKernel& kernel, const BinArray& muW, const TargetPath& path,
                 int lastT, BinArray& binEmission)
{
    for (int i = 2; i <= lastT; ++i) {
        double sum = 0;
        for (int t = i; t <= lastT; ++t)
            sum = sum + kernel.Row(t)[i] * std::exp(-muW[i] * path.At(0.5 * t));
        binEmission[i] = sum;
    }
}

// Every bin's walk at the current electron energy T, walking down.
struct Walk
{
    BinArray Sum; // emission of the steps taken so far
    BinArray A;   // self-attenuation exp(-mu d(T)) of the photon emitted at T
    BinArray R;   // A(T - 0.5) / A(T)
    BinArray Q;   // R(T - 0.5) / R(T), the same at every T
};

// A and R evaluated exactly at electron energy 0.5 t for the bins 2 .. t still walking; A is the
// very exponential of the formula.
void SeedSelfAttenuation(const BinArray& muW, const TargetPath& path, int t, Walk& walk)
{
    const double T = 0.5 * t;
    const double d = path.At(T);
    const double step = PathStepAt(path, T);
    for (int i = 2; i <= t; ++i) {
        walk.A[i] = std::exp(-muW[i] * d);
        walk.R[i] = std::exp(-muW[i] * step);
    }
}

// Steps electron steps down, with the kernel rows rows[0], rows[1], ... in turn (electron
// energies falling by 0.5 keV), for the bins firstBin .. lastBin, each of which takes all of them.
template <int Steps>
void TakeSteps(const double* const* rows, int firstBin, int lastBin, Walk& walk)
{
    for (int i = firstBin; i <= lastBin; ++i) {
        double sum = walk.Sum[i];
        double A = walk.A[i];
        double R = walk.R[i];
        const double Q = walk.Q[i];
        for (int k = 0; k < Steps; ++k) {
            sum = sum + rows[k][i] * A;
            A = A * R;
            R = R * Q;
        }
        walk.Sum[i] = sum;
        walk.A[i] = A;
        walk.R[i] = R;
    }
}

} // namespace

double TargetPath::At(double T) const
{
    return ((V * V - T * T) / (TargetDensity * C)) * Cot;
}

int LastBinAt(double V)
{
    // i <= 2 V with the bound kept real: floor(2 V), never the nearest whole number.
    const double bound = 2 * V;
    return bound >= 2 ? static_cast<int>(bound) : 0;
}

void CalculateContinuum(const EmissionKernel& kernel, const BinArray& muW, const TargetPath& path,
                        BinArray& binEmission)
{
    // The walk of bin i visits T = 0.5 t for t = i .. floor(2 V): doubling is exact, so 0.5 t <= V
    // exactly when t <= 2 V, and T = 0.5 t is exactly the sum E + 0.5 + 0.5 + ... of the formula.
    const int lastT = LastBinAt(path.V);

    // Walking down from the highest electron energy, A = exp(-mu d) obeys A(T - 0.5) = A(T) R(T)
    // and R(T - 0.5) = R(T) Q, R(T) = exp(-mu (d(T - 0.5) - d(T))) and
    // Q = exp(-mu (d(T - 1) - 2 d(T - 0.5) + d(T))), because d is quadratic in T. With a positive
    // path (target angles above 0 up to 90 degrees) A and R stay at most 1 and Q is at least 1:
    // no product overflows, and an A that underflows to 0 stays 0 as the formula's would. Any
    // other setting (A above 1, a Q that overflows, a coefficient that is not a number) is left
    // to one exponential per step.
    Walk walk;
    const double secondStep = PathSecondStep(path);
    for (int i = 2; i <= lastT; ++i) {
        walk.Q[i] = std::exp(-muW[i] * secondStep);
        if (!(walk.Q[i] >= 1.0 && std::isfinite(walk.Q[i]))) {
            DirectWalks(kernel, muW, path, lastT, binEmission);
            return;
        }
    }

    // All bins walk down together from t = lastT, bin i leaving after row i. The sum of each bin
    // therefore runs from high T to low, the reverse of the formula's order, which changes its
    // rounding by a few ulp at most.
    for (int i = 2; i <= lastT; ++i)
        walk.Sum[i] = 0;
    for (int t = lastT; t >= 2; t -= StepsPerPass) {
        if ((lastT - t) % ExactSeedInterval == 0)
            SeedSelfAttenuation(muW, path, t, walk);
        const int lowestRow = t - StepsPerPass + 1;
        if (lowestRow >= 2) {
            const double* rows[StepsPerPass];
            for (int k = 0; k < StepsPerPass; ++k)
                rows[k] = kernel.Row(t - k);
            TakeSteps<StepsPerPass>(rows, 2, lowestRow, walk);
            // The bins above lowestRow leave the walk during this pass, bin i after row i.
            for (int k = 0; k < StepsPerPass - 1; ++k)
                TakeSteps<1>(&rows[k], lowestRow + 1, t - k, walk);
        } else {
            for (int u = t; u >= 2; --u) {
                const double* row = kernel.Row(u);
                TakeSteps<1>(&row, 2, u, walk);
            }
        }
    }
    for (int i = 2; i <= lastT; ++i)
        binEmission[i] = walk.Sum[i];
}

} // namespace kermacf
