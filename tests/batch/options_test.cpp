// SPDX-License-Identifier: MIT
// The command line: each option read from its one row (a value after "=" or as the next
// argument, a switch with none), every refusal naming the option and what it accepts, and the
// help listing every row within the width of a terminal.
#include "options.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"

namespace kermacf::batch {
namespace {

struct ParseCase
{
    const char* Name;
    std::vector<std::string_view> Arguments;
    const char* Error;                       // the whole refusal; empty when the line is accepted
    bool (*Holds)(const Options&) = nullptr; // what an accepted line sets
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ParseOptionsTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseOptionsTest, SetsWhatTheOptionSaysOrNamesTheFault)
{
    const ParseCase& c = GetParam();
    const OptionsResult parsed = ParseOptions(c.Arguments);
    EXPECT_EQ(parsed.Error, c.Error);
    EXPECT_EQ(parsed.Ok, std::string(c.Error).empty());
    if (c.Holds != nullptr) {
        EXPECT_TRUE(c.Holds(parsed.Value));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseOptionsTest,
    testing::Values(
        ParseCase{
            "ValueAfterEquals", {"--digits=3"}, "", [](const Options& o) { return o.Digits == 3; }},
        ParseCase{"ValueAsNextArgument",
                  {"--jobs", "4", "in.csv"},
                  "",
                  [](const Options& o) { return o.Jobs == 4u && o.Input == "in.csv"; }},
        ParseCase{"ShortName",
                  {"-o", "r.csv"},
                  "",
                  [](const Options& o) { return o.Output && o.Output->filename() == "r.csv"; }},
        ParseCase{"DashOutputIsStandardOutput",
                  {"-o", "r.csv", "--output=-"},
                  "",
                  [](const Options& o) { return !o.Output; }},
        ParseCase{"EncodingInAnyCase",
                  {"--encoding", "Shift_JIS"},
                  "",
                  [](const Options& o) { return o.Encoding == InputEncoding::Cp932; }},
        ParseCase{"Switches",
                  {"--spectrum", "--bom", "-h", "--version"},
                  "",
                  [](const Options& o) { return o.Spectrum && o.Bom && o.Help && o.Version; }},
        ParseCase{"DoubleDashEndsOptions",
                  {"--", "-x.csv"},
                  "",
                  [](const Options& o) { return o.Input == "-x.csv" && o.InputNamed; }},
        ParseCase{"SwitchGivenAValue", {"--bom=yes"}, "option --bom takes no value"},
        ParseCase{"ValueMissing", {"--jobs"}, "option --jobs needs a value"},
        ParseCase{"EmptyResultsPath", {"-o="}, "-o needs the path of the results file"},
        ParseCase{"EmptyTablePath", {"--table="}, "--table needs the path of a coefficient file"},
        ParseCase{"NoThreads", {"--jobs", "0"}, "--jobs '0' is not a whole number from 1 to 1024"},
        ParseCase{
            "TooManyDigits", {"--digits=18"}, "--digits '18' is not a whole number from 0 to 17"},
        ParseCase{
            "UnknownEncoding", {"--encoding=latin1"}, "--encoding 'latin1' is not utf-8 or cp932"},
        ParseCase{"UnknownOption", {"--fast=1"}, "unknown option '--fast=1'"},
        ParseCase{"TwoSettingsFiles",
                  {"a.csv", "b.csv"},
                  "more than one settings file given ('a.csv' and 'b.csv'); name one, or - for "
                  "standard input"}),
    test::CaseName{});

// The terminal columns of a line of UTF-8: characters of three or four bytes take two.
std::size_t Columns(const std::string& line)
{
    std::size_t columns = 0;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 || byte >= 0xC0)
            columns += byte >= 0xE0 ? 2 : 1;
    }
    return columns;
}

// Runs of blanks and line feeds as one space, so that a wrapped text compares with its row.
std::string Collapsed(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

TEST(HelpTextTest, ListsEveryOptionWhollyWithinOneHundredColumns)
{
    const std::string help = HelpText();
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        EXPECT_LE(Columns(line), 100u) << line;
        start = end == std::string::npos ? help.size() : end + 1;
    }
    const std::string words = Collapsed(help);
    for (const OptionRow& row : OptionRows()) {
        std::string signature = "\n  ";
        if (!row.Short.empty())
            signature.append(row.Short).append(", ");
        signature.append(row.Name);
        EXPECT_NE(help.find(signature), std::string::npos) << row.Name;
        EXPECT_NE(words.find(Collapsed(row.Help)), std::string::npos)
            << row.Name << ": the help leaves out words of the row";
    }
}

// Japanese has no spaces between words: the help breaks its lines between any two characters,
// so a row's words are compared without any blank.
TEST(HelpTextTest, JapaneseHelpListsEveryOptionWhollyWithinOneHundredColumns)
{
    const std::string help = HelpText(Language::Japanese);
    const auto stripped = [](std::string_view text) {
        std::string out;
        for (const char c : text)
            if (c != ' ' && c != '\n')
                out += c;
        return out;
    };
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        EXPECT_LE(Columns(line), 100u) << line;
        start = end == std::string::npos ? help.size() : end + 1;
    }
    EXPECT_EQ(help.rfind("使い方: kermacf-batch", 0), 0u) << help.substr(0, 80);
    const std::string words = stripped(help);
    for (const OptionRow& row : OptionRows()) {
        EXPECT_NE(help.find("\n  " + std::string(row.Short.empty() ? "" : row.Short) +
                            (row.Short.empty() ? "" : ", ") + std::string(row.Name)),
                  std::string::npos)
            << row.Name;
        EXPECT_FALSE(row.HelpJapanese.empty()) << row.Name;
        EXPECT_NE(words.find(stripped(row.HelpJapanese)), std::string::npos)
            << row.Name << ": the Japanese help leaves out words of the row";
    }
    // No closing punctuation starts a line.
    for (const char* closing : {"\n                  、", "\n                  。"})
        EXPECT_EQ(help.find(closing), std::string::npos) << closing;
}

