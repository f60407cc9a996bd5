// SPDX-License-Identifier: MIT
// The coefficient table shipped with the programs, built into them from the committed file, so
// that a table in use can be told apart from it by its numbers: a copy with other line ends or
// number forms is still the shipped table, one number changed is not.
#pragma once

#include <string>

#include "data/coefficient_table.h"
#include "data/table_reader.h"

namespace kermacf {

// Whether every coefficient of `table` equals the shipped table's, bit for bit.
[[nodiscard]] bool MatchesShippedTable(const CoefficientTable& table);

// The warning for a table whose numbers differ from the shipped ones, in English, naming the
// file's SHA-256; empty for the shipped table.
[[nodiscard]] std::string ForeignTableWarning(const TableSource& source);

} // namespace kermacf
