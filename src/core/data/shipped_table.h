// SPDX-License-Identifier: MIT
// The coefficient table shipped with the programs, built into the core from the committed file:
// the reference that the rule "near the NIST evaluation" measures a table against, and the
// numbers that tell the shipped table from another one (a copy with other line ends or number
// forms is still the shipped table, one number changed is not).
#pragma once

#include "data/coefficient_table.h"

namespace kermacf {

// The shipped value of item `item` (2..8, numbered as the items of a record) of record `record`
// (1..300), in the column's unit.
[[nodiscard]] double ShippedCoefficient(int record, int item);

// Whether every coefficient of `table` equals the shipped table's, bit for bit.
[[nodiscard]] bool MatchesShippedTable(const CoefficientTable& table);

} // namespace kermacf
