// SPDX-License-Identifier: MIT
// The coefficient file reader: 2,400 numbers in sequence whatever the line layout, the energy
// items checked against the grid, and a refusal that names the position and what was found for
// every file that cannot fill the table.

#include "data/table_reader.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "scratch_folder.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

constexpr int Records = 300;

std::string Shortest(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The 300 x 8 items of a file as texts, with the table they stand for: the committed table's
// numbers, each moved by a few parts in 1e15 so that it needs 16 or 17 significant digits and a
// reader that loses precision is caught, while the table stays physically sound.
struct TableText
{
    std::vector<std::vector<std::string>> Items; // [record 0..299][item 0..7]
    CoefficientTable Expected;

    TableText() : Items(Records, std::vector<std::string>(ItemsPerRecord))
    {
        for (int r = 0; r < Records; ++r) {
            Items[r][0] = Shortest(0.5 * (r + 1));
            for (int c = 1; c < ItemsPerRecord; ++c) {
                const double value = (test::RealTable().*CoefficientColumns[c - 1].Values)[r + 1] *
                                     (1.0 + 1e-15 * (c + 1));
                Items[r][c] = Shortest(value);
                (Expected.*CoefficientColumns[c - 1].Values)[r + 1] = value;
            }
        }
    }

    // One record per line, items joined by `separator`, each line ended by `lineEnd`.
    std::string Join(const std::string& separator = ",", const std::string& lineEnd = "\n") const
    {
        std::string text;
        for (const auto& record : Items) {
            for (int c = 0; c < ItemsPerRecord; ++c)
                text += (c == 0 ? "" : separator) + record[c];
            text += lineEnd;
        }
        return text;
    }
};

void ExpectSameTable(const CoefficientTable& actual, const CoefficientTable& expected)
{
    for (const CoefficientColumn& column : CoefficientColumns)
        for (int i = 0; i <= BinCount; ++i)
            ASSERT_EQ((actual.*column.Values)[i], (expected.*column.Values)[i])
                << column.Name << ", row " << i;
}

// Every layout of the same 2,400 numbers gives the same table, row 0 left at 0.0.
struct LayoutCase
{
    const char* Name;
    std::string (*Make)(const TableText&);
};

const LayoutCase Layouts[] = {
    {"one_record_per_line", [](const TableText& t) { return t.Join(); }},
    {"all_on_one_line", [](const TableText& t) { return t.Join(",", ","); }},
    {"one_number_per_line", [](const TableText& t) { return t.Join("\n", "\n"); }},
    {"crlf_line_ends", [](const TableText& t) { return t.Join(",", "\r\n"); }},
    {"cr_only_line_ends", [](const TableText& t) { return t.Join("\r", "\r"); }},
    {"blanks_and_tabs_around_numbers", [](const TableText& t) { return t.Join(" ,\t", " \n "); }},
    {"blanks_alone_between_items", [](const TableText& t) { return t.Join(" ", "\t"); }},
    {"no_final_line_end",
     [](const TableText& t) {
         std::string text = t.Join(",", ",");
         text.pop_back();
         return text;
     }},
    {"two_records_per_line_and_records_split",
     [](const TableText& t) {
         std::string text;
         for (int r = 0; r < Records; ++r)
             for (int c = 0; c < ItemsPerRecord; ++c)
                 text += t.Items[r][c] + ((r * 8 + c) % 11 == 10 ? "\n" : ",");
         return text;
     }},
    {"more_than_2400_numbers_and_trailing_text",
     [](const TableText& t) { return t.Join() + "9,9,9,9,9,9,9,9\nnot numbers at all,,\n"; }},
    // Only the rounding of the written digits is allowed: 149.5 keV written to two significant
    // digits is 1.5E2.
    {"energy_items_written_in_other_forms",
     [](const TableText& t) {
         TableText copy = t;
         const char* const forms[] = {"0.50", "+1", "1.5e0", "20E-1", "2.50000", "3.0"};
         for (int r = 0; r < 6; ++r)
             copy.Items[r][0] = forms[r];
         copy.Items[298][0] = "1.5E2";
         return copy.Join();
     }},
    {"utf8_byte_order_mark_at_the_start",
     [](const TableText& t) { return "\xEF\xBB\xBF" + t.Join(); }},
};

class TableLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(TableLayout, GivesTheTableOfTheFirst2400Numbers)
{
    const TableText text;
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult result = ParseCoefficientTable(GetParam().Make(text), *table);
    ASSERT_TRUE(result.Ok) << Describe(result.Error, "text");
    ExpectSameTable(*table, text.Expected);
}

INSTANTIATE_TEST_SUITE_P(Reader, TableLayout, testing::ValuesIn(Layouts), test::CaseName());

TEST(TableReader, ExponentsSignsAndLongMantissasAreReadAtFullPrecision)
{
    TableText text;
    // Near the committed numbers of record 1, so that the table stays physically sound.
    text.Items[0] = {"0.5",
                     "2.8252214076E+05",
                     "20284.02176634e0",
                     "+6.5E5",
                     ".2393765e+5",
                     "23582.",
                     "23184.345678901234567890",
                     "26028.43314159265358979323846"};
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult result = ParseCoefficientTable(text.Join(), *table);
    ASSERT_TRUE(result.Ok) << Describe(result.Error, "text");
    // The literals below are converted by the compiler, correctly rounded.
    EXPECT_EQ(table->MuW[1], 2.8252214076E+05);
    EXPECT_EQ(table->MuAl[1], 20284.02176634e0);
    EXPECT_EQ(table->MuCu[1], 6.5E5);
    EXPECT_EQ(table->MuenAir[1], .2393765e+5);
    EXPECT_EQ(table->MuenSoftTissue[1], 23582.0);
    EXPECT_EQ(table->MuenSkin[1], 23184.345678901234567890);
    EXPECT_EQ(table->MuenWater[1], 26028.43314159265358979323846);
}

TEST(TableReader, ACommaAsDecimalSeparatorSplitsTheNumberAndTheShiftIsRefused)
{
    TableText text;
    text.Items[0][1] = "1,5"; // meant as MuW[1] = 1.5
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult result = ParseCoefficientTable(text.Join(), *table);
    // Everything after it moves on by one item: the last item of line 1 is read as the energy
    // of record 2, and refused there.
    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Error.Fault, kermacf::TableFault::EnergyOffGrid);
    EXPECT_EQ(result.Error.Record, 2);
    EXPECT_EQ(result.Error.Item, 1);
    EXPECT_EQ(result.Error.Line, 1);
    EXPECT_EQ(result.Error.Found, text.Items[0][7]);
}

