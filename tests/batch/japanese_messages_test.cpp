// SPDX-License-Identifier: MIT
// The batch tool's language: Japanese under a Japanese locale (LC_ALL, LC_MESSAGES, LANG, the
// first that is set), English elsewhere, --language above both; its help, its messages on
// standard error and its error column in each.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch_runs.h"
#include "case_name.h"

namespace kermacf::batch::test {
namespace {

// Sets the three locale variables for the programs the test starts (empty: unset) and restores
// them at the end.
class LocaleVariables
{
public:
    LocaleVariables(const char* all, const char* messages, const char* lang)
    {
        for (std::size_t k = 0; k < std::size(Names); ++k) {
            const char* value = std::getenv(Names[k]);
            saved_[k] = value == nullptr ? std::string() : std::string(value);
            had_[k] = value != nullptr;
        }
        Set(Names[0], all);
        Set(Names[1], messages);
        Set(Names[2], lang);
    }
    ~LocaleVariables()
    {
        for (std::size_t k = 0; k < std::size(Names); ++k)
            Set(Names[k], had_[k] ? saved_[k].c_str() : "");
    }
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
    static constexpr const char* Names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    static void Set(const char* name, const char* value)
    {
#ifdef _WIN32
        _putenv_s(name, value);
#else
        if (*value == '\0')
            ::unsetenv(name);
        else
            ::setenv(name, value, 1);
#endif
    }

