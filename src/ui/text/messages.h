// SPDX-License-Identifier: MIT
// The Japanese texts of the two messages the windows show: a calculation refused at a limit of
// the data model, naming the parameter and what would be accepted, and a coefficient file that
// could not be read, naming each place searched and why it failed there.
#pragma once

#include <filesystem>
#include <span>

#include <QString>

#include "data/status.h"
#include "data/table_reader.h"
#include "matching/hvl_match.h"

namespace kermacf {

// One place where the coefficient file was looked for, and why it could not be read there.
struct TableAttempt
{
    std::filesystem::path File;
    TableLoadError Error;
};

[[nodiscard]] QString RefusalTitle();
[[nodiscard]] QString RefusalMessage(const Status& status);

// The fit of the inherent filtration to a measured HVL: a value that is no HVL, and one that
// the accepted filtrations do not reach, with the range they do reach.
[[nodiscard]] QString HvlFitTitle();
[[nodiscard]] QString MeasuredHvlNotPositiveMessage(const QString& typed);
// A measured second HVL that is given but not a positive number.
[[nodiscard]] QString MeasuredHvl2NotPositiveMessage(const QString& typed);
// A measured HVL (or, `second`, HVL2) typed with a decimal comma ("3,2"): the fields' rule would
// read it as 3.
[[nodiscard]] QString MeasuredHvlDecimalCommaMessage(const QString& typed, bool second = false);
[[nodiscard]] QString HvlOutOfReachMessage(double measuredMm, const HvlMatchError& error);

[[nodiscard]] QString TableFailureTitle();
// The start's note that the table read is not the shipped one, naming the file and its SHA-256,
// where the results say so, and how to return to the shipped table.
[[nodiscard]] QString ForeignTableTitle();
[[nodiscard]] QString ForeignTableMessage(const TableSource& source);
// `insideZip`: the program was started from inside a zip file (RunsFromInsideZip), which the
// message then asks to extract first.
[[nodiscard]] QString TableFailureMessage(std::span<const TableAttempt> attempts,
                                          bool insideZip = false);

// The coefficient file in use and its SHA-256, for the tooltip of the author notice Label63.
[[nodiscard]] QString CoefficientFileToolTip(const TableSource& source);

// The loader's fault in Japanese.
[[nodiscard]] QString TableReasonText(const TableLoadError& error);

} // namespace kermacf
