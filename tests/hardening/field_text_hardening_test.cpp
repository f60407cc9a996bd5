// SPDX-License-Identifier: MIT
// Field texts of any content and length: NUL bytes, broken UTF-8, full-width forms, numbers
// beyond the double range, radix texts beyond 64 bits and texts of a megabyte. Each gives one
// definite double, read from an exact-size heap copy so that the sanitizer build sees any read
// past the text, and a number beyond the double range is refused by the calculation instead of
// passing as another number.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "data/calculation_state.h"
#include "data/field_text.h"
#include "data/status.h"
#include "model/spectrum.h"

namespace kermacf {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr std::size_t Megabyte = 1 << 20;

double ParseExactCopy(const std::string& text)
{
    const auto copy = std::make_unique<char[]>(text.size());
    std::memcpy(copy.get(), text.data(), text.size());
    return ParseLeadingNumber(std::string_view(copy.get(), text.size()));
}

// Bit for bit, so that -0.0 is told from 0.0.
::testing::AssertionResult SameDouble(double actual, double expected)
{
    if (std::memcmp(&actual, &expected, sizeof actual) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << actual << (std::signbit(actual) ? " (-)" : "") << ", expected " << expected;
}

struct TextCase
{
    const char* Name;
    std::function<std::string()> Make;
    double Expected;
};

std::string Repeat(std::string_view piece, std::size_t count)
{
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

std::string Bytes(const char* text, std::size_t size)
{
    return std::string(text, size);
}

// Expected values: the number a person reads in the text, as a C++ literal (correctly rounded);
// every text with no leading number gives +0.
const TextCase TextCases[] = {
    // Bytes that are not characters of a number end it, wherever they stand.
    {"nul_byte_ends_the_number",
     [] {
         return Bytes("12\0"
                      "34",
                      5);
     },
     12},
    {"nul_byte_first_gives_0",
     [] {
         return Bytes("\0"
                      "5",
                      2);
     },
     0},
    {"lone_continuation_byte_gives_0",
     [] {
         return std::string("\x80"
                            "5");
     },
     0},
    {"full_width_digit_cut_at_the_end", [] { return std::string("1\xEF\xBC"); }, 1},
    {"overlong_encoding_of_a_digit_is_not_a_digit", [] { return std::string("\xC0\xB1"); }, 0},
    {"encoded_surrogate_gives_0",
     [] {
         return std::string("\xED\xA0\x80"
                            "1");
     },
     0},
    {"half_width_katakana_is_not_a_digit",
     [] {
         return std::string("\xEF\xBD\xB1"
                            "1");
     },
     0},
    // Full-width forms count as their ASCII counterparts, also mixed with them.
    {"full_width_exponent_and_sign",
     [] { return std::string("\xEF\xBC\x91\xEF\xBD\x85\xEF\xBC\x8B\xEF\xBC\x93"); }, 1000},
    {"full_width_digits_mixed_with_ascii", [] { return std::string("1\xEF\xBC\x92.5"); }, 12.5},
    // Beyond the double range: an infinity of the right sign, or +0 below it.
    {"fraction_beyond_the_double_range", [] { return std::string("0.0001e313"); }, Inf},
    {"negative_fraction_beyond_the_double_range", [] { return std::string("-.5e309"); }, -Inf},
    {"negative_below_the_double_range_gives_plus_0", [] { return std::string("-1e-999"); }, 0},
    {"negative_zero_gives_plus_0", [] { return std::string("-0.0"); }, 0},
    // Radix texts longer than any integer type.
    {"hexadecimal_of_72_bits_rounds_to_nearest", [] { return std::string("&HFFFFFFFFFFFFFFFFFF"); },
     0x1p72},
    {"hexadecimal_beyond_the_double_range", [] { return "&H" + Repeat("F", 257); }, Inf},
    {"octal_beyond_the_double_range", [] { return "&O" + Repeat("7", 400); }, Inf},
    {"sign_before_a_radix_text_gives_0", [] { return std::string("-&H10"); }, 0},
    // A megabyte of text in one field.
    {"megabyte_of_digits_is_infinite", [] { return Repeat("9", Megabyte); }, Inf},
    {"megabyte_of_blanks_before_the_number", [] { return Repeat(" \t\n", Megabyte) + "7"; }, 7},
    {"megabyte_of_ideographic_spaces_before_a_full_width_digit",
     [] { return Repeat("\xE3\x80\x80", Megabyte) + "\xEF\xBC\x97"; }, 7},
    {"megabyte_of_leading_zeros", [] { return Repeat("0", Megabyte) + "1"; }, 1},
    {"megabyte_of_fraction_zeros_and_a_matching_exponent",
     [] { return "0." + Repeat("0", Megabyte) + "1e" + std::to_string(Megabyte + 1); }, 1},
    {"megabyte_of_exponent_nines", [] { return "1e" + Repeat("9", Megabyte); }, Inf},
    {"megabyte_of_negative_exponent_nines", [] { return "1e-" + Repeat("9", Megabyte); }, 0},
    {"megabyte_of_exponent_zeros", [] { return "1e" + Repeat("0", Megabyte) + "5"; }, 1e5},
    {"megabyte_of_points_after_a_number", [] { return "1.1" + Repeat(".", Megabyte); }, 1.1},
    {"megabyte_of_exponent_letters", [] { return Repeat("e", Megabyte); }, 0},
    {"hexadecimal_after_a_megabyte_of_zeros", [] { return "&H" + Repeat("0", Megabyte) + "F"; },
     15},
    {"octal_of_a_megabyte_of_sevens", [] { return "&O" + Repeat("7", Megabyte); }, Inf},
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.Name;
}

class FieldTextDoor : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(FieldTextDoor, GivesOneDefiniteNumber)
{
    EXPECT_TRUE(SameDouble(ParseExactCopy(GetParam().Make()), GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Hardening, FieldTextDoor, ::testing::ValuesIn(TextCases),
                         test::CaseName());

TEST(FieldTextDoor, EveryByteAtEveryPlaceGivesANumberOrAnInfinity)
{
    // Every byte value after, inside and before a number, and a megabyte of bytes from a fixed
    // generator: the rule never gives NaN or a negative zero.
    std::string noise;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < Megabyte; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        noise.push_back(static_cast<char>(state >> 56));
    }
    std::vector<std::string> texts{noise};
    for (int byte = 0; byte < 256; ++byte) {
        const std::string b(1, static_cast<char>(byte));
        for (const std::string& text : {b, "1" + b, "1" + b + "5", "1e" + b + "5", "&H" + b + "1",
                                        b + "\xBC\x91", "\xEF" + b + "\x91", "\xEF\xBC" + b})
            texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const double value = ParseExactCopy(text);
        EXPECT_FALSE(std::isnan(value)) << "text of " << text.size() << " bytes";
        EXPECT_FALSE(value == 0.0 && std::signbit(value)) << "text of " << text.size() << " bytes";
    }
}

// A field whose number lies beyond the double range reaches the calculation as an infinity, which
// is refused by name; it never stands in as 0 or another finite number.
struct FieldRefusal
{
    const char* Name;
    int Field;
    const char* Text;
    Subject Refused;
};

const FieldRefusal FieldRefusals[] = {
    {"target_angle_beyond_the_range", 1, "-1e999", Subject::TargetAngle},
    {"inherent_filter_of_a_huge_hexadecimal", 2,
     "&HFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
     "F"
     "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
     "F"
     "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
     Subject::InherentFilter},
    {"added_aluminium_of_full_width_overflow", 3,
     "\xEF\xBC\x91\xEF\xBD\x85\xEF\xBC\x99\xEF\xBC\x99\xEF\xBC\x99", Subject::AddedAl},
    {"added_copper_of_a_fraction_beyond_the_range", 4, ".5e309", Subject::AddedCu},
    {"tube_voltage_beyond_the_range", 5, "1e999", Subject::TubeVoltage},
};

void PrintTo(const FieldRefusal& c, std::ostream* out)
{
    *out << c.Name;
}

class FieldRefusalDoor : public ::testing::TestWithParam<FieldRefusal>
{
};

TEST_P(FieldRefusalDoor, IsRefusedAsNotFinite)
{
    const FieldRefusal& c = GetParam();
    auto state = std::make_unique<CalculationState>();
    SetDefaults(*state);
    ASSERT_TRUE(StoreField(*state, c.Field, c.Text));
    // The parameter checks come before any use of the (here empty) coefficient table.
    const Status status = CalculateSpectrum(*state);
    EXPECT_EQ(status.Code, Limit::ParameterNotFinite) << Describe(status);
    EXPECT_EQ(status.Subject, c.Refused) << Describe(status);
}

INSTANTIATE_TEST_SUITE_P(Hardening, FieldRefusalDoor, ::testing::ValuesIn(FieldRefusals),
                         test::CaseName());

} // namespace
} // namespace kermacf
