// SPDX-License-Identifier: MIT
#include "csv_record.h"

namespace kermacf {
namespace {

bool NeedsQuotes(const std::string& field)
{
    return field.find_first_of(",\"\r\n") != std::string::npos;
}

} // namespace

void AppendCsvRecord(std::string& out, const std::vector<std::string>& fields,
                     std::string_view lineEnd)
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out.push_back(',');
        const std::string& field = fields[k];
        // A record of one empty field is written as "" so that it does not read back as an
        // empty line, which is no record at all.
        const bool loneEmptyField = fields.size() == 1 && field.empty();
        if (!NeedsQuotes(field) && !loneEmptyField) {
            out += field;
            continue;
        }
        out.push_back('"');
        for (const char c : field) {
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    }
    out += lineEnd;
}

} // namespace kermacf
