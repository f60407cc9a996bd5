// SPDX-License-Identifier: MIT
// Writes the records of Att_coeff2023.dat as text: one record per line, eight numbers separated
// by commas, '.' as decimal point whatever the locale, coefficients to 7 significant digits.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "table_records.h"

namespace kermacf::tablegen {

[[nodiscard]] std::string FormatTable(const std::vector<TableRecord>& records);

// Throws std::runtime_error when the file cannot be written.
void WriteTable(const std::filesystem::path& file, const std::vector<TableRecord>& records);

} // namespace kermacf::tablegen
