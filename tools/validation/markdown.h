// SPDX-License-Identifier: MIT
// Markdown text of the validation document: tables with aligned columns, and the number texts
// (fixed decimals, '.' as the decimal point whatever the locale).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kermacf::validation {

enum class Align
{
    Left,
    Right,
};

class MarkdownTable
{
public:
    struct Column
    {
        std::string Heading;
        Align Alignment;
    };

    explicit MarkdownTable(std::vector<Column> columns);

    // Throws std::invalid_argument when the row has another number of cells than the heading.
    void AddRow(std::vector<std::string> cells);

    // The table with every column padded to its widest cell, one line per row, LF line ends.
    [[nodiscard]] std::string Text() const;

private:
    std::vector<Column> Columns;
    std::vector<std::vector<std::string>> Rows;
};

// `decimals` digits after the point.
[[nodiscard]] std::string Fixed(double value, int decimals);

// A signed value: "+0.12", "-3.40"; a value that rounds to zero is "0.00" without a sign.
[[nodiscard]] std::string Signed(double value, int decimals);

// 100 * (obtained / reference - 1) as a signed per cent with two decimals, without the % sign.
[[nodiscard]] std::string PercentDifference(double obtained, double reference);

// Running text wrapped at 100 columns (line breaks in `text` count as blanks), each line
// starting with `indent` (the first with `firstIndent`), ending in LF.
[[nodiscard]] std::string Wrapped(std::string_view text, std::string_view firstIndent = "",
                                  std::string_view indent = "");

// A photon energy or voltage as NIST writes it, at most 4 significant digits: 1, 1.5, 11.82.
[[nodiscard]] std::string Energy(double keV);

} // namespace kermacf::validation
