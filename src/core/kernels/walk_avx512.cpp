// SPDX-License-Identifier: MIT
// The electron walks and their exponential for AVX-512 (x86-64-v4) with fused multiply-add:
// eight doubles wide. The same operations in the same order as the AVX2 path, so the same bits.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kernels/walk_kernels.h"
#include "portable_math.h"

namespace kermacf::walk_avx512 {
namespace {
constexpr bool FusedMultiplyAdd = true;
} // namespace

#include "kernels/electron_walk_body.inl"

} // namespace kermacf::walk_avx512