TEST(OptionsTest, LanguageChoosesJapaneseOrEnglish)
{
    const struct
    {
        const char* value;
        std::optional<Language> language;
    } cases[] = {{"ja", Language::Japanese},
                 {"EN", Language::English},
                 {"japanese", Language::Japanese},
                 {"fr", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        const OptionsResult parsed = ParseOptions({"--language", c.value});
        EXPECT_EQ(parsed.Ok, c.language.has_value()) << c.value;
        if (c.language)
            EXPECT_EQ(parsed.Value.MessageLanguage, c.language) << c.value;
        else
            EXPECT_NE(parsed.Error.find("is not ja or en"), std::string::npos) << parsed.Error;
    }
}

// A refused command line in the user's language, or in that of --language wherever it stands.
TEST(OptionsTest, RefusalsSpeakTheLanguageOfTheMessages)
{
    const struct
    {
        const char* name;
        std::vector<std::string_view> arguments;
        Language user;
        const char* error;
    } cases[] = {
        {"japanese user",
         {"--digits", "x"},
         Language::Japanese,
         "--digits 'x' は 0 から 17 までの整数ではありません"},
        {"english option after the fault",
         {"--jobs=0", "--language", "en"},
         Language::Japanese,
         "--jobs '0' is not a whole number from 1 to 1024"},
        {"japanese option after the fault",
         {"--bogus", "--language=ja"},
         Language::English,
         "'--bogus' というオプションはありません"},
        {"two files",
         {"a.csv", "b.csv"},
         Language::Japanese,
         "設定ファイルが二つ以上あります ('a.csv' と 'b.csv')"},
    };
    for (const auto& c : cases) {
        const OptionsResult parsed = ParseOptions(c.arguments, c.user);
        EXPECT_FALSE(parsed.Ok) << c.name;
        EXPECT_NE(parsed.Error.find(c.error), std::string::npos) << c.name << ": " << parsed.Error;
    }
}

} // namespace
} // namespace kermacf::batch
