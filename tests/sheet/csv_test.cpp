// SPDX-License-Identifier: MIT
// The RFC 4180 reader and writer: what a spreadsheet or a hand-written file may contain, and the
// damaged quoting that must be pointed out rather than misread.
#include "csv.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"

namespace kermacf::batch {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows FieldsOf(const CsvReadResult& result)
{
    Rows rows;
    for (const CsvRecord& record : result.Records)
        rows.push_back(record.Fields);
    return rows;
}

struct ReadCase
{
    const char* Name;
    std::string text;
    Rows expected;
};

// Printed by its name, so that the test's full name is the same in every build (GoogleTest would
// print the struct's bytes, pointers included).
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.Name;
}

class CsvReadsTest : public testing::TestWithParam<ReadCase>
{
};

TEST_P(CsvReadsTest, GivesTheFields)
{
    const CsvReadResult result = ReadCsv(GetParam().text);
    ASSERT_TRUE(result.Ok) << result.Error.Reason;
    EXPECT_EQ(FieldsOf(result), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvReadsTest,
    testing::Values(
        ReadCase{"PlainFieldsWithLf", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"CrlfLineEnds", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"LoneCrLineEnds", "a,b\r1,2", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"NoLineEndAfterTheLastRecord", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        ReadCase{"QuotedCommaStaysInTheField", "\"Room 1, east\",2\n", {{"Room 1, east", "2"}}},
        ReadCase{"DoubledQuoteIsOneQuote", "\"5\"\" cassette\",x\n", {{"5\" cassette", "x"}}},
        ReadCase{"LineEndInsideQuotes", "\"two\r\nlines\",x\n", {{"two\r\nlines", "x"}}},
        ReadCase{"EmptyFieldsKept", ",a,,\n", {{"", "a", "", ""}}},
        ReadCase{"QuotedEmptyFieldIsARecord", "\"\"\n", {{""}}},
        ReadCase{"EmptyLinesLeftOut", "a\n\n\r\nb\n\n", {{"a"}, {"b"}}},
        ReadCase{"ByteOrderMarkSkipped",
                 "\xEF\xBB\xBFtube_voltage_kv\n70\n",
                 {{"tube_voltage_kv"}, {"70"}}},
        ReadCase{"BlanksArePartOfTheField", " a , b \n", {{" a ", " b "}}},
        ReadCase{"NonAsciiBytesPassThrough", "\xE5\xAE\xA4,1\n", {{"\xE5\xAE\xA4", "1"}}}),
    kermacf::test::CaseName());

TEST(CsvReadTest, RecordsKnowTheLineTheyStartOn)
{
    const CsvReadResult result = ReadCsv("h\n\"a\nb\"\n\nc\n");
    ASSERT_TRUE(result.Ok);
    ASSERT_EQ(result.Records.size(), 3u);
    EXPECT_EQ(result.Records[0].Line, 1);
    EXPECT_EQ(result.Records[1].Line, 2);
    EXPECT_EQ(result.Records[2].Line, 5);
}

TEST(CsvReadTest, AReaderPlacedWhereARecordStartsReadsItAgainOnItsLine)
{
    // A byte order mark, a quoted line end, CRLF, an empty line and a last record without a
    // line end: every record read from its position is the one read in turn.
    const std::string text = "\xEF\xBB\xBFh,i\r\n\"a\r\nb\",1\r\n\r\nc,\"\"\"\"\nd,2";
    CsvReader reader(text);
    std::vector<CsvPosition> starts;
    std::vector<CsvRecord> records;
    for (;;) {
        const CsvPosition start = reader.Position();
        std::optional<CsvRecord> record = reader.Next();
        if (!record)
            break;
        starts.push_back(start);
        records.push_back(std::move(*record));
    }
    ASSERT_FALSE(reader.Failed());
    ASSERT_EQ(records.size(), 4u);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::optional<CsvRecord> again = CsvReader(text, starts[k]).Next();
        ASSERT_TRUE(again) << k;
        EXPECT_EQ(again->Fields, records[k].Fields) << k;
        EXPECT_EQ(again->Line, records[k].Line) << k;
    }
    EXPECT_EQ(records[3].Line, 6);
}

TEST(CsvReadTest, KeepsTheFirstFieldsOfAVeryWideRecordAndCountsTheRest)
{
    const std::size_t wide = MaxFieldsPerRecord + 10;
    const CsvReadResult result = ReadCsv(std::string(wide - 1, ',') + "\nlast,row\n");
    ASSERT_TRUE(result.Ok) << result.Error.Reason;
    ASSERT_EQ(result.Records.size(), 2u);
    EXPECT_EQ(result.Records[0].Fields.size(), MaxFieldsPerRecord);
    EXPECT_EQ(result.Records[0].FieldCount, wide);
    EXPECT_EQ(result.Records[1].Fields, (std::vector<std::string>{"last", "row"}));
    EXPECT_EQ(result.Records[1].FieldCount, 2u);
}

struct ErrorCase
{
    const char* Name;
    std::string text;
    int line;
    int column;
    const char* reasonPart;
};

// Printed by its name, as ReadCase is.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.Name;
}

