// SPDX-License-Identifier: MIT
// The electron walks and their exponential for AVX2 with fused multiply-add: four doubles wide.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kernels/walk_kernels.h"
#include "portable_math.h"

namespace kermacf::walk_avx2_fma {
namespace {
constexpr bool FusedMultiplyAdd = true;
} // namespace

#include "kernels/electron_walk_body.inl"

} // namespace kermacf::walk_avx2_fma
