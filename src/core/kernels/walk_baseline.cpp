// SPDX-License-Identifier: MIT
// The electron walks and their exponential for the baseline instruction set of the build (SSE2 on
// x86-64): two doubles wide, multiply and add rounded apart.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kernels/walk_kernels.h"
#include "portable_math.h"

namespace kermacf::walk_baseline {
namespace {
constexpr bool FusedMultiplyAdd = false;
} // namespace

#include "kernels/electron_walk_body.inl"

} // namespace kermacf::walk_baseline
