// SPDX-License-Identifier: MIT
// The electron walks and their exponential for AVX2 with fused multiply-add: four doubles wide.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/walk_kernels.h"

namespace kermacf::walk_avx2_fma {
namespace {
constexpr bool FusedMultiplyAdd = true;
} // namespace

#include "model/electron_walk_body.inl"

} // namespace kermacf::walk_avx2_fma
