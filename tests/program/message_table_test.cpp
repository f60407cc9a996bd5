// SPDX-License-Identifier: MIT
// The table of messages: every message has its words in both languages with the same
// arguments, and every refusal of the calculation has Japanese words of its own.
#include "message_table.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace kermacf {
namespace {

// The {n} a text uses.
std::set<char> Arguments(const std::string& text)
{
    std::set<char> used;
    for (std::size_t k = 0; k + 2 < text.size(); ++k)
        if (text[k] == '{' && text[k + 2] == '}')
            used.insert(text[k + 1]);
    return used;
}

TEST(MessageTableTest, EveryMessageHasBothLanguagesWithTheSameArguments)
{
    // The English of the match's reasons is the core's own.
    for (int m = 0; m < MessageCount; ++m) {
        const auto message = static_cast<Message>(m);
        const std::string english = Say(Language::English, message, {});
        const std::string japanese = Say(Language::Japanese, message, {});
        EXPECT_FALSE(japanese.empty()) << m;
        if (message == Message::HvlOutOfReach || message == Message::HvlNothingMatches)
            continue;
        EXPECT_FALSE(english.empty()) << m;
        // Say leaves out an {n} without its argument: compare the raw words through one.
        const std::initializer_list<std::string_view> marks = {"{1}", "{2}", "{3}", "{4}",
                                                               "{5}", "{6}", "{7}"};
        EXPECT_EQ(Arguments(Say(Language::English, message, marks)),
                  Arguments(Say(Language::Japanese, message, marks)))
            << m << ": " << english;
    }
}

TEST(MessageTableTest, ArgumentsStandWhereEachLanguageNeedsThem)
{
    EXPECT_EQ(Say(Language::English, Message::CannotWriteResults, {"a.csv", "disk full"}),
              "cannot write the results to a.csv: disk full");
    EXPECT_EQ(Say(Language::Japanese, Message::CannotWriteResults, {"a.csv", "disk full"}),
              "結果を a.csv に書けません: disk full");
    EXPECT_EQ(Say(Language::Japanese, Message::AtLine, {"a.csv", "3"}), "a.csv の 3 行目: ");
}

TEST(MessageTableTest, EveryRefusalHasJapaneseWordsOfItsOwn)
{
    for (int code = 1; code <= static_cast<int>(Limit::FactorOutsideBand); ++code) {
        const Status status{static_cast<Limit>(code), 151.0, Subject::TubeVoltage, 7};
        const std::string japanese = DescribeRefusal(status, Language::Japanese);
        EXPECT_EQ(DescribeRefusal(status, Language::English), Describe(status)) << code;
        EXPECT_NE(japanese, Describe(status)) << code;
        // Japanese words, not only the numbers.
        EXPECT_NE(japanese.find("\xE3"), std::string::npos) << code << ": " << japanese;
    }
    EXPECT_EQ(DescribeRefusal({Limit::TubeVoltageAboveGrid, 151.0, Subject::TubeVoltage, 0},
                              Language::Japanese),
              "管電圧 151 kV は、エネルギーの格子の終わり 150 kV を超えています");
}

TEST(MessageTableTest, EveryTableRuleSourceHasJapaneseWordsOfItsOwn)
{
    for (int r = 1; r <= static_cast<int>(TableRule::NearNist); ++r) {
        const auto rule = static_cast<TableRule>(r);
        const std::string japanese = TableRuleSourceIn(rule, Language::Japanese);
        EXPECT_EQ(TableRuleSourceIn(rule, Language::English), TableRuleSource(rule)) << r;
        // The work cited stays as it is published; the prose around it is Japanese.
        EXPECT_EQ(japanese.rfind("NIST SRD 126 (Hubbell and Seltzer 2004)", 0), 0u) << r;
        EXPECT_NE(japanese.find("\xE3"), std::string::npos) << r << ": " << japanese;
        for (const char* english : {" the ", " of ", " to ", " as ", " by "})
            EXPECT_EQ(japanese.find(english), std::string::npos) << r << ": " << japanese;
    }
}

// The rule's words of both the calculator's message and the batch tool's Japanese one, each
// measured value and band end where its language puts it.
TEST(MessageTableTest, TableRulesAreWordedInBothLanguages)
{
    struct Case
    {
        const char* Name;
        TableRuleBreach Breach;
        const char* English;
        const char* Japanese;
    };
    const Case cases[] = {
        {"RatioNamesTheColumnAndTheBand",
         {TableRule::RatioToAir, 40, 5, "", 1.23456, {0.9, 1.1}, 6},
         "its ratio to the mass energy-absorption coefficient of air at MuenSoftTissue is 1.235, "
         "outside 0.9 to 1.1",
         "MuenSoftTissue の空気の質量エネルギー吸収係数との比が 1.235 で、0.9〜1.1 の範囲の外に"
         "あります"},
        {"RiseNamesTheBinBefore",
         {TableRule::RisesWithoutEdge, 40, 2, "", 0.0, {0.0, 25.5}, 0},
         "it is not below the value of the bin before (25.5; no absorption edge of this element "
         "lies between them)",
         "前のビンの値より小さくなっていません (前のビンは 25.5、その間にこの元素の吸収端はあり"
         "ません)"},
        {"NearNistNamesTheFactor",
         {TableRule::NearNist, 40, 2, "", 1.5, {0.92, 1.08}, 0},
         "it is 1.500 times the NIST evaluation, outside 0.92 to 1.08 times",
         "NIST の評価値の 1.500 倍で、0.92〜1.08 倍の範囲の外にあります"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TableRuleDetailIn(c.Breach, Language::English), c.English) << c.Name;
        EXPECT_EQ(TableRuleDetailIn(c.Breach, Language::Japanese), c.Japanese) << c.Name;
    }
    // Every rule has a name and words of its own in each language.
    std::set<std::string> names;
    for (int r = 1; r <= static_cast<int>(TableRule::NearNist); ++r) {
        const TableRuleBreach breach{static_cast<TableRule>(r), 40, 2, "", 1.0, {0.5, 2.0}, 6};
        for (const Language language : {Language::English, Language::Japanese}) {
            EXPECT_TRUE(names.insert(TableRuleNameIn(breach.Rule, language)).second) << r;
            EXPECT_FALSE(TableRuleDetailIn(breach, language).empty()) << r;
        }
    }
    EXPECT_EQ(TableRuleNameIn(TableRule::None, Language::Japanese), "");
}

// A file that breaks a rule is refused in the calculator's words for it in either language, with
// the place in the file; the English name of the rule is the reader's and the documents' own.
TEST(MessageTableTest, ABrokenRuleOfAFileIsWordedAsTheCalculatorWordsIt)
{
    TableLoadError error;
    error.Fault = TableFault::BreaksPhysicalRule;
    error.Line = 100;
    error.Column = 43;
    error.Record = 100;
    error.Item = 5;
    error.Found = "1e308";
    error.Breach = {TableRule::PhysicalRange, 100, 5, "", 1e308, {0.001, 1e6}, 0};
    EXPECT_EQ(DescribeTableRefusal(error, "t.dat", Language::English),
              "t.dat: line 100, column 43 (record 100, item 5): the value 1e308 of MuenAir in "
              "record 100 (50 keV) is physically implausible. Rule \"physical range\": it lies far "
              "outside the range this column's coefficients can take (0.001 to 1e+06) (source: "
              "NIST SRD 126 (Hubbell and Seltzer 2004), the values of the column's material from 1 "
              "to 150 keV with a factor of ten to spare)");
    EXPECT_EQ(DescribeTableRefusal(error, "t.dat", Language::Japanese),
              "t.dat: 100 行 43 文字目 (レコード 100 の 5 番目の数値): レコード 100 (50 keV) の "
              "MuenAir の値 1e308 は物理的にありえません。規則「係数のとりうる範囲」: この列の係数"
              "がとりうる範囲 (0.001〜1e+06) を大きく外れています (出典: NIST SRD 126 (Hubbell and "
              "Seltzer 2004)。その列の物質の 1〜150 keV の値に 10 倍の余裕を持たせた範囲)");
    for (int r = 1; r <= static_cast<int>(TableRule::NearNist); ++r)
        EXPECT_EQ(TableRuleNameIn(static_cast<TableRule>(r), Language::English),
                  TableRuleName(static_cast<TableRule>(r)));
}

TEST(MessageTableTest, LanguageNamesAreJaAndEn)
{
    EXPECT_EQ(ParseLanguage("ja"), Language::Japanese);
    EXPECT_EQ(ParseLanguage("En"), Language::English);
    EXPECT_EQ(ParseLanguage("jp"), std::nullopt);
}

} // namespace
} // namespace kermacf
