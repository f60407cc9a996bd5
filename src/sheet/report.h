// SPDX-License-Identifier: MIT
// The output tables: one result row per input row (the input fields, then the results), or, for
// the spectra, one line per energy bin and input row ("long format", ready for plotting).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "columns.h"
#include "row_runner.h"
#include "table_look.h"

namespace kermacf::batch {

// Numbers as text: the shortest text that reads back as the same double, or, with a number of
// digits, rounded to that many decimals.
class NumberText
{
public:
    explicit NumberText(std::optional<int> decimals) : decimals_(decimals) {}
    [[nodiscard]] std::string operator()(double value) const;
    // The same text, appended.
    void Append(std::string& out, double value) const;

private:
    std::optional<int> decimals_;
};

// The column names that the output adds and an input therefore may not use.
[[nodiscard]] std::vector<std::string_view> ReservedColumnNames();

// The look of a table for the input header: with the Japanese header, the input columns that
// carry a result's caption are left out.
[[nodiscard]] TableLook MakeTableLook(const std::vector<std::string>& inputHeader,
                                      bool japaneseHeader, std::string_view lineEnd);

// The header of the factor table: the input header, fitted_inherent_filter_mm_al when the input
// has a measured HVL, the results, the descriptors and error.
[[nodiscard]] std::vector<std::string> ResultHeader(const std::vector<std::string>& inputHeader,
                                                    const ColumnMap& map,
                                                    const TableLook& look = {});

// One result row: the input fields (as many as the header has columns), then the results, empty
// when the row was refused, then the error.
void AppendResultRow(std::string& out, const std::vector<std::string>& fields, const ColumnMap& map,
                     const RowOutcome& outcome, const NumberText& number,
                     const TableLook& look = {});

// The header of the spectrum table: row, the input header, fitted_inherent_filter_mm_al when the
// input has a measured HVL, the per-bin columns (SpectrumColumns) and error.
[[nodiscard]] std::vector<std::string> SpectrumHeader(const std::vector<std::string>& inputHeader,
                                                      const ColumnMap& map,
                                                      const TableLook& look = {});

// The lines of one input row (rowNumber counts the data rows from 1), each with the row's input
// fields and fitted filtration: bins 1 to 300, or one line with the error when the row was
// refused.
void AppendSpectrumRows(std::string& out, std::size_t rowNumber,
                        const std::vector<std::string>& fields, const ColumnMap& map,
                        const RowOutcome& outcome, const NumberText& number,
                        const TableLook& look = {});

} // namespace kermacf::batch
