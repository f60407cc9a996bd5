// SPDX-License-Identifier: MIT
#include "markdown.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "number_format.h"

namespace kermacf::validation {
namespace {

// Width on screen: UTF-8 code points, not bytes (the headings hold a few non-ASCII letters).
std::size_t DisplayWidth(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width, Align alignment)
{
    const std::string fill(width - std::min(width, DisplayWidth(text)), ' ');
    return alignment == Align::Left ? text + fill : fill + text;
}

} // namespace

MarkdownTable::MarkdownTable(std::vector<Column> columns) : Columns(std::move(columns)) {}

void MarkdownTable::AddRow(std::vector<std::string> cells)
{
    if (cells.size() != Columns.size())
        throw std::invalid_argument("table row with " + std::to_string(cells.size()) +
                                    " cells under " + std::to_string(Columns.size()) + " headings");
    Rows.push_back(std::move(cells));
}

std::string MarkdownTable::Text() const
{
    std::vector<std::size_t> widths;
    for (std::size_t c = 0; c < Columns.size(); ++c) {
        // The rule below the heading needs three characters.
        std::size_t width = std::max<std::size_t>(3, DisplayWidth(Columns[c].Heading));
        for (const std::vector<std::string>& row : Rows)
            width = std::max(width, DisplayWidth(row[c]));
        widths.push_back(width);
    }
    auto line = [&](auto cellOf) {
        std::string text = "|";
        for (std::size_t c = 0; c < Columns.size(); ++c)
            text.append(" ").append(cellOf(c)).append(" |");
        return text + "\n";
    };
    std::string text = line(
        [&](std::size_t c) { return Padded(Columns[c].Heading, widths[c], Columns[c].Alignment); });
    text += line([&](std::size_t c) {
        return Columns[c].Alignment == Align::Left ? std::string(widths[c], '-')
                                                   : std::string(widths[c] - 1, '-') + ":";
    });
    for (const std::vector<std::string>& row : Rows)
        text +=
            line([&](std::size_t c) { return Padded(row[c], widths[c], Columns[c].Alignment); });
    return text;
}

std::string Fixed(double value, int decimals)
{
    return FormatFixed(value, decimals, 1);
}

std::string Signed(double value, int decimals)
{
    std::string text = FormatFixed(value, decimals, 1);
    if (text.front() == '-' || text.find_first_not_of("0.") == std::string::npos)
        return text;
    return "+" + text;
}

std::string PercentDifference(double obtained, double reference)
{
    return Signed(100.0 * (obtained / reference - 1.0), 2);
}

std::string Wrapped(std::string_view text, std::string_view firstIndent, std::string_view indent)
{
    constexpr std::size_t Width = 100;
    std::string out;
    std::string line(firstIndent);
    bool lineHasWord = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(" \n", start);
        const std::string word(
            text.substr(start, end == std::string_view::npos ? end : end - start));
        start = end == std::string_view::npos ? text.size() : end + 1;
        if (word.empty())
            continue;
        if (lineHasWord && DisplayWidth(line) + 1 + DisplayWidth(word) > Width) {
            out.append(line).append("\n");
            line = std::string(indent);
            lineHasWord = false;
        }
        line.append(lineHasWord ? " " : "").append(word);
        lineHasWord = true;
    }
    if (lineHasWord)
        out.append(line).append("\n");
    return out;
}

std::string Energy(double keV)
{
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, keV, std::chars_format::general, 4);
    return {buffer, result.ptr};
}

} // namespace kermacf::validation
