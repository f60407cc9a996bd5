// SPDX-License-Identifier: MIT
// The compatibility normalisation of header names and cell words: each expected form is what
// Python's unicodedata.normalize("NFKC", ...) gives for the same text (Unicode 13), so the
// covered characters follow Unicode's own tables; and the name key that compares names.
#include "compatibility_text.h"

#include <string>

#include <gtest/gtest.h>

#include "case_name.h"

namespace kermacf {
namespace {

struct FormCase
{
    const char* Name;
    std::string Text;
    std::string Form;
};

const FormCase FormCases[] = {
    {"full_width_letters_digits_brackets", "ｔｕｂｅ＿ｖｏｌｔａｇｅ（ｋＶ）１２０",
     "tube_voltage(kV)120"},
    {"ideographic_no_break_and_thin_spaces", "管電圧\u3000(kV)\u00A0x\u2009y", "管電圧 (kV) x y"},
    {"half_width_katakana_with_voiced_mark", "ﾀｰｹﾞｯﾄ角度", "ターゲット角度"},
    {"half_width_semi_voiced_mark", "ﾋﾟｰｸ", "ピーク"},
    {"half_width_middle_dot", "定電圧･ｲﾝﾊﾞｰﾀ", "定電圧・インバータ"},
    {"combining_voiced_marks_join", "タ\u3099ーケ\u3099ット", "ダーゲット"},
    {"combining_semi_voiced_mark_on_hiragana", "は\u309A", "ぱ"},
    {"mark_that_joins_nothing_stays", "ア\u3099", "ア\u3099"},
    {"half_width_mark_after_a_letter_is_the_combining_mark", "a\uFF9E", "a\u3099"},
    {"squared_units", "10㎜ 80㎸", "10mm 80kV"},
    {"normal_japanese_stays", "三相12ピーク", "三相12ピーク"},
    {"degree_sign_stays", "角度(°)", "角度(°)"},
    {"invalid_bytes_stay", "a\xFF\xE3\x80", "a\xFF\xE3\x80"},
};

class CompatibilityFormTest : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(CompatibilityFormTest, GivesTheNfkcForm)
{
    EXPECT_EQ(CompatibilityForm(GetParam().Text), GetParam().Form);
}

INSTANTIATE_TEST_SUITE_P(Texts, CompatibilityFormTest, ::testing::ValuesIn(FormCases),
                         test::CaseName{});

TEST(NameKeyTest, RemovesSpacesAndFoldsAsciiCaseOnly)
{
    EXPECT_EQ(NameKey(" 管電圧 （ＫＶ）\t"), "管電圧(kv)");
    EXPECT_EQ(NameKey("実測ＨＶＬ\u3000(mm Al)"), "実測hvl(mmal)");
    // Japanese text has no case; full-width letters fold only after their normalisation.
    EXPECT_EQ(NameKey("Ｘ線管電圧"), "x線管電圧");
}

} // namespace
} // namespace kermacf
