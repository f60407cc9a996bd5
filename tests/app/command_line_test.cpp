// SPDX-License-Identifier: MIT
// The calculator's command line after the toolkit took its own options: --language chooses the
// windows' language (the last one given wins), anything else is refused with exit status 2, and
// KERMACF_LANGUAGE names a language only when it names ja or en.

#include "command_line.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"

namespace kermacf {
namespace {

struct ArgumentsCase
{
    const char* Name;
    std::vector<std::string_view> Arguments;
    std::optional<std::string> Language;
    std::optional<int> ExitStatus;
};

const ArgumentsCase ArgumentsCases[] = {
    {"none", {}, std::nullopt, std::nullopt},
    {"english", {"--language", "en"}, "en", std::nullopt},
    {"japanese_with_equals", {"--language=ja"}, "ja", std::nullopt},
    {"last_one_wins", {"--language", "en", "--language=ja"}, "ja", std::nullopt},
    {"unknown_language", {"--language", "fr"}, std::nullopt, 2},
    {"upper_case_is_no_language", {"--language=EN"}, std::nullopt, 2},
    {"missing_language", {"--language"}, std::nullopt, 2},
    {"empty_language", {"--language="}, std::nullopt, 2},
    {"unknown_argument", {"--lang", "en"}, std::nullopt, 2},
};

class WindowArgumentsTest : public testing::TestWithParam<ArgumentsCase>
{
};

TEST_P(WindowArgumentsTest, ChoosesTheLanguageOrRefuses)
{
    const ArgumentsCase& c = GetParam();
    const WindowArguments read = ReadWindowArguments(c.Arguments);
    EXPECT_EQ(read.ExitStatus, c.ExitStatus);
    if (!c.ExitStatus) {
        EXPECT_EQ(read.Language, c.Language);
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLine, WindowArgumentsTest, testing::ValuesIn(ArgumentsCases),
                         test::CaseName());

TEST(LanguageVariable, NamesOnlyJapaneseOrEnglish)
{
#ifdef _WIN32
    const auto set = [](const char* value) { _putenv_s("KERMACF_LANGUAGE", value); };
#else
    const auto set = [](const char* value) { setenv("KERMACF_LANGUAGE", value, 1); };
#endif
    set("en");
    EXPECT_EQ(LanguageFromEnvironment(), "en");
    set("ja");
    EXPECT_EQ(LanguageFromEnvironment(), "ja");
    set("klingon");
    EXPECT_EQ(LanguageFromEnvironment(), std::nullopt);
    set("");
    EXPECT_EQ(LanguageFromEnvironment(), std::nullopt);
}

} // namespace
} // namespace kermacf
