// SPDX-License-Identifier: MIT
#include "table_writer.h"

#include <charconv>
#include <cstddef>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace kermacf::tablegen {
namespace {

// Seven significant digits keep the interpolated values well beyond the four of the NIST tables.
constexpr int FractionDigits = 6;

void Append(std::string& out, double value, bool isEnergy)
{
    char buffer[32];
    // The energy is a multiple of 0.5 and reads best in its shortest form ("0.5", "150").
    const std::to_chars_result result =
        isEnergy ? std::to_chars(buffer, buffer + sizeof buffer, value)
                 : std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::scientific, FractionDigits);
    if (result.ec != std::errc())
        throw std::runtime_error("cannot format a coefficient");
    out.append(buffer, result.ptr);
}

} // namespace

std::string FormatTable(const std::vector<TableRecord>& records)
{
    std::string out;
    for (const TableRecord& record : records) {
        for (std::size_t k = 0; k < record.size(); ++k) {
            if (k > 0)
                out += ',';
            Append(out, record[k], k == 0);
        }
        out += '\n';
    }
    return out;
}

void WriteTable(const std::filesystem::path& file, const std::vector<TableRecord>& records)
{
    const std::string text = FormatTable(records);
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out)
        throw std::runtime_error(file.string() + ": cannot write");
}

} // namespace kermacf::tablegen
