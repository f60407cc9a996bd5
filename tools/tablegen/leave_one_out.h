// SPDX-License-Identifier: MIT
// Leave-one-out error of the edge-aware log-log interpolation, per column of the table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "error_summary.h"

namespace kermacf::tablegen {

struct ColumnLeaveOneOut
{
    std::string Column;
    ErrorSummary Error;
};

// For each column: every NIST energy from lowKeV to highKeV that is neither an edge nor the end
// of an edge interval in one of the column's tables is dropped from those tables and interpolated
// from the remaining points; the column value so obtained is compared with the tabulated one
// (for a mixture, with the mixture of the tabulated values). The density cancels.
[[nodiscard]] std::vector<ColumnLeaveOneOut> LeaveOneOutErrors(const std::filesystem::path& nistDir,
                                                               double lowKeV, double highKeV);

} // namespace kermacf::tablegen
