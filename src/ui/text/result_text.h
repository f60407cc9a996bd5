// SPDX-License-Identifier: MIT
// The results of a calculation as tab-separated text for a spreadsheet: a header row and one row
// of values, the setting as it was calculated, the three spectrum-weighted factors, the values of
// the conventional method and the program that computed them.
#pragma once

#include <QString>
#include <QStringList>

#include "windows/calculation_record.h"

namespace kermacf {

// The header names with their units, in column order (the last, the coefficient file, only for a
// table other than the shipped one).
[[nodiscard]] QStringList ResultHeader(const CalculationRecord& record);

// The values as the windows show them ("#0.000", "#00.00"); the conventional factors are empty
// when they could not be calculated.
[[nodiscard]] QStringList ResultValues(const CalculationRecord& record);

// Header and values, tab-separated, each row ended by a line feed.
[[nodiscard]] QString ResultsTsv(const CalculationRecord& record);

} // namespace kermacf
