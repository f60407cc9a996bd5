// SPDX-License-Identifier: MIT
// The exponential of many arguments at once, for the passes of the beam model that take one per
// bin: the same vectorised exponential as the electron walks, on the widest instruction set this
// CPU runs. It lies within one epsilon (relative) of the C library's exponential.
#pragma once

#include "kernels/walk_kernels.h"

namespace kermacf {

// y[k] = e^x[k] for k = 0 .. n - 1; x and y may be the same array. NaN stays NaN, and results
// beyond the range of doubles are 0 or infinity as for std::exp.
void ExpOfEach(const double* x, double* y, int n);

// WalkFunctions::AttenuateSteps on the widest instruction set this CPU runs: every path adds the
// same numbers in the same order, so all give the same bits.
void AttenuateCurveSteps(double* kerma, const double* factor, int bins, double* sums);

// WalkFunctions::SumInLanes, DivideAndSumInLanes and WeightedSumsInLanes on the widest instruction
// set this CPU runs: no fused operation enters them, so every path gives the same bits.
[[nodiscard]] double SumInLanes(const double* x, int n);
double DivideAndSumInLanes(double* x, double* copy, double divisor, int n);
void WeightedSumsInLanes(const WeightedSumsInput& input, double* sums);
// WalkFunctions::SameBits on the widest instruction set this CPU runs.
[[nodiscard]] bool SameBits(const double* x, const double* y, int n);
// WalkFunctions::FilteredKerma on the widest instruction set this CPU runs. Its exponentials are
// ExpOfEach's, whose multiply-adds the AVX2 and AVX-512 paths fuse: those two give the same bits
// as each other, the baseline path its own last bits, as ExpOfEach does; its products and lane
// sum hold no fused operation.
double FilteredKerma(const FilteredKermaInput& input, double* kerma);

} // namespace kermacf
