// SPDX-License-Identifier: MIT
// Finding and reading the coefficient table: a file named on the command line, or the first of
// the calculator's fixed places that holds Att_coeff2023.dat.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "data/coefficient_table.h"

namespace kermacf::batch {

// Reads `explicitFile` when given, else the first existing candidate of
// CoefficientFileCandidates beside `executableDirectory`. Returns an empty text on success,
// otherwise one line saying which file failed and why, or where the table was looked for.
[[nodiscard]] std::string LoadTable(CoefficientTable& table,
                                    const std::optional<std::filesystem::path>& explicitFile,
                                    const std::filesystem::path& executableDirectory);

} // namespace kermacf::batch
