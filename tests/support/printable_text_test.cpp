// SPDX-License-Identifier: MIT
// Text quoted in messages: every control character (C0, DEL, C1, the line and paragraph
// separators) and every byte of no valid UTF-8 character escaped, valid characters kept, and a
// long text cut at a character boundary.
#include "printable_text.h"

#include <string>

#include <gtest/gtest.h>

#include "case_name.h"

namespace kermacf {
namespace {

struct PrintableCase
{
    const char* Name;
    std::string Text;
    std::size_t MaxShown;
    std::string Shown;
};

const PrintableCase Cases[] = {
    {"plain_text_stays", "1.5e+02", 40, "1.5e+02"},
    {"japanese_stays", "管電圧 75 kV", 40, "管電圧 75 kV"},
    {"c0_controls_and_del", "\x1B[2J\x7F\t", 40, "\\x1B[2J\\x7F\\x09"},
    {"nul_byte",
     std::string("7\0"
                 "7",
                 3),
     40, "7\\x007"},
    {"utf16_byte_order_mark_and_text",
     std::string("\xFF\xFE"
                 "1\0",
                 4),
     40, "\\xFF\\xFE1\\x00"},
    {"c1_control_sequence_introducer",
     "a\xC2\x9B"
     "2J",
     40, "a\\u009B2J"},
    {"c1_next_line", "\xC2\x85", 40, "\\u0085"},
    {"line_and_paragraph_separators",
     "a\xE2\x80\xA8"
     "b\xE2\x80\xA9",
     40, "a\\u2028b\\u2029"},
    {"no_break_space_stays", "\xC2\xA0", 40, "\xC2\xA0"},
    {"stray_continuation_byte",
     "\x80"
     "1",
     40, "\\x801"},
    {"overlong_slash", "\xC0\xAF", 40, "\\xC0\\xAF"},
    {"surrogate_half", "\xED\xA0\x80", 40, "\\xED\\xA0\\x80"},
    {"above_u10ffff", "\xF4\x90\x80\x80", 40, "\\xF4\\x90\\x80\\x80"},
    {"character_cut_by_the_file_end", "1\xE7\xAE", 40, "1\\xE7\\xAE"},
    {"four_byte_character_stays", "\xF0\x9F\x98\x80", 40, "\xF0\x9F\x98\x80"},
    // 38 ASCII bytes then a three-byte character across the 40-byte limit: cut before it.
    {"cut_before_a_character_across_the_limit", std::string(38, 'a') + "管b", 40,
     std::string(38, 'a') + "..."},
    {"cut_after_a_character_that_ends_at_the_limit", std::string(37, 'a') + "管b", 40,
     std::string(37, 'a') + "管..."},
};

class Printable : public testing::TestWithParam<PrintableCase>
{
};

TEST_P(Printable, EscapesControlsAndInvalidBytesAndCutsAtACharacter)
{
    const PrintableCase& c = GetParam();
    EXPECT_EQ(PrintableText(c.Text, c.MaxShown), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(PrintableText, Printable, testing::ValuesIn(Cases), test::CaseName{});

} // namespace
} // namespace kermacf
