// SPDX-License-Identifier: MIT
#include "damaged_tables.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kermacf::test {
namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::vector<std::string> Items(const std::string& line)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(',', start);
        items.push_back(line.substr(start, end - start));
        if (end == std::string::npos)
            return items;
        start = end + 1;
    }
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator,
                 const std::string& end)
{
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k)
        text += parts[k] + (k + 1 < parts.size() ? separator : end);
    return text;
}

// The number of an item twice over, written in its shortest form; from_chars and to_chars, so
// that a window test's locale cannot change it.
std::string Doubled(const std::string& item)
{
    double value = 0.0;
    std::from_chars(item.data(), item.data() + item.size(), value);
    char buffer[32];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, 2.0 * value).ptr};
}

// The committed table as records of items.
using Records = std::vector<std::vector<std::string>>;

Records CommittedRecords()
{
    Records records;
    for (const std::string& line : Lines(CommittedTableText()))
        records.push_back(Items(line));
    return records;
}

std::string Text(const Records& records)
{
    std::string text;
    for (const auto& record : records)
        text += Join(record, ",", "\n");
    return text;
}

// Item `item` (1..8) of every record replaced by `value`, or by its negation when `value` is "-".
std::string EveryRecord(int item, const std::string& value)
{
    Records records = CommittedRecords();
    for (auto& record : records)
        record[item - 1] = value == "-" ? "-" + record[item - 1] : value;
    return Text(records);
}

std::string OneItem(int record, int item, const std::string& value)
{
    Records records = CommittedRecords();
    std::string& cell = records[record - 1][item - 1];
    cell = value == "-" ? "-" + cell : value;
    return Text(records);
}

} // namespace

const std::string& CommittedTableText()
{
    static const std::string text = [] {
        std::ifstream in(KERMACF_COMMITTED_TABLE, std::ios::binary);
        std::string read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (read.empty())
            throw std::runtime_error("cannot read " KERMACF_COMMITTED_TABLE);
        return read;
    }();
    return text;
}

std::vector<DamagedTable> DamagedTables()
{
    const Records records = CommittedRecords();
    std::vector<DamagedTable> cases;

    // A comma as the decimal point of MuW in record 1 splits it into two items: every later
    // number moves on by one place, and every water factor came out as 0.003.
    {
        Records r = records;
        std::string& muW = r[0][1];
        muW.at(muW.find('.')) = ',';
        cases.push_back({"comma_as_decimal_point_in_record_1", Text(r), TableFault::EnergyOffGrid,
                         2, 1, "the energy of record 2 reads", "レコード 2 のエネルギー"});
    }
    // One line written twice, then two lines swapped: a small, plausible change of every result.
    {
        Records r = records;
        r.insert(r.begin() + 9, r[9]);
        cases.push_back({"record_10_written_twice", Text(r), TableFault::EnergyOffGrid, 11, 1,
                         "the energy of record 11 reads 5 keV where the grid has 5.5 keV",
                         "レコード 11 のエネルギーが 5 keV"});
    }
    {
        Records r = records;
        std::swap(r[19], r[20]);
        cases.push_back({"records_20_and_21_swapped", Text(r), TableFault::EnergyOffGrid, 20, 1,
                         "the grid has 10 keV", "正しくは 10 keV"});
    }
    // Coefficients that are no physical value.
    cases.push_back({"minus_sign_in_one_MuenWater", OneItem(40, 8, "-"), TableFault::NotPositive,
                     40, 8, "MuenWater of record 40 is -", "レコード 40 の MuenWater が -"});
    cases.push_back({"MuenWater_column_negated", EveryRecord(8, "-"), TableFault::NotPositive, 1, 8,
                     "MuenWater of record 1 is -", "レコード 1 の MuenWater"});
    cases.push_back({"MuenWater_column_zero", EveryRecord(8, "0"), TableFault::NotPositive, 1, 8,
                     "MuenWater of record 1 is 0;", "MuenWater が 0 です"});
    cases.push_back({"MuCu_column_zero", EveryRecord(4, "0.0"), TableFault::NotPositive, 1, 4,
                     "MuCu of record 1 is 0;", "MuCu が 0.0 です"});
    cases.push_back({"MuW_negative_in_one_record", OneItem(150, 2, "-"), TableFault::NotPositive,
                     150, 2, "MuW of record 150 is -", "レコード 150 の MuW"});
    cases.push_back({"MuW_zero_in_one_record", OneItem(7, 2, "0e0"), TableFault::NotPositive, 7, 2,
                     "MuW of record 7 is 0;", "レコード 7 の MuW が 0e0"});
    cases.push_back({"MuenAir_zero_in_one_record", OneItem(60, 5, "0"), TableFault::NotPositive, 60,
                     5, "MuenAir of record 60 is 0;", "レコード 60 の MuenAir"});
    // Finite, positive and impossible: each computed, some to an absurd factor and some to a
    // plausible wrong one.
    cases.push_back({"MuenAir_1e308_at_50_keV", OneItem(100, 5, "1e308"),
                     TableFault::BreaksPhysicalRule, 100, 5,
                     "rule \"physical range\": MuenAir of record 100 (50 keV) is 1e+308 cm2/g",
                     "レコード 100 (50 keV) の MuenAir の値 1e308 は物理的にありえません"});
    cases.push_back({"MuenWater_1e308_at_50_keV", OneItem(100, 8, "1e308"),
                     TableFault::BreaksPhysicalRule, 100, 8, "MuenWater of record 100 (50 keV)",
                     "とりうる範囲"});
    cases.push_back({"MuCu_1e-300", OneItem(50, 4, "1e-300"), TableFault::BreaksPhysicalRule, 50, 4,
                     "outside 0.1 to 1e+07 1/cm", "MuCu の値 1e-300"});
    cases.push_back({"MuAl_subnormal", OneItem(200, 3, "4.9e-324"), TableFault::BreaksPhysicalRule,
                     200, 3, "rule \"physical range\"", "MuAl の値 4.9e-324"});
    {
        // One cell ten times too large: cf_water 1.023 became 1.090 at 80 kV.
        Records r = records;
        r[159][7] = "2.597000e-01";
        cases.push_back({"MuenWater_ten_times_at_80_keV", Text(r), TableFault::BreaksPhysicalRule,
                         160, 8, "rule \"ratio to air\": MuenWater of record 160 (80 keV)",
                         "空気の質量エネルギー吸収係数との比"});
    }
    {
        // Air ten times too large: every material's ratio to air is off, and air is named.
        Records r = records;
        r[119][4] = "2.5e-01";
        cases.push_back({"MuenAir_ten_times_at_60_keV", Text(r), TableFault::BreaksPhysicalRule,
                         120, 5, "MuenAir of record 120 (60 keV)",
                         "レコード 120 (60 keV) の MuenAir"});
    }
    {
        // A spike that keeps the ratios: all four energy-absorption columns doubled in one record.
        Records r = records;
        for (int item = 5; item <= 8; ++item)
            r[249][item - 1] = Doubled(r[249][item - 1]);
        cases.push_back({"energy_absorption_doubled_at_125_keV", Text(r),
                         TableFault::BreaksPhysicalRule, 250, 5,
                         "rule \"smooth log-log slope\": the log-log slope of MuenAir",
                         "両対数グラフでの傾き"});
    }
    {
        // Tungsten and copper swapped: the tungsten M edges rise in the copper column.
        Records r = records;
        for (auto& record : r)
            std::swap(record[1], record[3]);
        cases.push_back({"MuW_and_MuCu_swapped", Text(r), TableFault::BreaksPhysicalRule, 4, 4,
                         "with no absorption edge of copper between",
                         "この元素の吸収端はありません"});
    }
    {
        // MuAl moved up by one record: the aluminium K edge appears between 1 and 1.5 keV.
        Records r = records;
        for (std::size_t k = 0; k + 1 < r.size(); ++k)
            r[k][2] = records[k + 1][2];
        cases.push_back({"MuAl_shifted_by_one_record", Text(r), TableFault::BreaksPhysicalRule, 3,
                         3, "MuAl of record 3 (1.5 keV)", "レコード 3 (1.5 keV) の MuAl"});
    }
    {
        // A record's coefficients written again in the next, its energy item right.
        Records r = records;
        for (int item = 2; item <= 8; ++item)
            r[100][item - 1] = records[99][item - 1];
        cases.push_back({"record_100_repeated_with_the_energy_right", Text(r),
                         TableFault::BreaksPhysicalRule, 101, 2,
                         "MuW of record 101 (50.5 keV) is 114.8157 1/cm, not below 114.8157",
                         "前のビンの値より小さくなっていません"});
    }
    // A byte order mark cut short is no mark: its bytes are the start of the first item.
    cases.push_back({"broken_byte_order_mark", "\xEF\xBB" + CommittedTableText(),
                     TableFault::NotANumber, 1, 1, "not a number", "数値ではありません"});
    return cases;
}