TEST(TableReader, ANegativeCoefficientIsRefusedWithTheValueAsRead)
{
    TableText text;
    text.Items[9][4] = "-.5e-2";
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult result = ParseCoefficientTable(text.Join(), *table);
    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Error.Fault, kermacf::TableFault::NotPositive);
    EXPECT_EQ(result.Error.Record, 10);
    EXPECT_EQ(result.Error.Item, 5);
    // The value as parsed, so the sign and the exponent were read.
    EXPECT_NE(result.Error.Reason.find("MuenAir of record 10 is -0.005"), std::string::npos)
        << result.Error.Reason;
}

// A file that cannot fill the table: where the fault is (line and column count bytes from 1;
// record and item name the number expected there) and what was found.
struct FaultCase
{
    const char* Name;
    std::string (*Make)(TableText&);
    int Line;
    int Column; // 0: the end of the line (its length + 1)
    int Record;
    int Item;
    const char* Found;
};

std::string Without2400th(TableText& t, const std::string& lineEnd)
{
    std::string text = t.Join();
    text.erase(text.rfind(',')); // drop ",<last number>\n"
    return text + lineEnd;
}

const FaultCase Faults[] = {
    {"empty_file", [](TableText&) { return std::string(); }, 1, 1, 1, 1, ""},
    {"truncated_with_final_line_end", [](TableText& t) { return Without2400th(t, "\n"); }, 301, 1,
     300, 8, ""},
    {"truncated_without_final_line_end", [](TableText& t) { return Without2400th(t, ""); }, 300, 0,
     300, 8, ""},
    {"empty_item_between_two_commas",
     [](TableText& t) {
         t.Items[1][2] = "";
         return t.Join();
     },
     2, -3, 2, 3, ""},
    {"blank_line",
     [](TableText& t) {
         std::string text = t.Join();
         return text.insert(text.find('\n') + 1, "\n");
     },
     2, 1, 2, 1, ""},
    {"comma_at_the_end_of_a_line",
     [](TableText& t) {
         t.Items[0][7] += ",";
         return t.Join();
     },
     1, 0, 2, 1, ""},
    {"text_item",
     [](TableText& t) {
         t.Items[2][4] = "abc";
         return t.Join();
     },
     3, -5, 3, 5, "abc"},
    {"nan_item",
     [](TableText& t) {
         t.Items[3][1] = "nan";
         return t.Join();
     },
     4, -2, 4, 2, "nan"},
    {"inf_item",
     [](TableText& t) {
         t.Items[4][7] = "inf";
         return t.Join();
     },
     5, -8, 5, 8, "inf"},
    {"number_with_a_unit",
     [](TableText& t) {
         t.Items[5][3] = "1.5cm";
         return t.Join();
     },
     6, -4, 6, 4, "1.5cm"},
    {"number_beyond_the_double_range",
     [](TableText& t) {
         t.Items[6][6] = "1e999";
         return t.Join();
     },
     7, -7, 7, 7, "1e999"},
};

