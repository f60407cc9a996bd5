// SPDX-License-Identifier: MIT
// The data rows of a settings text as one CSV reader reads the whole of it: what the rows cut
// into blocks and read again block by block must give.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "csv.h"

namespace kermacf::test {

// Every record after the header (the first record that is not blank), blank records left out,
// with the separator of the text's first line.
inline std::vector<batch::CsvRecord> DataRecords(std::string_view text)
{
    std::vector<batch::CsvRecord> records;
    batch::CsvReader reader(text, batch::DetectSeparator(text));
    bool header = false;
    while (std::optional<batch::CsvRecord> record = reader.Next()) {
        if (batch::IsBlankRecord(*record))
            continue;
        if (header)
            records.push_back(std::move(*record));
        header = true;
    }
    return records;
}

} // namespace kermacf::test
