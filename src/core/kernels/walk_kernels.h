// SPDX-License-Identifier: MIT
// The hot part of the emission, compiled once per instruction set: the electron walks of one
// phase angle (all bins walking down together, the self-attenuation by running products) and the
// exponential they are seeded with, the aluminium curve's passes, the sums over the bins taken
// in lanes and the filtered beam's kerma. All versions compute the same sums; the AVX2 and AVX-512
// ones fuse the multiply-adds, which moves the last bits only, and give the same bits as each
// other. The curve and the lane sums use no fused operation and give the same bits on every path;
// the filtered kerma takes the path's own exponential.
#pragma once

#include "kernels/code_path.h"

namespace kermacf {

// Density of the tungsten target, g/cm^3 (CRC Handbook of Chemistry and Physics), as the
// Thomson-Whiddington depth uses it.
inline constexpr double TargetDensity = 19.3; // g/cm^3

// The photon's path out of the target, d(T) = ((V^2 - T^2) / (TargetDensity C)) cot in cm: the
// Thomson-Whiddington depth at which an electron that entered at V kV has slowed to T keV (C in
// keV^2 cm^2/g), times the cotangent of the target angle. The model's walk and every instruction
// set's walk form it here, so that they agree to the bit. Internal linkage: each instruction
// set's object keeps a copy compiled with its own flags.
namespace {
constexpr double PathOutOfTarget(double V, double T, double C, double cot)
{
    return ((V * V - T * T) / (TargetDensity * C)) * cot;
}
} // namespace

// What one phase angle's walks read and write. Plain pointers only, so that no inline function
// of the standard library is compiled into the AVX2 object and shared with the rest of the
// program (the linker could keep the AVX2 copy for everyone).
struct WalkInput
{
    // The emission kernel: Rows[t][i] at electron energy 0.5 t keV for bins i = 2 .. t, and an
    // exact 0 for i = t + 1 .. t + 7 (EmissionKernel::ZeroBinsAfterRow).
    const double* const* Rows;
    const double* MuW;   // per cm, by bin
    double V;            // kV, instantaneous voltage
    double C;            // keV^2 cm^2/g, Thomson-Whiddington constant at V
    double Cot;          // cotangent of the target angle
    int LastT;           // floor(2 V), at least 2
    double* BinEmission; // by bin; bins 2 .. LastT are written
};

// Steps of the aluminium curve taken in one pass over the bins.
inline constexpr int CurveStepsPerPass = 6;
// Bins of the aluminium curve summed side by side, each lane its own sum: bin 2 + 8 g + l in lane
// l. The lanes are fixed, not the width of a register, so that every path adds the same numbers in
// the same order.
inline constexpr int CurveLanes = 8;

// The air-kerma weighted means of the coefficient ratios, one per material: the sums over k of
// Weight[k] Factor[m][k].
inline constexpr int WeightedSums = 3;
struct WeightedSumsInput
{
    const double* Weight;
    const double* Factor[WeightedSums];
    int Count;
};

// What the air kerma of the filtered beam is formed from, bin by bin: the emission, the
// coefficients of the filters' materials and of air, and the filters' thicknesses.
struct FilteredKermaInput
{
    const double* Emission;
    const double* MuAl;
    const double* MuCu;
    const double* MuenAir;
    double AluminiumCm; // inherent plus added, one layer
    double CopperCm;
    int Count;
};

struct WalkFunctions
{
    // Fills BinEmission[2 .. LastT] and returns true, or returns false (writing nothing) when
    // the running products may not be used: the step factor Q of some bin is below 1, not finite
    // or not a number (a path that is not positive, or one so steep that Q overflows).
    bool (*WalkDown)(const WalkInput& input);
    // y[k] = e^x[k] for k = 0 .. n - 1, within 2 ulp of the exact value (NaN stays NaN, results
    // beyond the range of doubles are 0 or infinity as for std::exp).
    void (*Exp)(const double* x, double* y, int n);
    // CurveStepsPerPass steps of the aluminium curve over `bins` bins (a multiple of CurveLanes):
    // at every step each kerma[b] is multiplied by factor[b], and sums[j] is the sum of the kerma
    // after step j, taken in CurveLanes lanes (bin b in lane b % CurveLanes, ascending within a
    // lane) and the lanes then added pairwise: ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)).
    void (*AttenuateSteps)(double* kerma, const double* factor, int bins, double* sums);
    // The sum of x[0 .. n - 1] taken in CurveLanes lanes as AttenuateSteps takes its sums, the
    // values after the last whole group of lanes added to the first lanes.
    double (*SumInLanes)(const double* x, int n);
    // x[k] = x[k] / divisor and copy[k] the same for k = 0 .. n - 1; returns SumInLanes of the
    // quotients.
    double (*DivideAndSumInLanes)(double* x, double* copy, double divisor, int n);
    // sums[m] = the sum over k of Weight[k] Factor[m][k], in lanes as SumInLanes.
    void (*WeightedSumsInLanes)(const WeightedSumsInput& input, double* sums);
    // Whether x[0 .. n - 1] and y[0 .. n - 1] hold the same bits.
    bool (*SameBits)(const double* x, const double* y, int n);
    // kerma[k] = (Emission[k] e^x) MuenAir[k] with x = (-MuAl[k]) AluminiumCm - MuCu[k] CopperCm,
    // e^x by Exp, for k = 0 .. Count - 1; returns SumInLanes of the kerma.
    double (*FilteredKerma)(const FilteredKermaInput& input, double* kerma);
};

// The functions of a path; the path must be one CanRun accepts.
[[nodiscard]] const WalkFunctions& WalkFunctionsOf(CodePath path);

namespace walk_baseline {
bool WalkDown(const WalkInput& input);
void Exp(const double* x, double* y, int n);
void AttenuateSteps(double* kerma, const double* factor, int bins, double* sums);
double SumInLanes(const double* x, int n);
double DivideAndSumInLanes(double* x, double* copy, double divisor, int n);
void WeightedSumsInLanes(const WeightedSumsInput& input, double* sums);
bool SameBits(const double* x, const double* y, int n);
double FilteredKerma(const FilteredKermaInput& input, double* kerma);
} // namespace walk_baseline

namespace walk_avx2_fma {
bool WalkDown(const WalkInput& input);
void Exp(const double* x, double* y, int n);
void AttenuateSteps(double* kerma, const double* factor, int bins, double* sums);
double SumInLanes(const double* x, int n);
double DivideAndSumInLanes(double* x, double* copy, double divisor, int n);
void WeightedSumsInLanes(const WeightedSumsInput& input, double* sums);
bool SameBits(const double* x, const double* y, int n);
double FilteredKerma(const FilteredKermaInput& input, double* kerma);
} // namespace walk_avx2_fma

namespace walk_avx512 {
bool WalkDown(const WalkInput& input);
void Exp(const double* x, double* y, int n);
void AttenuateSteps(double* kerma, const double* factor, int bins, double* sums);
double SumInLanes(const double* x, int n);
double DivideAndSumInLanes(double* x, double* copy, double divisor, int n);
void WeightedSumsInLanes(const WeightedSumsInput& input, double* sums);
bool SameBits(const double* x, const double* y, int n);
double FilteredKerma(const FilteredKermaInput& input, double* kerma);
} // namespace walk_avx512

} // namespace kermacf
