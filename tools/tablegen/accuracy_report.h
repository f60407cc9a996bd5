// SPDX-License-Identifier: MIT
// The accuracy figures of the coefficient table as text, for its documentation: leave-one-out
// interpolation error per column, the mixture-rule check, the edges met and the bin-1 values.
#pragma once

#include <filesystem>
#include <string>

namespace kermacf::tablegen {

// Throws NistFormatError when a table is missing or malformed.
[[nodiscard]] std::string AccuracyReport(const std::filesystem::path& nistDir);

} // namespace kermacf::tablegen