    std::string saved_[3];
    bool had_[3] = {};
};

struct LanguageCase
{
    const char* Name;
    const char* all;
    const char* messages;
    const char* lang;
    std::vector<std::string> options;
    bool japanese;
    bool fromLocale; // the locale decides: not on Windows, where the user interface language does
};

const LanguageCase LanguageCases[] = {
    {"LangJapanese", "", "", "ja_JP.UTF-8", {}, true, true},
    {"LcAllJapaneseOverLangC", "ja_JP.UTF-8", "", "C", {}, true, true},
    {"LcAllCOverLangJapanese", "C", "", "ja_JP.UTF-8", {}, false, true},
    {"LcMessagesJapaneseOverLangC", "", "ja_JP.UTF-8", "C", {}, true, true},
    {"LangEnglish", "", "", "en_US.UTF-8", {}, false, true},
    {"OptionEnglishOverJapaneseLocale", "", "", "ja_JP.UTF-8", {"--language", "en"}, false, false},
    {"OptionJapaneseOverEnglishLocale", "", "", "C", {"--language=ja"}, true, false},
};

// Named in the test log by its case, not as the bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* out)
{
    *out << c.Name;
}

class BatchLanguageTest : public testing::TestWithParam<LanguageCase>
{
};

TEST_P(BatchLanguageTest, HelpMessagesAndErrorColumnSpeakIt)
{
    const LanguageCase& c = GetParam();
#ifdef _WIN32
    if (c.fromLocale)
        GTEST_SKIP() << "on Windows the user interface language decides, not the locale";
#endif
    const LocaleVariables locale(c.all, c.messages, c.lang);
    std::vector<std::string> help = c.options;
    help.emplace_back("--help");
    const ProgramRun shown = RunBatch(help);
    EXPECT_EQ(shown.ExitStatus, 0);
    EXPECT_EQ(shown.Out.rfind(c.japanese ? "使い方: kermacf-batch" : "Usage: kermacf-batch", 0), 0u)
        << shown.Out.substr(0, 60);

    // A header without its columns: refused on standard error.
    const ProgramRun refused = RunBatch(c.options, "room,tube_voltage_kv\nA,70\n");
    EXPECT_EQ(refused.ExitStatus, 2);
    EXPECT_NE(refused.Err.find(c.japanese ? "見出しの行に target_angle_deg (ターゲット角度 (度))"
                                          : "the header row lacks the column(s) target_angle_deg"),
              std::string::npos)
        << refused.Err;

    // Shift-JIS read without --encoding is said ("室名,target_angle_deg" and a row in CP932).
    const ProgramRun shiftJis =
        RunBatch(c.options, "\x8E\xBA\x96\xBC,target_angle_deg,inherent_filter_mm_al,added_al_mm,"
                            "added_cu_mm,tube_voltage_kv,rectification\nA,12,2.5,1,0,75,1\n");
    EXPECT_EQ(shiftJis.ExitStatus, 0) << shiftJis.Err;
    EXPECT_NE(shiftJis.Err.find(c.japanese ? "標準入力 を Shift-JIS (CP932) として読みました"
                                           : "standard input read as Shift-JIS (CP932)"),
              std::string::npos)
        << shiftJis.Err;

    // A settings file that is not there.
    std::vector<std::string> missing = c.options;
    missing.emplace_back("no-such-settings.csv");
    const ProgramRun absent = RunBatch(missing);
    EXPECT_EQ(absent.ExitStatus, 2);
    EXPECT_NE(absent.Err.find(c.japanese ? "設定ファイル no-such-settings.csv を開けません: "
                                         : "cannot open the settings file no-such-settings.csv: "),
              std::string::npos)
        << absent.Err;

    // A folder named for the results.
    std::vector<std::string> toFolder = c.options;
    toFolder.insert(toFolder.end(), {"-o", "."});
    const ProgramRun folder =
        RunBatch(toFolder, "target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                           "tube_voltage_kv,rectification\n12,2.5,1,0,75,1\n");
    EXPECT_EQ(folder.ExitStatus, 2);
    EXPECT_NE(folder.Err.find(c.japanese ? "結果を . に書けません: フォルダです"
                                         : "cannot write the results to .: it is a folder"),
              std::string::npos)
        << folder.Err;

    // Damaged quoting, named with its place.
    const ProgramRun quoting = RunBatch(c.options, "room,target_angle_deg\n\"A,12\n");
    EXPECT_EQ(quoting.ExitStatus, 2);
    EXPECT_NE(quoting.Err.find(c.japanese
                                   ? "の 2 行目 1 バイト目: ここで始まる引用符の欄が閉じていません"
                                   : ", line 2, column 1: the quoted field opened here is "
                                     "never closed"),
              std::string::npos)
        << quoting.Err;

    // A row refused by the calculation's limit and a row refused for its fields.
    const ProgramRun rows = RunBatch(c.options, "室名,ターゲット角度 (度),固有フィルタ (mm Al),"
                                                "付加フィルタ Al (mm),付加フィルタ Cu (mm),"
                                                "管電圧 (kV),高電圧整流方式\n"
                                                "A,12,2.5,1,0,151,定電圧\n"
                                                "B,12,-1,1,0,75,9\n");
    EXPECT_EQ(rows.ExitStatus, 1);
    const std::vector<Row> read = ReadRows(rows.Out);
    ASSERT_EQ(read.size(), 2u);
    if (c.japanese) {
        EXPECT_EQ(read[0].at("error"),
                  "管電圧 (kV): 管電圧 151 kV は、エネルギーの格子の終わり 150 kV を超えています");
        EXPECT_EQ(read[1].at("error"),
                  "固有フィルタ (mm Al): '-1' は負の値です。0 mm 以上の厚さを書いて下さい。"
                  "高電圧整流方式: '9' は整流方式として読めません。1、定電圧・インバータ "
                  "(constant-potential)、2、三相12ピーク (three-phase-12-peak)、3、単相全波 "
                  "(single-phase-full-wave) のどれかを書いて下さい");
    } else {
        EXPECT_EQ(read[0].at("error"),
                  "tube_voltage_kv: tube voltage 151 kV is above 150 kV, the end of the energy "
                  "grid");
        EXPECT_NE(read[1].at("error").find("inherent_filter_mm_al: '-1' is negative; "),
                  std::string::npos)
            << read[1].at("error");
    }
    // The column names of the output stay what they are.
    EXPECT_NE(rows.Out.find(",hvl_mm_al,"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, BatchLanguageTest, testing::ValuesIn(LanguageCases),
                         kermacf::test::CaseName());

} // namespace
} // namespace kermacf::batch::test
