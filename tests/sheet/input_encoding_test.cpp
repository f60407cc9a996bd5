// SPDX-License-Identifier: MIT
// The settings file in the encodings Japanese Excel and Windows write: UTF-8 with or without its
// byte order mark, Shift-JIS (CP932) and UTF-16 with its mark, all read to the same UTF-8 text;
// what is none of them refused with the line and the byte; and the program end to end on such
// files, its labels coming out as UTF-8 intact.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch_runs.h"
#include "settings_encoding.h"

namespace kermacf::batch::test {
namespace {

using namespace std::string_literals;

const std::string Header = "部屋,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                           "tube_voltage_kv,rectification\n";
// A Japanese label, a label whose second byte in Shift-JIS is that of a backslash (ソ is 83 5C),
// and a full-width 80 as a Japanese input method types it.
const std::string Utf8Settings = Header + "第1撮影室,12,2.5,1,0,75,1\n"
                                          "ソフト,12,2.5,1,0,８０,1\n";

// The same text in Shift-JIS, as `iconv -t CP932` writes it.
const std::string ShiftJisSettings = "\x95\x94\x89\xae"s +
                                     Header.substr(std::string("部屋").size()) +
                                     "\x91\xe6\x31\x8e\x42\x89\x65\x8e\xba,12,2.5,1,0,75,1\n"
                                     "\x83\x5c\x83\x74\x83\x67,12,2.5,1,0,\x82\x57\x82\x4f,1\n"s;

// UTF-16 of an ASCII-and-Japanese text, one unit per character (no pairs are needed here).
std::string Utf16(const std::string& utf8, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF"s : "\xFF\xFE"s;
    for (std::size_t k = 0; k < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[k]);
        unsigned unit = byte;
        std::size_t length = 1;
        if (byte >= 0xE0) {
            unit = ((byte & 0x0FU) << 12U) | ((utf8[k + 1] & 0x3FU) << 6U) | (utf8[k + 2] & 0x3FU);
            length = 3;
        } else if (byte >= 0xC0) {
            unit = ((byte & 0x1FU) << 6U) | (utf8[k + 1] & 0x3FU);
            length = 2;
        }
        const char high = static_cast<char>(unit >> 8U);
        const char low = static_cast<char>(unit & 0xFFU);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
        k += length;
    }
    return out;
}

TEST(SettingsEncodingTest, FindsTheFirstByteThatIsNotUtf8)
{
    const struct
    {
        const char* name;
        std::string text;
        std::size_t invalidAt; // the text's size when it is all valid
    } cases[] = {
        {"ASCII", "abc", 3},
        {"Japanese in three-byte forms", "部屋", 6},
        {"a four-byte form", "x\xF0\x9F\x98\x80", 5},
        {"a continuation byte on its own", "ab\x80", 2},
        {"an overlong form of '/'", "a\xC0\xAF", 1},
        {"an overlong three-byte form", "a\xE0\x80\xAF", 1},
        {"a surrogate", "a\xED\xA0\x80", 1},
        {"above U+10FFFF", "a\xF4\x90\x80\x80", 1},
        {"cut off by the end", "a\xE9\x83", 1},
        {"Shift-JIS", "ok,\x95\x94\x89\xae", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstInvalidUtf8(c.text), c.invalidAt) << c.name;
}

TEST(SettingsEncodingTest, EveryEncodingOfExcelAndWindowsReadsToTheSameText)
{
    const struct
    {
        const char* name;
        std::string bytes;
        InputEncoding encoding;
        std::string expected;
        bool noted; // said on stderr: read as Shift-JIS
    } cases[] = {
        {"UTF-8", Utf8Settings, InputEncoding::Detect, Utf8Settings, false},
        // The UTF-8 mark is left for the CSV reader, which skips it.
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Utf8Settings, InputEncoding::Detect,
         "\xEF\xBB\xBF" + Utf8Settings, false},
        {"Shift-JIS found", ShiftJisSettings, InputEncoding::Detect, Utf8Settings, true},
        {"Shift-JIS named", ShiftJisSettings, InputEncoding::Cp932, Utf8Settings, false},
        {"UTF-16 LE", Utf16(Utf8Settings, false), InputEncoding::Detect, Utf8Settings, false},
        {"UTF-16 BE", Utf16(Utf8Settings, true), InputEncoding::Detect, Utf8Settings, false},
        {"ASCII named as Shift-JIS", "a,b\n", InputEncoding::Cp932, "a,b\n", false},
    };
    for (const auto& c : cases) {
        const SettingsText read = DecodeSettingsText(c.bytes, c.encoding, "the settings file");
        ASSERT_TRUE(read.Ok) << c.name << ": " << read.Error;
        EXPECT_EQ(read.Text, c.expected) << c.name;
        EXPECT_EQ(read.Note == "the settings file read as Shift-JIS (CP932)", c.noted)
            << c.name << ": " << read.Note;
    }
}

TEST(SettingsEncodingTest, RefusesWhatNoEncodingReadsWithItsLineAndByte)
{
    const struct
    {
        const char* name;
        std::string bytes;
        InputEncoding encoding;
        std::vector<std::string> messageParts;
    } cases[] = {
        // 82 7F: a Shift-JIS lead byte before a byte that cannot follow it, and not UTF-8.
        {"neither UTF-8 nor Shift-JIS",
         "room\r\nA,1\r\nB\x82\x7F,2\r\n",
         InputEncoding::Detect,
         {"neither UTF-8 nor Shift-JIS (CP932)", "line 3, byte 2 (0x82 0x7F)", "--encoding"}},
        {"Shift-JIS named as UTF-8",
         ShiftJisSettings,
         InputEncoding::Utf8,
         {"not valid UTF-8 at line 1, byte 1 (0x95 0x94)"}},
        {"a lead byte cut off by the end of the file",
         "a,b\n\x82",
         InputEncoding::Cp932,
         {"not valid Shift-JIS (CP932) at line 2, byte 1 (0x82)"}},
        {"UTF-16 without its mark",
         Utf16(Utf8Settings, false).substr(2),
         InputEncoding::Detect,
         {"UTF-16 without a byte order mark"}},
        {"an unpaired surrogate in UTF-16",
         "\xFF\xFE"
         "a\0\n\0b\0\x00\xD8\n\0"s,
         InputEncoding::Detect,
         {"not valid UTF-16 LE at line 2, byte 3 (0x00 0xD8)"}},
        {"UTF-16's mark under --encoding utf-8",
         Utf16(Utf8Settings, false),
         InputEncoding::Utf8,
         {"byte order mark of UTF-16 LE, but --encoding names UTF-8", "leave --encoding out"}},
        {"UTF-16's mark under --encoding cp932",
         Utf16(Utf8Settings, true),
         InputEncoding::Cp932,
         {"byte order mark of UTF-16 BE, but --encoding names Shift-JIS (CP932)"}},
        {"UTF-32 LE",
         "\xFF\xFE\0\0a\0\0\0"s,
         InputEncoding::Detect,
         {"is UTF-32 (its byte order mark FF FE 00 00)", "save it as CSV UTF-8"}},
        {"UTF-32 BE",
         "\0\0\xFE\xFF\0\0\0a"s,
         InputEncoding::Utf8,
         {"is UTF-32 (its byte order mark 00 00 FE FF)"}},
        // 部屋 and 第1撮影室 as `iconv -t EUC-JP` writes them: valid Shift-JIS bytes too, for the
        // most part, which read as mojibake.
        {"EUC-JP",
         "room\n\xC9\xF4\xB2\xB0,\xC2\xE8\x31\xBB\xA3\xB1\xC6\xBC\xBC\n"s,
         InputEncoding::Detect,
         {"looks like EUC-JP (at line 2, byte 1 (0xC9 0xF4))", "CSV UTF-8", "--encoding cp932"}},
        {"EUC-JP that is not Shift-JIS",
         "room\n\xB2\xB0\xFE\xFE\n"s,
         InputEncoding::Detect,
         {"looks like EUC-JP (at line 2, byte 3 (0xFE 0xFE))"}},
        {"UTF-16 cut in the middle of a unit",
         "\xFE\xFF\0a\0"s,
         InputEncoding::Detect,
         {"not valid UTF-16 BE at line 1, byte 5 (0x00)"}},
    };
    for (const auto& c : cases) {
        const SettingsText read =
            DecodeSettingsText(c.bytes, c.encoding, "the settings file x.csv");
        ASSERT_FALSE(read.Ok) << c.name;
        EXPECT_EQ(read.Error.rfind("the settings file x.csv ", 0), 0u)
            << c.name << ": " << read.Error;
        for (const std::string& part : c.messageParts)
            EXPECT_NE(read.Error.find(part), std::string::npos) << c.name << ": " << read.Error;
    }
}

TEST(SettingsEncodingTest, BytesThatReadBothWaysAreUtf8AndSaidSo)
{
    // ﾃｽ in Shift-JIS is C3 BD, the UTF-8 of ý.
    const std::string both = "room\n\xC3\xBD\n";
    const struct
    {
        const char* name;
        std::string bytes;
        InputEncoding encoding;
        std::string text;
        std::vector<std::string> noteParts; // none: no note
    } cases[] = {
        {"found",
         both,
         InputEncoding::Detect,
         both,
         {"read as UTF-8, though its bytes are valid Shift-JIS (CP932) too",
          "('\xC3\xBD' would be '\xEF\xBE\x83\xEF\xBD\xBD')", "--encoding cp932",
          "--encoding utf-8"}},
        {"UTF-8 named", both, InputEncoding::Utf8, both, {}},
        {"Shift-JIS named", both, InputEncoding::Cp932, "room\n\xEF\xBE\x83\xEF\xBD\xBD\n", {}},
        {"declared by its mark",
         "\xEF\xBB\xBF" + both,
         InputEncoding::Detect,
         "\xEF\xBB\xBF" + both,
         {}},
        // 部屋 in UTF-8 is no Shift-JIS: the usual case says nothing.
        {"UTF-8 only", Utf8Settings, InputEncoding::Detect, Utf8Settings, {}},
    };
    for (const auto& c : cases) {
        const SettingsText read = DecodeSettingsText(c.bytes, c.encoding, "the settings file");
        ASSERT_TRUE(read.Ok) << c.name << ": " << read.Error;
        EXPECT_EQ(read.Text, c.text) << c.name;
        EXPECT_EQ(read.Note.empty(), c.noteParts.empty()) << c.name << ": " << read.Note;
        for (const std::string& part : c.noteParts)
            EXPECT_NE(read.Note.find(part), std::string::npos) << c.name << ": " << read.Note;
    }
    // The program says it once, on standard error, and computes.
    const ProgramRun run = RunBatch({}, "room" + Header.substr(std::string("部屋").size()) +
                                            "\xC3\xBD,12,2.5,1,0,75,1\n");
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_NE(run.Err.find("kermacf-batch: standard input read as UTF-8, though"),
              std::string::npos)
        << run.Err;
}

TEST(SettingsEncodingTest, ShiftJisFromExcelComputesWithItsLabelsIntact)
{
    const std::string utf8File = WriteScratchFile("excel-utf8.csv", Utf8Settings);
    const ProgramRun reference = RunBatch({"--bom", utf8File});
    ASSERT_EQ(reference.ExitStatus, 1) << reference.Err; // the row with ８０ is refused
    const std::vector<Row> rows = ReadRows(reference.Out.substr(3));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("部屋"), "第1撮影室");
    EXPECT_EQ(rows[0].at("error"), "");
    EXPECT_EQ(rows[1].at("部屋"), "ソフト");
    EXPECT_NE(rows[1].at("error").find("'８０' is not a plain decimal number"), std::string::npos)
        << rows[1].at("error");
    EXPECT_NE(rows[1].at("error").find("full-width"), std::string::npos) << rows[1].at("error");

