// SPDX-License-Identifier: MIT
#include "report.h"

#include <charconv>

#include "compatibility_text.h"
#include "csv.h"
#include "number_format.h"
#include "quantities.h"

namespace kermacf::batch {
namespace {

// One error column closes both tables.
constexpr std::string_view ErrorColumnName = SpectrumErrorColumn.Name;
// Its caption in the Japanese header: the reason the row was not computed.
constexpr std::string_view ErrorColumnCaption = "エラー";

// The result columns of a row, in output order: the fitted filtration first, then the results.
const std::vector<const QuantityRow*>& ResultColumns()
{
    static const std::vector<const QuantityRow*> columns = RowsShownIn(CsvColumn);
    return columns;
}

bool Written(const QuantityRow& column, const ColumnMap& map)
{
    return (map.MeasuredHvl || (column.Outputs & OnlyWithMeasuredHvl) == 0) &&
           (map.MeasuredHvl2 || (column.Outputs & OnlyWithMeasuredHvl2) == 0);
}

CalculatedValues ValuesOf(const RowOutcome& outcome)
{
    CalculatedValues values;
    values.HvlMm = outcome.HvlMm;
    values.EffectiveEnergyKeV = outcome.EffectiveEnergyKeV;
    values.SpectrumFactors = outcome.SpectrumFactors;
    values.ReferenceFactors = outcome.ReferenceFactors;
    values.Descriptors = outcome.Descriptors;
    values.MeasuredHvl2Mm = outcome.MeasuredHvl2Mm;
    return values;
}

std::string Field(const std::vector<std::string>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string{};
}

bool Shown(const TableLook& look, std::size_t column)
{
    return look.InputShown.empty() || column >= look.InputShown.size() || look.InputShown[column];
}

// A result's header entry: its column name, or in the Japanese header the copy's heading (the
// caption with its unit when the copy has no heading of its own for it).
std::string ResultName(const QuantityRow& row, const TableLook& look)
{
    if (!look.JapaneseHeader)
        return std::string(row.Csv);
    if (!row.Heading.empty() || row.Unit.empty() || (row.Outputs & CopyColumn) != 0)
        return std::string(CopyHeading(row));
    return std::string(row.Japanese) + " (" + std::string(row.Unit) + ")";
}

// The input header as written: in the Japanese header the known columns by the copy's
// captions; the labels as they were named.
std::vector<std::string> InputHeader(const std::vector<std::string>& inputHeader,
                                     const ColumnMap& map, const TableLook& look)
{
    std::vector<std::string> header;
    for (std::size_t k = 0; k < inputHeader.size(); ++k) {
        if (!Shown(look, k))
            continue;
        std::string name = inputHeader[k];
        if (look.JapaneseHeader) {
            for (int c = 0; c < SettingColumnCount; ++c)
                if (map.Settings[static_cast<std::size_t>(c)] == k)
                    name = SheetColumnCaption(static_cast<SheetColumn>(c));
            if (map.MeasuredHvl == k)
                name = SheetColumnCaption(SheetColumn::MeasuredHvl);
            if (map.MeasuredHvl2 == k)
                name = SheetColumnCaption(SheetColumn::MeasuredHvl2);
        }
        header.push_back(std::move(name));
    }
    return header;
}

// The last column of a table computed with a table other than the shipped one: its name (or
// caption) in the header, its note on every line; nothing for the shipped table.
void AppendTableNoteName(std::vector<std::string>& header, const TableLook& look)
{
    if (look.ForeignTableSha256.empty())
        return;
    const QuantityRow& row = RowOf(Quantity::CoefficientTable);
    header.emplace_back(look.JapaneseHeader ? CopyHeading(row) : row.Csv);
}

std::string TableNote(const TableLook& look)
{
    return ForeignTableText(look.ForeignTableSha256, look.JapaneseHeader);
}

std::string Optional(const std::optional<double>& value, const NumberText& number)
{
    return value ? number(*value) : std::string{};
}

} // namespace

std::string NumberText::operator()(double value) const
{
    return decimals_ ? FormatFixed(value, *decimals_, 1) : FormatShortest(value);
}

void NumberText::Append(std::string& out, double value) const
{
    if (decimals_) {
        out += FormatFixed(value, *decimals_, 1);
        return;
    }
    // The shortest form without a string of its own: --spectrum writes 900 numbers a row.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::vector<std::string_view> ReservedColumnNames()
{
    std::vector<std::string_view> names{ErrorColumnName, SpectrumRowColumn.Name};
    for (const QuantityRow* column : ResultColumns())
        names.push_back(column->Csv);
    for (const TableColumn& column : SpectrumColumns)
        names.push_back(column.Name);
    names.push_back(RowOf(Quantity::CoefficientTable).Csv);
    return names;
}

TableLook MakeTableLook(const std::vector<std::string>& inputHeader, bool japaneseHeader,
                        std::string_view lineEnd)
{
    TableLook look;
    look.JapaneseHeader = japaneseHeader;
    look.LineEnd = lineEnd;
    if (!japaneseHeader)
        return look;
    look.InputShown.assign(inputHeader.size(), true);
    for (std::size_t k = 0; k < inputHeader.size(); ++k) {
        const std::string key = NameKey(inputHeader[k]);
        for (const QuantityRow* column : ResultColumns())
            if (key == NameKey(ResultName(*column, look)))
                look.InputShown[k] = false;
    }
    return look;
}

std::vector<std::string> ResultHeader(const std::vector<std::string>& inputHeader,
                                      const ColumnMap& map, const TableLook& look)
{
    std::vector<std::string> header = InputHeader(inputHeader, map, look);
    for (const QuantityRow* column : ResultColumns())
        if (Written(*column, map))
            header.push_back(ResultName(*column, look));
    header.emplace_back(look.JapaneseHeader ? ErrorColumnCaption : ErrorColumnName);
    AppendTableNoteName(header, look);
    return header;
}

void AppendResultRow(std::string& out, const std::vector<std::string>& fields, const ColumnMap& map,
                     const RowOutcome& outcome, const NumberText& number, const TableLook& look)
{
    std::vector<std::string> record;
    record.reserve(map.Width + ResultColumns().size() + 1);
    for (std::size_t k = 0; k < map.Width; ++k)
        if (Shown(look, k))
            record.push_back(Field(fields, k));
    const CalculatedValues values = ValuesOf(outcome);
    for (const QuantityRow* column : ResultColumns()) {
        if (!Written(*column, map))
            continue;
        if (!outcome.Ok)
            record.emplace_back();
        else if (column->Pattern == Display::ComputedSetting)
            record.push_back(outcome.FittedInherentFilterText);
        else if (column->Pattern == Display::Hvl2Note)
            // In the words of the header: a sheet with the copy's captions is read in Japanese.
            record.emplace_back(!column->Value(values) ? std::string_view{}
                                : look.JapaneseHeader  ? Hvl2NoteJapanese
                                                       : Hvl2NoteEnglish);
        else
            record.push_back(Optional(column->Value(values), number));
    }
    record.push_back(outcome.Error);
    if (!look.ForeignTableSha256.empty())
        record.push_back(TableNote(look));
    AppendCsvRecord(out, record, look.LineEnd);
}

std::vector<std::string> SpectrumHeader(const std::vector<std::string>& inputHeader,
                                        const ColumnMap& map, const TableLook& look)
{
    // The per-bin table keeps its names: its columns have no captions in the copy.
    TableLook names = look;
    names.JapaneseHeader = false;
    std::vector<std::string> header{std::string(SpectrumRowColumn.Name)};
    const std::vector<std::string> input = InputHeader(inputHeader, map, names);
    header.insert(header.end(), input.begin(), input.end());
    if (map.MeasuredHvl)
        header.emplace_back(RowOf(Quantity::FittedInherentFilter).Csv);
    for (const TableColumn& column : SpectrumColumns)
        header.emplace_back(column.Name);
    header.emplace_back(ErrorColumnName);
    AppendTableNoteName(header, names);
    return header;
}

void AppendSpectrumRows(std::string& out, std::size_t rowNumber,
                        const std::vector<std::string>& fields, const ColumnMap& map,
                        const RowOutcome& outcome, const NumberText& number, const TableLook& look)
{
    // The setting of the row on every line, as in the factor table, so that the lines of a row
    // can be matched to its factors by the setting alone.
    std::vector<std::string> record{std::to_string(rowNumber)};
    for (std::size_t k = 0; k < map.Width; ++k)
        if (Shown(look, k))
            record.push_back(Field(fields, k));
    const bool computed = outcome.Ok && outcome.HasSpectra;
    if (map.MeasuredHvl)
        record.push_back(computed ? outcome.FittedInherentFilterText : "");
    if (!computed) {
        record.resize(record.size() + SpectrumColumnCount);
        record.push_back(outcome.Error);
        if (!look.ForeignTableSha256.empty())
            record.push_back(TableNote(look));
        AppendCsvRecord(out, record, look.LineEnd);
        return;
    }
    // The fields before the numbers are the same on every line: written once as CSV, then copied.
    std::string prefix;
    AppendCsvRecord(prefix, record, "");
    prefix.push_back(',');
    // The error column, empty, and the table's note when it is not the shipped table's: the same
    // on every line, written once as CSV.
    std::string end;
    if (!look.ForeignTableSha256.empty())
        AppendCsvRecord(end, {std::string(), TableNote(look)}, "");
    // Each number takes at most 24 characters in shortest form, and a comma.
    constexpr std::size_t LongestNumber = 24;
    out.reserve(out.size() + outcome.Spectrum.size() *
                                 (prefix.size() + SpectrumColumnCount * (LongestNumber + 1) + 1));
    for (const SpectrumLine& line : outcome.Spectrum) {
        out += prefix;
        for (int c = 0; c < SpectrumColumnCount; ++c) {
            number.Append(out, line[c]);
            out.push_back(',');
        }
        // The error column, empty (and after it the table's note).
        out += end;
        out += look.LineEnd;
    }
}

} // namespace kermacf::batch