// Column of item `item` (1-based) in record line `record` of the one-record-per-line layout.
int ColumnOfItem(const TableText& t, int record, int item)
{
    int column = 1;
    for (int c = 0; c < item - 1; ++c)
        column += static_cast<int>(t.Items[record - 1][c].size()) + 1;
    return column;
}

class TableFault : public testing::TestWithParam<FaultCase>
{
};

TEST_P(TableFault, IsRefusedWithItsPositionAndTheTableIsNotChanged)
{
    const FaultCase& c = GetParam();
    TableText t;
    const std::string text = c.Make(t);

    auto table = std::make_unique<CoefficientTable>();
    table->MuAl[7] = 42.0;
    const CoefficientTable before = *table;
    const TableLoadResult result = ParseCoefficientTable(text, *table);

    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Error.Record, c.Record) << result.Error.Reason;
    EXPECT_EQ(result.Error.Item, c.Item) << result.Error.Reason;
    EXPECT_EQ(result.Error.Line, c.Line) << result.Error.Reason;
    // Negative: the column of that item in its line; 0: just past the end of the line.
    int column = c.Column;
    if (column < 0)
        column = ColumnOfItem(t, c.Line, -column);
    if (column == 0) {
        const std::size_t lineStart = c.Line == 1 ? 0 : [&] {
            std::size_t pos = 0;
            for (int l = 1; l < c.Line; ++l)
                pos = text.find('\n', pos) + 1;
            return pos;
        }();
        column = static_cast<int>(text.find('\n', lineStart) == std::string::npos
                                      ? text.size() - lineStart
                                      : text.find('\n', lineStart) - lineStart) +
                 1;
    }
    EXPECT_EQ(result.Error.Column, column) << result.Error.Reason;
    EXPECT_EQ(result.Error.Found, c.Found);
    EXPECT_FALSE(result.Error.Reason.empty());
    ExpectSameTable(*table, before);
}

INSTANTIATE_TEST_SUITE_P(Reader, TableFault, testing::ValuesIn(Faults), test::CaseName());

TEST(TableReader, DescribeNamesTheFileThePositionAndWhatWasFound)
{
    TableText t;
    t.Items[2][4] = "abc";
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult result = ParseCoefficientTable(t.Join(), *table);
    ASSERT_FALSE(result.Ok);
    const std::string text = Describe(result.Error, "Att_coeff2023.dat");
    for (const char* part : {"Att_coeff2023.dat", "line 3", "record 3", "item 5", "abc"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
}

// Each test with a scratch folder of its own.
class TableFile : public testing::Test
{
protected:
    const test::ScratchFolder scratch_{"table_reader"};
};

TEST_F(TableFile, IsReadByItsBareNameFromTheWorkingDirectory)
{
    const TableText text;
    scratch_.Write(CoefficientFileName, text.Join(",", "\r\n"));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.Path());
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult result = LoadCoefficientTable(*table);
    std::filesystem::current_path(previous);
    ASSERT_TRUE(result.Ok) << Describe(result.Error, CoefficientFileName);
    ExpectSameTable(*table, text.Expected);
}

TEST_F(TableFile, MissingFileOrDirectoryIsRefusedByName)
{
    std::filesystem::create_directories(scratch_.Path() / "folder.dat");
    for (const std::filesystem::path& path :
         {scratch_.Path() / "missing.dat", scratch_.Path() / "folder.dat"}) {
        auto table = std::make_unique<CoefficientTable>();
        const TableLoadResult result = LoadCoefficientTable(*table, path);
        EXPECT_FALSE(result.Ok) << path;
        EXPECT_FALSE(result.Error.Reason.empty());
        EXPECT_NE(Describe(result.Error, path).find(path.string()), std::string::npos);
        EXPECT_EQ(table->MuW[1], 0.0);
    }
}

TEST_F(TableFile, FaultInAFileIsReportedAsInText)
{
    TableText t;
    t.Items[1][2] = "";
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult result =
        LoadCoefficientTable(*table, scratch_.Write("faulty.dat", t.Join()));
    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Error.Record, 2);
    EXPECT_EQ(result.Error.Item, 3);
}

} // namespace
} // namespace kermacf