class CsvRefusesTest : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(CsvRefusesTest, NamesThePlace)
{
    const CsvReadResult result = ReadCsv(GetParam().text);
    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Error.Line, GetParam().line);
    EXPECT_EQ(result.Error.Column, GetParam().column);
    EXPECT_NE(result.Error.Reason.find(GetParam().reasonPart), std::string::npos)
        << result.Error.Reason;
}

INSTANTIATE_TEST_SUITE_P(
    DamagedQuoting, CsvRefusesTest,
    testing::Values(
        ErrorCase{"QuoteNeverClosed", "a,b\n1,\"2\n3\n", 2, 3, "never closed"},
        ErrorCase{"QuoteInsideUnquotedField", "a,b\n1,5\" film\n", 2, 4, "a quote inside"},
        ErrorCase{"TextAfterClosingQuote", "\"a\"b,c\n", 1, 4, "after the closing"},
        ErrorCase{"PlaceCountsLinesInsideQuotes", "\"x\ny\",\"z\" w\n", 2, 7, "after the closing"}),
    kermacf::test::CaseName());

TEST(TabSeparatedTest, TheHeaderRowDecidesTheSeparator)
{
    const struct
    {
        const char* name;
        const char* text;
        char separator;
    } cases[] = {{"tabs alone", "a\tb\n1,5\t2\n", '\t'},
                 {"after empty lines and a byte order mark", "\xEF\xBB\xBF\r\n\na\tb\n", '\t'},
                 {"commas alone", "a,b\n1\t2,3\n", ','},
                 {"tabs among commas", "a\tb,c\n", ','},
                 {"one column", "a\n", ','},
                 {"empty", "", ','}};
    for (const auto& c : cases)
        EXPECT_EQ(DetectSeparator(c.text), c.separator) << c.name;
}

TEST(TabSeparatedTest, ReadsTabsAsCommasAreRead)
{
    // As a spreadsheet saves tab-separated text: a field with a tab, a quote or a line end in
    // quotes; commas in a field are plain text.
    const CsvReadResult read =
        ReadCsv("室名\t管電圧 (kV)\r\n\"A\tB\"\t75\r\n2,5 mm\t\"say \"\"hi\"\"\nnow\"\r\n", '\t');
    ASSERT_TRUE(read.Ok) << read.Error.Reason;
    EXPECT_EQ(FieldsOf(read),
              (Rows{{"室名", "管電圧 (kV)"}, {"A\tB", "75"}, {"2,5 mm", "say \"hi\"\nnow"}}));
}

TEST(CsvWriteTest, QuotesOnlyWhatNeedsIt)
{
    std::string out;
    AppendCsvRecord(out, {"plain", "a,b", "say \"hi\"", "two\nlines", "cr\r", ""});
    EXPECT_EQ(out, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\",\n");
}

TEST(CsvWriteTest, WhatIsWrittenReadsBackUnchanged)
{
    const Rows rows = {{"label", "x"}, {"\"", ",", "\r\n", " lead"}, {"", "", "\"\"\""}};
    std::string out;
    for (const auto& row : rows)
        AppendCsvRecord(out, row);
    const CsvReadResult back = ReadCsv(out);
    ASSERT_TRUE(back.Ok) << back.Error.Reason;
    EXPECT_EQ(FieldsOf(back), rows);
}

} // namespace
} // namespace kermacf::batch
