// SPDX-License-Identifier: MIT
#include "damaged_tables.h"

#include <charconv>
#include <cmath>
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

double Number(const std::string& item)
{
    double value = 0.0;
    std::from_chars(item.data(), item.data() + item.size(), value);
    return value;
}

std::string Written(double value)
{
    char buffer[32];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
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

// Items `first` to `last` (2..8) of every record times factor(E), E the record's energy in keV.
template <typename Factor> std::string Scaled(int first, int last, Factor factor)
{
    Records records = CommittedRecords();
    for (auto& record : records)
        for (int item = first; item <= last; ++item)
            record[item - 1] = Written(Number(record[item - 1]) * factor(Number(record[0])));
    return Text(records);
}

std::string Times(int item, double factor)
{
    return Scaled(item, item, [factor](double) { return factor; });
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
    // Scaled, tilted or edgeless columns: every one computed with exit 0 and only a warning,
    // some to a water factor of 1.532. Each breaks a rule of its physics or lies beyond the band
    // a re-evaluation of the NIST data stays inside.
    cases.push_back(
        {"every_column_times_1.9", Scaled(2, 8, [](double) { return 1.9; }),
         TableFault::BreaksPhysicalRule, 2, 2,
         "rule \"near the NIST evaluation\": MuW of record 2 (1 keV) is 135055.61 "
         "1/cm, 1.900 times the NIST value 71081.9 1/cm; 0.9 to 1.1 times it is "
         "accepted (source: NIST SRD 126",
         "規則「NIST の評価値との近さ」: NIST の評価値の 1.900 倍で、0.9〜1.1 倍の範囲の外"});
    cases.push_back({"MuAl_times_1.9", Times(3, 1.9), TableFault::BreaksPhysicalRule, 2, 3,
                     "MuAl of record 2 (1 keV) is 6076.7985 1/cm, 1.900 times", "1.900 倍"});
    cases.push_back({"MuAl_per_mm_written_as_per_cm", Times(3, 10.0),
                     TableFault::BreaksPhysicalRule, 2, 3, "10.000 times the NIST value",
                     "NIST の評価値の 10.000 倍"});
    cases.push_back({"MuAl_times_0.25", Times(3, 0.25), TableFault::BreaksPhysicalRule, 2, 3,
                     "0.250 times the NIST value", "0.250 倍"});
    cases.push_back({"MuenWater_times_1.5", Times(8, 1.5), TableFault::BreaksPhysicalRule, 1, 8,
                     "rule \"ratio to air\": MuenWater of record 1 (0.5 keV): MuenWater / MuenAir "
                     "is 1.631",
                     "規則「空気との比」: MuenWater の空気の質量エネルギー吸収係数との比が "
                     "1.631 で、0.93〜1.29 の範囲の外"});
    cases.push_back({"MuenSoftTissue_times_1.6", Times(6, 1.6), TableFault::BreaksPhysicalRule, 1,
                     6, "MuenSoftTissue / MuenAir is 1.576", "0.94〜1.22 の範囲の外"});
    cases.push_back({"MuenSkin_times_1.6", Times(7, 1.6), TableFault::BreaksPhysicalRule, 1, 7,
                     "MuenSkin / MuenAir is 1.550", "0.87〜1.19 の範囲の外"});
    cases.push_back({"MuenWater_times_1.6", Times(8, 1.6), TableFault::BreaksPhysicalRule, 1, 8,
                     "MuenWater / MuenAir is 1.740", "0.93〜1.29 の範囲の外"});
    // All three tissues scaled together: their ratios to air are off as if air were, and the
    // columns far from their NIST values are named, not air.
    cases.push_back({"water_soft_tissue_and_skin_times_1.6",
                     Scaled(6, 8, [](double) { return 1.6; }), TableFault::BreaksPhysicalRule, 1, 6,
                     "MuenSoftTissue of record 1 (0.5 keV): MuenSoftTissue / MuenAir is 1.576",
                     "レコード 1 (0.5 keV) の MuenSoftTissue"});
    cases.push_back({"MuenAir_times_0.6", Times(5, 0.6), TableFault::BreaksPhysicalRule, 1, 5,
                     "MuenAir of record 1 (0.5 keV): MuenSoftTissue / MuenAir is 1.642",
                     "レコード 1 (0.5 keV) の MuenAir"});
    // Water tilted about 30 keV, the middle of a diagnostic spectrum, where its factor hardly
    // moves: 0.54 times at 0.5 keV, 1.27 times at 150 keV.
    cases.push_back({"MuenWater_tilted_by_E_to_the_0.15",
                     Scaled(8, 8, [](double E) { return std::pow(E / 30.0, 0.15); }),
                     TableFault::BreaksPhysicalRule, 1, 8, "MuenWater / MuenAir is 0.588",
                     "0.93〜1.29 の範囲の外"});
    {
        // Tungsten's K edge taken out: above it, the power law of the two bins below carried on.
        Records r = records;
        const double below = Number(records[138][1]);
        const double slope = std::log(below / Number(records[137][1])) / std::log(69.5 / 69.0);
        for (std::size_t k = 139; k < r.size(); ++k)
            r[k][1] = Written(below * std::pow(Number(records[k][0]) / 69.5, slope));
        cases.push_back({"tungsten_K_edge_removed", Text(r), TableFault::BreaksPhysicalRule, 140, 2,
                         "rule \"jump at the K edge\": MuW of record 140 (70 keV) is 0.982",
                         "規則「K 吸収端での跳躍」: K 吸収端をはさむ前のビンとの比が 0.982 倍で、"
                         "3.5〜5.5 倍の範囲の外"});
    }
    cases.push_back({"tungsten_K_jump_times_0.6",
                     Scaled(2, 2, [](double E) { return E > 69.525 ? 0.6 : 1.0; }),
                     TableFault::BreaksPhysicalRule, 140, 2,
                     "times MuW at 69.5 keV; across the tungsten K edge at 69.525 keV it rises 3.5 "
                     "to 5.5 times",
                     "2.591 倍"});
    // Once a foreign table that only the comparison with the shipped numbers flagged.
    {
        Records r = records;
        for (auto& record : r)
            record[7] = record[4];
        cases.push_back({"water_equal_to_air", Text(r), TableFault::BreaksPhysicalRule, 2, 8,
                         "MuenWater of record 2 (1 keV) is 3599 cm2/g, 0.885 times",
                         "レコード 2 (1 keV) の MuenWater"});
    }
    {
        // Soft tissue and skin differ by up to 10 %, at 19.5 keV.
        Records r = records;
        for (auto& record : r)
            std::swap(record[5], record[6]);
        cases.push_back({"soft_tissue_and_skin_swapped", Text(r), TableFault::BreaksPhysicalRule,
                         39, 7, "MuenSkin of record 39 (19.5 keV) is 0.6130289 cm2/g, 1.100 times",
                         "レコード 39 (19.5 keV) の MuenSkin"});
    }
    cases.push_back({"MuAl_divided_by_the_density", Times(3, 1.0 / 2.699),
                     TableFault::BreaksPhysicalRule, 2, 3, "0.371 times the NIST value",
                     "0.371 倍"});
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
    // The coefficients in other forms of the same numbers, as another program may write them.
    const auto everyCoefficient = [&records](auto rewrite) {
        Records r = records;
        for (auto& record : r)
            for (std::size_t item = 1; item < record.size(); ++item)
                record[item] = rewrite(record[item]);
        return Text(r);
    };
    layouts.push_back({"coefficients_with_more_digits", everyCoefficient([](const std::string& c) {
                           const std::size_t e = c.find('e');
                           return c.substr(0, e) + "000" + c.substr(e);
                       })});
    layouts.push_back({"coefficients_in_fixed_notation", everyCoefficient([](const std::string& c) {
                           char buffer[400];
                           const double value = Number(c);
                           return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer,
                                                                    value, std::chars_format::fixed)
                                                          .ptr);
                       })});
    layouts.push_back({"coefficients_with_plus_signs",
                       everyCoefficient([](const std::string& c) { return "+" + c; })});
    layouts.push_back({"coefficients_with_leading_zeros",
                       everyCoefficient([](const std::string& c) { return "00" + c; })});
    return layouts;
}

std::vector<ForeignTable> ForeignTables()
{
    const Records records = CommittedRecords();
    std::vector<ForeignTable> tables;
    // A newer evaluation of the same data, as close as one interpolated otherwise (up to 4 %
    // off): every coefficient 4 % higher at the lowest energies, fading above 20 keV.
    tables.push_back({"a_re_evaluation_4_percent_higher_at_low_energies",
                      Scaled(2, 8, [](double E) { return 1.0 + 0.04 * std::exp(-E / 20.0); })});
    // Water alone 3 % higher, as another evaluation of its photoeffect may give: every water
    // factor 3 % up.
    tables.push_back({"MuenWater_3_percent_higher", Times(8, 1.03)});
    return tables;
}

} // namespace kermacf::test
