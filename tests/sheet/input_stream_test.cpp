// SPDX-License-Identifier: MIT
// Settings files read in pieces as the batch tool reads them: Shift-JIS and UTF-16 decoded piece
// by piece, in pieces that split their characters and surrogate pairs anywhere, give the header,
// the rows and their lines of the whole text's reading, and the note it gives; what the whole
// reading refuses, or finds damaged, is left to it, whose messages name the line and byte.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "csv.h"
#include "data_records.h"
#include "input_text.h"
#include "row_blocks.h"
#include "scratch_folder.h"
#include "settings_encoding.h"

namespace kermacf::batch {
namespace {

using namespace std::string_literals;

// UTF-16 of a UTF-8 text, after its byte order mark: code points above U+FFFF as surrogate pairs.
std::string Utf16(const std::string& utf8, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto put = [&](unsigned unit) {
        const char high = static_cast<char>(unit >> 8U);
        const char low = static_cast<char>(unit & 0xFFU);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unsigned code = length == 1 ? lead : lead & (0x7FU >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6U) | (static_cast<unsigned char>(utf8[at + k]) & 0x3FU);
        if (code > 0xFFFF) {
            put(0xD800 + ((code - 0x10000) >> 10U));
            put(0xDC00 + ((code - 0x10000) & 0x3FFU));
        } else {
            put(code);
        }
        at += length;
    }
    return out;
}

// Labels of two- to four-byte characters (𠮷 a surrogate pair in UTF-16), a quoted line end
// inside a field, CR LF, a lone CR, a blank line and a last row without a line end.
const std::string Utf8Sheet = "室名,kv\r\n第1撮影室,75\r\n\"表\r\nソ\",80\r\n\r\nｶﾅ,90\r𠮷 ①,100\n"
                              "透視室,120";
// The same with a kanji for 𠮷, in Shift-JIS (code page 932): 表 and ソ end in the byte of '\',
// 電 in that of 'd'.
const std::string ShiftJisSheet =
    "\x8E\xBA\x96\xBC,kv\r\n\x91\xE6"
    "1\x8E\x42\x89\x65\x8E\xBA,75\r\n\"\x95\x5C\r\n\x83\x5C\",80\r\n\r\n\xB6\xC5,90\r\x93\x64 "
    "\x87\x40,100\n\x93\xA7\x8E\x8B\x8E\xBA,120";

struct StreamCase
{
    const char* Name;
    std::string Bytes;
    InputEncoding Encoding;
    SourceEncoding Decoding;
};

void PrintTo(const StreamCase& c, std::ostream* out)
{
    *out << c.Name;
}

const StreamCase StreamCases[] = {
    {"ShiftJisDetected", ShiftJisSheet, InputEncoding::Detect, SourceEncoding::Cp932},
    {"ShiftJisNamed", ShiftJisSheet, InputEncoding::Cp932, SourceEncoding::Cp932},
    {"Utf16LittleEndian", Utf16(Utf8Sheet, false), InputEncoding::Detect, SourceEncoding::Utf16Le},
    {"Utf16BigEndian", Utf16(Utf8Sheet, true), InputEncoding::Detect, SourceEncoding::Utf16Be},
    {"Utf8WithoutMark", Utf8Sheet, InputEncoding::Detect, SourceEncoding::Utf8},
    // ﾃｽ in Shift-JIS are the UTF-8 bytes of ý: UTF-8, with the note on both readings.
    {"Utf8ThatReadsAsShiftJisToo", "a,b\n\xC3\xBD,1\n\xC3\xBD\xC3\xBD,2\n", InputEncoding::Detect,
     SourceEncoding::Utf8},
};

class StreamedSheet : public testing::TestWithParam<StreamCase>
{
};

TEST_P(StreamedSheet, PiecesSplittingCharactersReadAsTheWholeDecodedText)
{
    const StreamCase& c = GetParam();
    const test::ScratchFolder scratch("input_stream");
    const SettingsSource source(scratch.Write("sheet.csv", c.Bytes).string());
    const SettingsText whole = DecodeSettingsText(c.Bytes, c.Encoding, "x.csv");
    ASSERT_TRUE(whole.Ok) << whole.Error;
    SettingsScanner wholeScan(2);
    (void)wholeScan.Feed(whole.Text, 0, true);
    const std::vector<CsvRecord> expected = test::DataRecords(whole.Text);
    ASSERT_EQ(expected.size(), wholeScan.Rows());

    for (std::size_t pieceSize = 2; pieceSize <= c.Bytes.size() + 1; ++pieceSize) {
        const StreamedSettings streamed =
            StreamSettings(source, c.Encoding, 2, "x.csv", Language::English, pieceSize);
        ASSERT_EQ(streamed.End, StreamEnd::Done) << "pieces of " << pieceSize;
        EXPECT_EQ(streamed.Decoding, c.Decoding);
        EXPECT_EQ(streamed.Note, whole.Note) << "pieces of " << pieceSize;
        EXPECT_EQ(streamed.TakenAsShiftJis, whole.TakenAsShiftJis);
        const SettingsScanner& scan = *streamed.Scanner;
        EXPECT_EQ(scan.HeaderText(), wholeScan.HeaderText()) << "pieces of " << pieceSize;
        EXPECT_EQ(scan.HeaderLine(), wholeScan.HeaderLine());
        // The blocks read again from the file and decoded on their own, as a thread reads them.
        BlockTextReader reader(source, streamed.Decoding);
        std::vector<CsvRecord> again;
        std::string text;
        for (const RowBlock& block : streamed.Scanner->Blocks()) {
            ASSERT_TRUE(reader.Read(block, text)) << "pieces of " << pieceSize;
            CsvReader blockReader(text, {0, block.Line}, scan.Separator());
            while (std::optional<CsvRecord> record = blockReader.Next())
                if (!IsBlankRecord(*record))
                    again.push_back(std::move(*record));
            EXPECT_FALSE(blockReader.Failed());
        }
        ASSERT_EQ(again.size(), expected.size()) << "pieces of " << pieceSize;
        for (std::size_t r = 0; r < expected.size(); ++r) {
            EXPECT_EQ(again[r].Fields, expected[r].Fields) << "pieces of " << pieceSize;
            EXPECT_EQ(again[r].Line, expected[r].Line) << "pieces of " << pieceSize;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, StreamedSheet, testing::ValuesIn(StreamCases), test::CaseName());

struct WholeCase
{
    const char* Name;
    std::string Bytes;
    InputEncoding Encoding;
};

void PrintTo(const WholeCase& c, std::ostream* out)
{
    *out << c.Name;
}

const WholeCase WholeCases[] = {
    {"DamagedQuotingInShiftJis", "\x8E\xBA,kv\n\x95\x5C,1\n\"\x83\x5C,2\n", InputEncoding::Detect},
    {"UnpairedSurrogateInUtf16",
     "\xFF\xFE"
     "a\0,\0b\0\n\0\x00\xD8\n\0"s,
     InputEncoding::Detect},
    {"OddLengthUtf16",
     "\xFF\xFE"
     "a\0\n\0b"s,
     InputEncoding::Detect},
    {"Utf16AgainstANamedEncoding", Utf16(Utf8Sheet, false), InputEncoding::Cp932},
    {"Utf16WithoutItsMark", Utf16(Utf8Sheet, false).substr(2), InputEncoding::Detect},
    {"Utf32", "\xFF\xFE\0\0a\0\0\0"s, InputEncoding::Detect},
    // 日本語 in EUC-JP: FC is a byte that Shift-JIS's kana never have.
    {"EucJp", "h\n\xC6\xFC\xCB\xDC\xB8\xEC,1\n", InputEncoding::Detect},
    {"NeitherUtf8NorShiftJis", "h,i\n\x82\x7F,1\n\xFF\n", InputEncoding::Detect},
    {"ShiftJisNamedUtf8", ShiftJisSheet, InputEncoding::Utf8},
    {"NotShiftJisThoughNamed", "h\n\x82\x7F\n", InputEncoding::Cp932},
};

class RefusedSheet : public testing::TestWithParam<WholeCase>
{
};

// Left to the whole text's reading, in pieces of any size: it gives the line and the byte.
TEST_P(RefusedSheet, IsLeftToTheWholeTextsReading)
{
    const WholeCase& c = GetParam();
    const test::ScratchFolder scratch("input_stream");
    const SettingsSource source(scratch.Write("sheet.csv", c.Bytes).string());
    for (const std::size_t pieceSize :
         {std::size_t{2}, std::size_t{3}, std::size_t{5}, InputPieceSize}) {
        const StreamedSettings streamed =
            StreamSettings(source, c.Encoding, 2, "x.csv", Language::English, pieceSize);
        EXPECT_EQ(streamed.End, StreamEnd::Whole) << "pieces of " << pieceSize;
    }
}

INSTANTIATE_TEST_SUITE_P(, RefusedSheet, testing::ValuesIn(WholeCases), test::CaseName());

} // namespace
} // namespace kermacf::batch
