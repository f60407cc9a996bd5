// SPDX-License-Identifier: MIT
// Whether two coefficient tables hold the same bits in every column, row 0 included: what a test
// asks when a refused file must have left a table exactly as it was.
#pragma once

#include "data/coefficient_table.h"

namespace kermacf::test {

[[nodiscard]] bool SameTable(const CoefficientTable& a, const CoefficientTable& b);

} // namespace kermacf::test
