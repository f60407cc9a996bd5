// SPDX-License-Identifier: MIT
#include "model/vector_exp.h"

#include "model/code_path.h"
#include "model/walk_kernels.h"

namespace kermacf {

void ExpOfEach(const double* x, double* y, int n)
{
    static const WalkFunctions& functions = WalkFunctionsOf(SelectedCodePath());
    functions.Exp(x, y, n);
}

} // namespace kermacf