std::vector<SoundLayout> SoundLayouts()
{
    const Records records = CommittedRecords();
    std::vector<std::string> numbers;
    for (const auto& record : records)
        numbers.insert(numbers.end(), record.begin(), record.end());

    std::vector<SoundLayout> layouts;
    layouts.push_back({"utf8_byte_order_mark", "\xEF\xBB\xBF" + CommittedTableText()});
    layouts.push_back({"crlf_line_ends", Join(Lines(CommittedTableText()), "\r\n", "\r\n")});
    layouts.push_back({"all_on_one_line", Join(numbers, ",", "")});
    layouts.push_back({"one_number_per_line", Join(numbers, "\n", "\n")});
    layouts.push_back({"blanks_around_numbers_and_trailing_text",
                       Join(numbers, " , ", "\n") + "written by hand, 2026\n"});
    {
        // The energies with trailing zeros and in exponent form, as a spreadsheet may write them.
        Records r = records;
        for (std::size_t k = 0; k < r.size(); ++k)
            r[k][0] = k % 2 == 0 ? r[k][0] + (r[k][0].find('.') == std::string::npos ? ".0" : "0")
                                 : r[k][0] + "E+00";
        layouts.push_back({"energies_written_with_more_digits", Text(r)});
    }
    return layouts;
}

std::vector<ForeignTable> ForeignTables()
{
    const Records records = CommittedRecords();
    std::vector<ForeignTable> tables;
    {
        Records r = records;
        for (auto& record : r)
            std::swap(record[5], record[6]);
        tables.push_back({"soft_tissue_and_skin_swapped", Text(r)});
    }
    {
        Records r = records;
        for (auto& record : r)
            record[7] = record[4];
        tables.push_back({"water_equal_to_air", Text(r)});
    }
    {
        // The mass attenuation coefficient of aluminium in place of the linear one.
        Records r = records;
        for (auto& record : r) {
            double value = 0.0;
            std::from_chars(record[2].data(), record[2].data() + record[2].size(), value);
            char buffer[32];
            record[2].assign(buffer,
                             std::to_chars(buffer, buffer + sizeof buffer, value / 2.699).ptr);
        }
        tables.push_back({"MuAl_divided_by_the_density", Text(r)});
    }
    return tables;
}

} // namespace kermacf::test
