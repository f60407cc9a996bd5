// SPDX-License-Identifier: MIT
// The rule that turns the text of an input field into a number: blanks ignored anywhere, a
// leading decimal number read with a correctly rounded conversion, "&H"/"&O" whole numbers, the
// full-width forms of a Japanese input method, and never a read past the end of the text.

#include "data/field_text.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "case_name.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

constexpr double Inf = std::numeric_limits<double>::infinity();

struct FieldCase
{
    const char* Name;
    const char* Text;
    double Expected; // compared bit for bit: the value a correctly rounded conversion gives
};

// Expected values are the C++ literals of the number the rule reads (the compiler's conversion is
// correctly rounded), so "2.6" must give exactly the double 2.6.
const FieldCase FieldCases[] = {
    {"empty_text_gives_0", "", 0},
    {"letters_give_0", "abc", 0},
    {"comma_ends_the_number", "2,5", 2},
    {"blank_between_digits_is_ignored", "1 2", 12},
    {"blanks_tabs_and_line_feeds_anywhere", " \t1\n2 . 5 ", 12.5},
    {"exponent", "1.5e1", 15},
    {"upper_case_exponent_with_sign", "25E-1", 2.5},
    {"minus_sign", "-3", -3},
    {"plus_sign", "+4", 4},
    {"leading_point", ".5", 0.5},
    {"unit_after_the_number", "12kV", 12},
    {"second_point_ends_the_number", "1.2.3", 1.2},
    {"exponent_letter_without_digits_ends_the_number", "2e", 2},
    {"exponent_sign_without_digits_ends_the_number", "2E+", 2},
    {"exponent_followed_by_a_letter", "2e-x", 2},
    {"sign_alone", "-", 0},
    {"point_alone", ".", 0},
    {"two_point_six_is_the_nearest_double", "2.6", 2.6},
    {"long_mantissa_is_correctly_rounded", "3.14159265358979323846264338327950288",
     3.14159265358979323846264338327950288},
    {"tie_between_doubles_rounds_to_even", "9007199254740993", 9007199254740992.0},
    {"hexadecimal", "&HFF", 255},
    {"hexadecimal_lower_case", "&hff", 255},
    {"hexadecimal_ends_at_a_point", "&H1F.5", 31},
    {"hexadecimal_with_blanks", "& H 1 0", 16},
    {"hexadecimal_without_digits", "&H", 0},
    {"octal", "&O17", 15},
    {"octal_ends_at_eight", "&o78", 7},
    {"ampersand_without_radix_letter", "&12", 0},
    {"beyond_the_double_range_is_infinite", "1e999", Inf},
    {"negative_beyond_the_double_range", "-1e999", -Inf},
    {"many_digits_beyond_the_double_range",
     "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000000000000000000",
     Inf},
    {"fraction_with_a_huge_exponent_is_infinite", ".5e999", Inf},
    {"below_the_double_range_is_0", "1e-999", 0},
    {"full_width_digits", "\xEF\xBC\x97\xEF\xBC\x95", 75},                              // ７５
    {"full_width_point", "\xEF\xBC\x91\xEF\xBC\x8E\xEF\xBC\x95", 1.5},                  // １．５
    {"full_width_minus", "\xEF\xBC\x8D\xEF\xBC\x93", -3},                               // －３
    {"ideographic_space_is_a_blank", "\xEF\xBC\x91\xE3\x80\x80\xEF\xBC\x92", 12},       // １　２
    {"full_width_comma_ends_the_number", "\xEF\xBC\x92\xEF\xBC\x8C\xEF\xBC\x95", 2},    // ２，５
    {"full_width_hexadecimal", "\xEF\xBC\x86\xEF\xBC\xA8\xEF\xBC\x91\xEF\xBC\xA6", 31}, // ＆Ｈ１Ｆ
    {"invalid_utf8_ends_the_number",
     "1\xFF"
     "2",
     1},
};

class ParseLeadingNumberCase : public testing::TestWithParam<FieldCase>
{
};

TEST_P(ParseLeadingNumberCase, ReadsTheLeadingNumber)
{
    const FieldCase& c = GetParam();
    const double value = ParseLeadingNumber(c.Text);
    // EXPECT_EQ compares doubles exactly; infinities compare equal to themselves.
    EXPECT_EQ(value, c.Expected) << '"' << c.Text << '"';
}

INSTANTIATE_TEST_SUITE_P(FieldRule, ParseLeadingNumberCase, testing::ValuesIn(FieldCases),
                         test::CaseName());

struct PrefixCase
{
    const char* Name;
    const char* Buffer; // the whole buffer
    std::size_t Length; // the text is its first Length bytes
    double Expected;
};

// A field's text handed over as a view into a larger buffer: only the view is read. The digits
// and letters just past the end would change the number if they were read.
const PrefixCase PrefixCases[] = {
    {"digits_past_the_end", "12345", 2, 12},
    {"exponent_digits_past_the_end", "1e5", 2, 1},
    {"fraction_past_the_end", "1.5", 2, 1},
    {"half_a_full_width_digit_at_the_end", "\xEF\xBC\x97\xEF\xBC\x95", 5, 7},
    {"radix_letter_past_the_end", "&HFF", 1, 0},
};

class ParseLeadingNumberPrefix : public testing::TestWithParam<PrefixCase>
{
};

TEST_P(ParseLeadingNumberPrefix, ReadsOnlyTheText)
{
    const PrefixCase& c = GetParam();
    // A heap copy of exactly the text, without a terminator, so that a sanitised build also
    // catches a read of the byte after it.
    const auto exact = std::make_unique<char[]>(c.Length);
    std::memcpy(exact.get(), c.Buffer, c.Length);
    EXPECT_EQ(ParseLeadingNumber(std::string_view(exact.get(), c.Length)), c.Expected);
    EXPECT_EQ(ParseLeadingNumber(std::string_view(c.Buffer, c.Length)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(FieldRule, ParseLeadingNumberPrefix, testing::ValuesIn(PrefixCases),
                         test::CaseName());

} // namespace
} // namespace kermacf
