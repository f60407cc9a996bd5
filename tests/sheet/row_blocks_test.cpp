// SPDX-License-Identifier: MIT
// The check and cut of a settings text without keeping it: the reader's skipping agrees with its
// reading record for record, a text fed in pieces of any size is cut as when fed whole, and the
// blocks read again give every data row once, in order, on its line.
#include "row_blocks.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "csv.h"
#include "data_records.h"

namespace kermacf::batch {
namespace {

struct TextCase
{
    const char* Name;
    const char* Text;
};

// Byte order marks, CRLF, a lone CR, quoted line ends, blank records of every kind, a last
// record without a line end, and the damaged quoting the reader points out.
const TextCase TextCases[] = {
    {"PlainRows", "h,i\n1,2\n3,4\n"},
    {"ByteOrderMarkAndCrlf", "\xEF\xBB\xBFh,i\r\n1,2\r\n\r\n3,4"},
    {"LoneCarriageReturns", "h,i\r1,2\r\r3,4\r"},
    {"QuotedLineEndsAndQuotes", "h,i\n\"a\r\nb\",1\n\"\"\"\",2\n\"x\ny\"\n"},
    {"BlankRecords", "\n,,\n \t, \nh,i\n,,,\n\"\",\" \"\n1,2\n\"\"\"\",\n\n,\n5,6\n"},
    {"QuoteInsideAField", "h,i\n1,2\na\"b,3\n4,5\n"},
    {"TextAfterAClosingQuote", "h,i\n\"a\"b,1\n"},
    {"QuoteNeverClosed", "h,i\n1,2\n\"open,3\n4,5\n"},
    {"OnlyEmptyLines", "\r\n\n\n"},
    {"TabSeparated", "\n\nh\ti\r\n1,5\t2\n\t \n\"a\tb\"\t3\n"},
};

class SkipCase : public testing::TestWithParam<TextCase>
{
};

TEST_P(SkipCase, MovesPastEachRecordAsNextReadsItAndFailsAtTheSamePlace)
{
    const std::string text = GetParam().Text;
    CsvReader reading(text, DetectSeparator(text));
    CsvReader skipping(text, DetectSeparator(text));
    for (int k = 0;; ++k) {
        const std::optional<CsvRecord> record = reading.Next();
        bool blank = false;
        const bool skipped = skipping.Skip(blank);
        ASSERT_EQ(skipped, record.has_value()) << "record " << k;
        if (!record)
            break;
        EXPECT_EQ(blank, IsBlankRecord(*record)) << "record " << k;
        EXPECT_EQ(skipping.Position().Offset, reading.Position().Offset) << "record " << k;
        EXPECT_EQ(skipping.Position().Line, reading.Position().Line) << "record " << k;
    }
    EXPECT_EQ(skipping.Failed(), reading.Failed());
    EXPECT_EQ(skipping.Error().Reason, reading.Error().Reason);
    EXPECT_EQ(skipping.Error().Line, reading.Error().Line);
    EXPECT_EQ(skipping.Error().Column, reading.Error().Column);
}

INSTANTIATE_TEST_SUITE_P(, SkipCase, testing::ValuesIn(TextCases), test::CaseName());

struct Cut
{
    bool Failed = false;
    CsvError Error;
    std::string Header;
    int HeaderLine = 0;
    std::size_t Rows = 0;
    std::vector<RowBlock> Blocks;
};

// The text fed to a scanner in pieces of `pieceSize` bytes, each piece holding what the last one
// left, as the file reader feeds it.
Cut CutInPieces(const std::string& text, std::size_t pieceSize, std::size_t rowsPerBlock)
{
    SettingsScanner scanner(rowsPerBlock);
    std::string piece;
    std::size_t base = 0;
    std::size_t next = 0;
    for (;;) {
        const std::size_t take = std::min(pieceSize, text.size() - next);
        piece.append(text, next, take);
        next += take;
        const bool last = next == text.size();
        const std::size_t done = scanner.Feed(piece, base, last);
        if (last || scanner.Failed())
            break;
        piece.erase(0, done);
        base += done;
    }
    return {scanner.Failed(),     scanner.Error(), scanner.HeaderText(),
            scanner.HeaderLine(), scanner.Rows(),  scanner.Blocks()};
}

class CutCase : public testing::TestWithParam<TextCase>
{
};

TEST_P(CutCase, PiecesOfAnySizeCutAsTheWholeTextAndTheBlocksReadBackEveryDataRow)
{
    const std::string text = GetParam().Text;
    for (const std::size_t rowsPerBlock : {1, 2, 32}) {
        const Cut whole = CutInPieces(text, text.size() + 1, rowsPerBlock);
        for (std::size_t size = 1; size <= text.size(); ++size) {
            const Cut pieces = CutInPieces(text, size, rowsPerBlock);
            ASSERT_EQ(pieces.Failed, whole.Failed) << "pieces of " << size;
            EXPECT_EQ(pieces.Error.Line, whole.Error.Line) << "pieces of " << size;
            EXPECT_EQ(pieces.Error.Column, whole.Error.Column) << "pieces of " << size;
            EXPECT_EQ(pieces.Header, whole.Header) << "pieces of " << size;
            EXPECT_EQ(pieces.HeaderLine, whole.HeaderLine) << "pieces of " << size;
            ASSERT_EQ(pieces.Blocks.size(), whole.Blocks.size()) << "pieces of " << size;
            for (std::size_t b = 0; b < whole.Blocks.size(); ++b) {
                EXPECT_EQ(pieces.Blocks[b].Offset, whole.Blocks[b].Offset) << size << " " << b;
                EXPECT_EQ(pieces.Blocks[b].Length, whole.Blocks[b].Length) << size << " " << b;
                EXPECT_EQ(pieces.Blocks[b].Line, whole.Blocks[b].Line) << size << " " << b;
            }
        }
        if (whole.Failed)
            continue;
        // The data rows as one reader reads them after the header, against the blocks read
        // again: the same fields on the same lines, numbered in turn, each block full but the
        // last.
        const std::vector<CsvRecord> expected = test::DataRecords(text);
        std::vector<CsvRecord> again;
        for (const RowBlock& block : whole.Blocks) {
            EXPECT_EQ(block.FirstRow, again.size());
            EXPECT_TRUE(block.Rows == rowsPerBlock || &block == &whole.Blocks.back());
            CsvReader blockReader(std::string_view(text).substr(block.Offset, block.Length),
                                  {0, block.Line}, DetectSeparator(text));
            std::uint32_t rows = 0;
            while (std::optional<CsvRecord> record = blockReader.Next()) {
                if (!IsBlankRecord(*record)) {
                    again.push_back(std::move(*record));
                    ++rows;
                }
            }
            EXPECT_FALSE(blockReader.Failed());
            EXPECT_EQ(rows, block.Rows);
        }
        EXPECT_EQ(whole.Rows, expected.size());
        ASSERT_EQ(again.size(), expected.size()) << rowsPerBlock << " rows per block";
        for (std::size_t r = 0; r < expected.size(); ++r) {
            EXPECT_EQ(again[r].Fields, expected[r].Fields) << "row " << r;
            EXPECT_EQ(again[r].Line, expected[r].Line) << "row " << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, CutCase, testing::ValuesIn(TextCases), test::CaseName());

TEST(RowsPerBlock, ManyRowsFillWholeBlocksAndAFewSlowOnesGoOneToAThread)
{
    EXPECT_EQ(RowsPerBlockFor(std::size_t{18} << 20, 15), MostRowsPerBlock);
    EXPECT_EQ(RowsPerBlockFor(std::size_t{100} * 24, 15), 1u);
    EXPECT_EQ(RowsPerBlockFor(0, 1), 1u);
    EXPECT_EQ(RowsPerBlockFor(std::size_t{20} * 16 * 4 * 3, 4), 3u);
}

} // namespace
} // namespace kermacf::batch
