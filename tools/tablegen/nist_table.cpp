// SPDX-License-Identifier: MIT
#include "nist_table.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

namespace kermacf::tablegen {
namespace {

constexpr double KeVPerMeV = 1000.0;

[[noreturn]] void Fail(const std::string& source, int lineNumber, const std::string& reason)
{
    throw NistFormatError(source + ":" + std::to_string(lineNumber) + ": " + reason);
}

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A positive finite number filling the whole field; from_chars keeps this locale-independent.
bool ParsePositive(std::string_view field, double& value)
{
    field = Trim(field);
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value) && value > 0.0;
}

} // namespace

NistTable ParseNistTable(std::istream& in, const std::string& source)
{
    NistTable table{source, {}};
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#')
            continue;

        std::string_view fields[3];
        std::string_view rest = text;
        int count = 0;
        for (;;) {
            const auto comma = rest.find(',');
            if (count == 3)
                Fail(source, lineNumber, "expected 3 comma-separated numbers, found more");
            fields[count++] = rest.substr(0, comma);
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
        if (count != 3)
            Fail(source, lineNumber,
                 "expected 3 comma-separated numbers, found " + std::to_string(count));

        static constexpr const char* Names[3] = {"energy", "mu/rho", "mu_en/rho"};
        double values[3] = {};
        for (int k = 0; k < 3; ++k) {
            if (!ParsePositive(fields[k], values[k]))
                Fail(source, lineNumber,
                     std::string(Names[k]) + " is not a positive number: '" +
                         std::string(Trim(fields[k])) + "'");
        }

        const NistRow row{values[0] * KeVPerMeV, values[1], values[2]};
        if (!table.Rows.empty() && row.EnergyKeV < table.Rows.back().EnergyKeV)
            Fail(source, lineNumber, "energy lower than on the line before");
        table.Rows.push_back(row);
    }
    if (in.bad())
        Fail(source, lineNumber, "read error");
    if (table.Rows.size() < 2)
        Fail(source, lineNumber, "fewer than two data rows");
    return table;
}

NistTable ReadNistTable(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw NistFormatError(file.string() + ": cannot open");
    return ParseNistTable(in, file.string());
}

} // namespace kermacf::tablegen
