// SPDX-License-Identifier: MIT
// What the windows say about the program itself: its name and version, the coefficient file in
// use with its checksum, the licence and the literature reference of the model.
#pragma once

#include <QString>

#include "data/table_reader.h"

namespace kermacf {

// "kermacf 1.1.0"
[[nodiscard]] QString ProgramNameAndVersionText();

// The published model the beam calculation follows, on one line: authors, title, journal.
[[nodiscard]] QString LiteratureReference();

// The coefficient file as the user would find it: its absolute path.
[[nodiscard]] QString TableFileText(const TableSource& table);

// Its SHA-256, or "(不明)" before a table is loaded.
[[nodiscard]] QString TableDigestText(const TableSource& table);

// "係数ファイルは同梱のものと異なります" when the table's numbers differ from the shipped ones,
// else empty: a table brought on purpose is used, and said to be another wherever it is named.
[[nodiscard]] QString ForeignTableNote(const TableSource& table);

[[nodiscard]] QString AboutTitle();
[[nodiscard]] QString AboutText(const TableSource& table);

// The Qt in use and its licence, under kermacf's own licence in the About box.
[[nodiscard]] QString QtLicenceText();

} // namespace kermacf