    const struct
    {
        const char* name;
        std::string bytes;
        std::vector<std::string> arguments;
        bool noted;
    } cases[] = {
        {"Shift-JIS", ShiftJisSettings, {}, true},
        {"Shift-JIS named", ShiftJisSettings, {"--encoding", "cp932"}, false},
        {"UTF-16 LE", Utf16(Utf8Settings, false), {}, false},
        {"UTF-16 BE", Utf16(Utf8Settings, true), {}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.emplace_back("--bom");
        arguments.push_back(WriteScratchFile(std::string("excel-") + c.name + ".csv", c.bytes));
        const ProgramRun run = RunBatch(arguments);
        EXPECT_EQ(run.ExitStatus, 1) << c.name << ": " << run.Err;
        EXPECT_EQ(run.Out, reference.Out) << c.name;
        // The one line that says how the file was read, and nothing else.
        const std::string note = "read as Shift-JIS (CP932)\n";
        const bool noted = run.Err.size() >= note.size() &&
                           run.Err.compare(run.Err.size() - note.size(), note.size(), note) == 0 &&
                           run.Err.find('\n') == run.Err.size() - 1;
        EXPECT_EQ(noted, c.noted) << c.name << ": " << run.Err;
        EXPECT_EQ(run.Err.empty(), !c.noted) << c.name << ": " << run.Err;
    }
    // From standard input the same.
    const ProgramRun piped = RunBatch({"--bom"}, ShiftJisSettings);
    EXPECT_EQ(piped.Out, reference.Out);
    EXPECT_NE(piped.Err.find("standard input read as Shift-JIS (CP932)"), std::string::npos)
        << piped.Err;

    const ProgramRun refused = RunBatch({}, Header + "B\x82\x7F,12,2.5,1,0,75,1\n");
    EXPECT_EQ(refused.ExitStatus, 2);
    EXPECT_EQ(refused.Out, "");
    EXPECT_NE(refused.Err.find("line 2, byte 2"), std::string::npos) << refused.Err;
    EXPECT_EQ(refused.Err.find("lacks the column"), std::string::npos) << refused.Err;
}

// The refusals and the note in Japanese, with the place in the file in Japanese words.
TEST(InputEncodingTest, RefusalsAndTheNoteSpeakJapanese)
{
    const struct
    {
        const char* name;
        std::string bytes;
        InputEncoding encoding;
        const char* part;
    } cases[] = {
        {"utf-32", "\xFF\xFE\0\0a"s, InputEncoding::Detect, "x.csv は UTF-32 (BOM FF FE 00 00) で"},
        {"not utf-8 as named", "a\n\xA4\xA2\n", InputEncoding::Utf8,
         "x.csv は 2 行目 1 バイト目 (0xA4 0xA2) が UTF-8 として正しくありません"},
        {"utf-16 without a mark", "r\0o\0o\0m\0,\0a\0\n\0"s, InputEncoding::Detect,
         "BOM のない UTF-16 のようです"},
    };
    for (const auto& c : cases) {
        const SettingsText read =
            DecodeSettingsText(c.bytes, c.encoding, "x.csv", Language::Japanese);
        EXPECT_FALSE(read.Ok) << c.name;
        EXPECT_NE(read.Error.find(c.part), std::string::npos) << c.name << ": " << read.Error;
    }
    // ﾃｽ in Shift-JIS is C3 BD, ý in UTF-8: read as UTF-8 and said.
    const SettingsText both =
        DecodeSettingsText("\xC3\xBD,a\n", InputEncoding::Detect, "x.csv", Language::Japanese);
    ASSERT_TRUE(both.Ok);
    EXPECT_EQ(both.Note.rfind("は UTF-8 として読みました。", 0), 0u) << both.Note;
    EXPECT_NE(both.Note.find("(「ý」は Shift-JIS なら「ﾃｽ」)"), std::string::npos) << both.Note;
}

} // namespace
} // namespace kermacf::batch::test
