// SPDX-License-Identifier: MIT
// How the results' tables are written for the program that opens them: the header's names and
// the line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kermacf::batch {

// How the tables are written for the program that reads them.
struct TableLook
{
    // The header in the captions of the calculator's copy (ターゲット角度 (度), 水吸収線量 CF, ...)
    // for the known input columns and the results, instead of the column names; labels keep
    // their names. Only the factor table has captions: the per-bin columns keep their names.
    bool JapaneseHeader = false;
    std::string_view LineEnd = "\n"; // "\r\n" for a spreadsheet on Windows
    // Per input column, whether it is written; empty: all. With the Japanese header an input
    // column holding a result of the copy (水吸収線量 CF, ...) is left out: the table writes
    // that result afresh under the same caption.
    std::vector<bool> InputShown;
    // The SHA-256 of the coefficient table when it is not the shipped one: both tables then end
    // in a column coefficient_table that says so, after the error column, so that a sheet built
    // on the shipped table's columns keeps working. Empty for the shipped table.
    std::string ForeignTableSha256;
};

} // namespace kermacf::batch
