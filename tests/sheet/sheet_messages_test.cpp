// SPDX-License-Identifier: MIT
// The settings reader's faults in both languages the programs speak: each says what is wrong and
// what would be accepted, in the words of the language asked for.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "csv.h"
#include "message_table.h"
#include "path_text.h"
#include "row_blocks.h"
#include "row_runner.h"
#include "scratch_folder.h"

namespace kermacf::batch::test {
namespace {

const std::string Header = "target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                           "tube_voltage_kv,rectification\n";

// The refusal of a settings file whose rows no longer read back as they were checked: an editor
// saved it shorter while the rows were being computed.
std::string ChangedWhileRead(Language language)
{
    const kermacf::test::ScratchFolder folder{"sheet_changed_while_read"};
    const std::filesystem::path file = folder.Path() / "settings.csv";
    const std::string text = Header + "12,2.5,1,0,75,1\n12,2.5,1,0,80,1\n";
    SettingsScanner scanner(1);
    static_cast<void>(scanner.Feed(text, 0, true));
    std::ofstream(file, std::ios::binary) << text.substr(0, Header.size() + 4);
    const ColumnMap map;
    RowsJob job;
    job.Source = SettingsSource(PathToUtf8(file));
    job.Blocks = scanner.Blocks();
    job.Map = &map;
    job.Words = language;
    std::string out;
    return WriteRows(job, 1, out, 1, [](std::string_view) { return true; }).InputFailure;
}

// The refusal of a text's quoting, as the batch tool and the batch window word it.
std::string QuotingFault(std::string_view text, Language language)
{
    CsvReader reader(text);
    while (reader.Next()) {
    }
    return reader.Failed() ? Say(language, reader.Error().Fault) : std::string();
}

struct FaultCase
{
    const char* Name;
    std::string (*Refusal)(Language);
    const char* EnglishWrong;
    const char* EnglishAccepted;
    const char* JapaneseWrong;
    const char* JapaneseAccepted;
};

const FaultCase FaultCases[] = {
    {"SettingsFileChangedWhileRead", ChangedWhileRead,
     "the settings file changed while it was read",
     "run again on a copy that is not being written to", "設定ファイルが読んでいる間に変わりました",
     "書き込み中でないコピーでもう一度実行して下さい"},
    {"QuotedFieldNeverClosed",
     [](Language language) { return QuotingFault("room\n\"A,12\n", language); },
     "the quoted field opened here is never closed", "end the field with a quote",
     "ここで始まる引用符の欄が閉じていません", "欄の終わりに引用符を書いて下さい"},
    {"QuoteInsideAnUnquotedField",
     [](Language language) { return QuotingFault("room\nA\"1\n", language); },
     "a quote inside a field that does not start with a quote",
     "enclose the whole field in quotes and double the quote",
     "引用符で始まらない欄の中に引用符があります", "欄全体を引用符で囲み、中の引用符は二つ重ねて"},
    {"TextAfterTheClosingQuote",
     [](Language language) { return QuotingFault("room\n\"A\"1\n", language); },
     "text after the closing quote of a field",
     "a quote inside a quoted field is written as two quotes",
     "欄を閉じる引用符の後に文字があります", "引用符の欄の中の引用符は二つ重ねて書きます"},
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.Name;
}

class SheetFaultTest : public testing::TestWithParam<FaultCase>
{
};

TEST_P(SheetFaultTest, SaysWhatIsWrongAndWhatIsAcceptedInEitherLanguage)
{
    const FaultCase& c = GetParam();
    const std::string english = c.Refusal(Language::English);
    const std::string japanese = c.Refusal(Language::Japanese);
    EXPECT_NE(english.find(c.EnglishWrong), std::string::npos) << english;
    EXPECT_NE(english.find(c.EnglishAccepted), std::string::npos) << english;
    EXPECT_NE(japanese.find(c.JapaneseWrong), std::string::npos) << japanese;
    EXPECT_NE(japanese.find(c.JapaneseAccepted), std::string::npos) << japanese;
    EXPECT_EQ(japanese.find(c.EnglishWrong), std::string::npos) << japanese;
}

INSTANTIATE_TEST_SUITE_P(Faults, SheetFaultTest, testing::ValuesIn(FaultCases),
                         kermacf::test::CaseName());

} // namespace
} // namespace kermacf::batch::test
