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

} // namespace kermacf
