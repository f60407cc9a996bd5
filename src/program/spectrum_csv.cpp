// SPDX-License-Identifier: MIT
#include "spectrum_csv.h"

#include <string_view>
#include <vector>

#include "csv_record.h"
#include "model/spectrum_table.h"
#include "number_format.h"
#include "quantities.h"
#include "setting_columns.h"

namespace kermacf {

Status AppendSpectrumCsv(const CalculationState& state, std::string& out,
                         std::string_view foreignTableSha256)
{
    SpectrumTable table;
    if (const Status status = TabulateSpectrum(state, table); !status.Ok())
        return status;

    std::vector<std::string> record{std::string(SpectrumRowColumn.Name)};
    for (const std::string_view name : SettingColumnNames)
        record.emplace_back(name);
    for (const TableColumn& column : SpectrumColumns)
        record.emplace_back(column.Name);
    record.emplace_back(SpectrumErrorColumn.Name);
    const std::string note = ForeignTableText(foreignTableSha256, false);
    if (!note.empty())
        record.emplace_back(RowOf(Quantity::CoefficientTable).Csv);
    AppendCsvRecord(out, record);

    record.assign({"1"});
    for (std::string& text : SettingTexts(state.Parameters))
        record.push_back(std::move(text));
    const std::size_t first = record.size();
    record.resize(first + SpectrumColumnCount + 1);
    if (!note.empty())
        record.push_back(note);
    for (const SpectrumLine& line : table) {
        for (int c = 0; c < SpectrumColumnCount; ++c)
            record[first + c] = FormatShortest(line[c]);
        AppendCsvRecord(out, record);
    }
    return Completed();
}

} // namespace kermacf
