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

} // namespace kermacf
