// SPDX-License-Identifier: MIT
// The one comparison of a calculation with the reference evaluation of the formulas, and its one
// tolerance: the same refusal, or every bin and every result within the tolerance and every
// number the windows show the same text.
#pragma once

#include "data/calculation_state.h"
#include "data/status.h"
#include "literal_model.h"

namespace kermacf::test {

// Both sides follow the same order of operations; they differ in the last bits only, where the
// core's exponential (within an epsilon of the library's) and its fused multiply-adds round
// differently, and where the fast emission path's running products and reversed sums round
// (about 1e-13 at most). The tolerance leaves room for an optimised core that reassociates a
// product or hoists a factor (a few ulp over a few hundred terms), and is far below the
// display's 1e-3.
inline constexpr double OracleTolerance = 1e-12;

// Whether the emitted spectrum is compared bin by bin too (the callers that check it on its own,
// with the emission's own refusals, leave it out).
enum class TubeSpectrumCheck
{
    Compare,
    Skip
};

// The state after a calculation that returned `status`, against the reference's result for the
// same table and parameters.
void ExpectMatchesReference(const CalculationState& state, const Status& status,
                            const literal::Result& expected,
                            TubeSpectrumCheck tubeSpectrum = TubeSpectrumCheck::Compare);

} // namespace kermacf::test
