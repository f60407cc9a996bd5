// SPDX-License-Identifier: MIT
// Writing one record of comma-separated values as RFC 4180 describes them, shared by the batch
// tool's tables and the windows' exports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kermacf {

// Appends one record and a line end (`lineEnd`: "\n", or "\r\n" for a spreadsheet on Windows). A
// field that holds a comma, a quote, a CR or an LF is enclosed in quotes, with its quotes
// doubled.
void AppendCsvRecord(std::string& out, const std::vector<std::string>& fields,
                     std::string_view lineEnd = "\n");

} // namespace kermacf
