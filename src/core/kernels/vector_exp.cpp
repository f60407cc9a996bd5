// SPDX-License-Identifier: MIT
#include "kernels/vector_exp.h"

#include "kernels/code_path.h"
#include "kernels/walk_kernels.h"

namespace kermacf {

void ExpOfEach(const double* x, double* y, int n)
{
    static const WalkFunctions& functions = WalkFunctionsOf(SelectedCodePath());
    functions.Exp(x, y, n);
}

void AttenuateCurveSteps(double* kerma, const double* factor, int bins, double* sums)
{
    static const WalkFunctions& functions = WalkFunctionsOf(SelectedCodePath());
    functions.AttenuateSteps(kerma, factor, bins, sums);
}

double SumInLanes(const double* x, int n)
{
    static const WalkFunctions& functions = WalkFunctionsOf(SelectedCodePath());
    return functions.SumInLanes(x, n);
}

double DivideAndSumInLanes(double* x, double* copy, double divisor, int n)
{
    static const WalkFunctions& functions = WalkFunctionsOf(SelectedCodePath());
    return functions.DivideAndSumInLanes(x, copy, divisor, n);
}

void WeightedSumsInLanes(const WeightedSumsInput& input, double* sums)
{
    static const WalkFunctions& functions = WalkFunctionsOf(SelectedCodePath());
    functions.WeightedSumsInLanes(input, sums);
}

bool SameBits(const double* x, const double* y, int n)
{
    static const WalkFunctions& functions = WalkFunctionsOf(SelectedCodePath());
    return functions.SameBits(x, y, n);
}

double FilteredKerma(const FilteredKermaInput& input, double* kerma)
{
    static const WalkFunctions& functions = WalkFunctionsOf(SelectedCodePath());
    return functions.FilteredKerma(input, kerma);
}

} // namespace kermacf
