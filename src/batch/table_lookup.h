// SPDX-License-Identifier: MIT
// Finding and reading the coefficient table: a file named on the command line, or the file the
// calculator would use from the current folder (ChooseCoefficientFile).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "data/coefficient_table.h"
#include "data/table_reader.h"
#include "message_table.h"

namespace kermacf::batch {

struct TableLookup
{
    bool Ok = false;
    std::string Error;  // when !Ok: one line saying which file failed and why, or where the
                        // table was looked for
    TableSource Source; // when Ok: the file read (an absolute path), its SHA-256 and whether its
                        // numbers differ from the shipped table's
};

// Reads `explicitFile` when given, else the file that ChooseCoefficientFile picks among the
// places of CoefficientFileCandidates beside `executableDirectory`; a refusal in `words`.
[[nodiscard]] TableLookup LoadTable(CoefficientTable& table,
                                    const std::optional<std::filesystem::path>& explicitFile,
                                    const std::filesystem::path& executableDirectory,
                                    Language words = Language::English);

} // namespace kermacf::batch
