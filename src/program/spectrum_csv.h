// SPDX-License-Identifier: MIT
// The spectrum table of one calculation written as CSV, as the windows' spectrum export writes
// it, in the columns of kermacf-batch --spectrum.
#pragma once

#include <string>
#include <string_view>

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

// The spectrum table of one calculation as CSV, with exactly the columns kermacf-batch
// --spectrum writes for one settings row: row (1), the six setting columns in their units
// (SettingTexts), the per-bin columns and error (empty); a header line, then 300 lines, each
// number in shortest round-trip form; for a table other than the shipped one (its SHA-256 given),
// a last column coefficient_table that says so, as the batch tool writes it. Refuses as
// TabulateSpectrum does; `out` is then unchanged.
[[nodiscard]] Status AppendSpectrumCsv(const CalculationState& state, std::string& out,
                                       std::string_view foreignTableSha256 = {});

} // namespace kermacf
