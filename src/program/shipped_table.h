// SPDX-License-Identifier: MIT
// What the programs say of a table in use that is not the shipped one (which the core carries,
// data/shipped_table.h).
#pragma once

#include <string>

#include "data/shipped_table.h"
#include "data/table_reader.h"

namespace kermacf {

// The warning for a table whose numbers differ from the shipped ones, in English, naming the
// file's SHA-256; empty for the shipped table.
[[nodiscard]] std::string ForeignTableWarning(const TableSource& source);

} // namespace kermacf
