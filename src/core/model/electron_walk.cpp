// SPDX-License-Identifier: MIT
#include "model/electron_walk.h"

#include <cmath>

#include "kernels/code_path.h"
#include "kernels/walk_kernels.h"
#include "portable_math.h"

namespace kermacf {
namespace {

// Every bin's walk with one exponential per step, in the order of the formula: T ascending from
// E, each term added as it comes.
void DirectWalks(const EmissionKernel& kernel, const BinArray& muW, const TargetPath& path,
                 int lastT, BinArray& binEmission)
{
    for (int i = 2; i <= lastT; ++i) {
        double sum = 0;
        for (int t = i; t <= lastT; ++t)
            sum = sum + kernel.Row(t)[i] * math::Exp(-muW[i] * path.At(0.5 * t));
        binEmission[i] = sum;
    }
}

constexpr WalkFunctions BaselineWalk = {walk_baseline::WalkDown,
                                        walk_baseline::Exp,
                                        walk_baseline::AttenuateSteps,
                                        walk_baseline::SumInLanes,
                                        walk_baseline::DivideAndSumInLanes,
                                        walk_baseline::WeightedSumsInLanes,
                                        walk_baseline::SameBits,
                                        walk_baseline::FilteredKerma};
#ifdef KERMACF_HAS_AVX2_FMA_PATH
constexpr WalkFunctions Avx2FmaWalk = {walk_avx2_fma::WalkDown,
                                       walk_avx2_fma::Exp,
                                       walk_avx2_fma::AttenuateSteps,
                                       walk_avx2_fma::SumInLanes,
                                       walk_avx2_fma::DivideAndSumInLanes,
                                       walk_avx2_fma::WeightedSumsInLanes,
                                       walk_avx2_fma::SameBits,
                                       walk_avx2_fma::FilteredKerma};
#endif
#ifdef KERMACF_HAS_AVX512_PATH
constexpr WalkFunctions Avx512Walk = {walk_avx512::WalkDown,
                                      walk_avx512::Exp,
                                      walk_avx512::AttenuateSteps,
                                      walk_avx512::SumInLanes,
                                      walk_avx512::DivideAndSumInLanes,
                                      walk_avx512::WeightedSumsInLanes,
                                      walk_avx512::SameBits,
                                      walk_avx512::FilteredKerma};
#endif

} // namespace

const WalkFunctions& WalkFunctionsOf(CodePath path)
{
#ifdef KERMACF_HAS_AVX2_FMA_PATH
    if (path == CodePath::Avx2Fma)
        return Avx2FmaWalk;
#endif
#ifdef KERMACF_HAS_AVX512_PATH
    if (path == CodePath::Avx512)
        return Avx512Walk;
#endif
    (void)path;
    return BaselineWalk;
}

double TargetPath::At(double T) const
{
    return PathOutOfTarget(V, T, C, Cot);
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
    if (lastT < 2)
        return;

    // The walks by running products, on the widest instruction set this CPU runs (chosen once
    // per process). A setting where they may not be used (A above 1, a step factor that
    // overflows, a coefficient that is not a number) keeps one exponential per step.
    static const WalkFunctions& walk = WalkFunctionsOf(SelectedCodePath());
    const WalkInput input{kernel.RowPointers(), muW.data(), path.V, path.C, path.Cot, lastT,
                          binEmission.data()};
    if (!walk.WalkDown(input))
        DirectWalks(kernel, muW, path, lastT, binEmission);
}

} // namespace kermacf
