// SPDX-License-Identifier: MIT
// The two display patterns, "#0.000" (factors, half-value layer in mm) and "#00.00" (effective
// energy in keV): the value rounded half away from zero, a point, no grouping, and the same text
// under any locale.

#include "factors/display_format.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "damaged_tables.h"
#include "data/field_text.h"
#include "data/table_reader.h"
#include "number_format.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

struct PatternCase
{
    const char* Name;
    double Value;
    const char* Text;
};

// Doubles that are not exactly decimal ties round by their exact binary value: the doubles
// nearest 0.9995 and 99.995 lie above the tie, those nearest 1.0005 and 9.995 below it.
const PatternCase FactorCases[] = {
    {"below_one_gets_a_leading_zero", 0.4, "0.400"},
    {"hvl_of_0_04_cm_in_mm", 10 * 0.04, "0.400"},
    {"typical_factor", 1.021242481437048, "1.021"},
    {"exact_tie_rounds_away_from_zero", 0.0625, "0.063"},
    {"negative_exact_tie_rounds_away_from_zero", -0.0625, "-0.063"},
    {"double_above_the_tie_rounds_up_into_the_units", 0.9995, "1.000"},
    {"double_below_the_tie_rounds_down", 1.0005, "1.000"},
    {"double_above_the_tie_at_the_last_place", 0.0005, "0.001"},
    {"carry_into_a_new_digit", 999.9996, "1000.000"},
    {"as_many_whole_digits_as_needed", 1234.5, "1234.500"},
    {"hundred", 100, "100.000"},
    {"no_thousands_separator_for_large_values", 1e20, "100000000000000000000.000"},
    {"zero", 0, "0.000"},
    {"negative_zero_has_no_sign", -0.0, "0.000"},
    {"tiny_negative_rounds_to_unsigned_zero", -1e-9, "0.000"},
    {"not_a_number", std::numeric_limits<double>::quiet_NaN(), "nan"},
    {"infinity", std::numeric_limits<double>::infinity(), "inf"},
    {"negative_infinity", -std::numeric_limits<double>::infinity(), "-inf"},
};

const PatternCase EnergyCases[] = {
    {"below_ten_gets_a_leading_zero", 9.5, "09.50"},
    {"hundred_shows_three_digits", 100, "100.00"},
    {"typical_effective_energy", 33.782332811679346, "33.78"},
    {"zero", 0, "00.00"},
    {"exact_tie_rounds_away_from_zero", 0.125, "00.13"},
    {"double_below_the_tie_rounds_down", 9.995, "09.99"},
    {"double_above_the_tie_carries_into_a_third_digit", 99.995, "100.00"},
    {"tiny_negative_rounds_to_unsigned_zero", -0.001, "00.00"},
    {"negative", -5.5, "-05.50"},
};

class FactorPattern : public testing::TestWithParam<PatternCase>
{
};
TEST_P(FactorPattern, ShowsThreeDecimals)
{
    EXPECT_EQ(FormatFactor(GetParam().Value), GetParam().Text);
}
INSTANTIATE_TEST_SUITE_P(Display, FactorPattern, testing::ValuesIn(FactorCases), test::CaseName());

class EnergyPattern : public testing::TestWithParam<PatternCase>
{
};
TEST_P(EnergyPattern, ShowsTwoDecimalsAfterAtLeastTwoDigits)
{
    EXPECT_EQ(FormatEnergy(GetParam().Value), GetParam().Text);
}
INSTANTIATE_TEST_SUITE_P(Display, EnergyPattern, testing::ValuesIn(EnergyCases), test::CaseName());

// Parsing and formatting under a locale whose decimal separator is a comma. The windows' toolkit
// switches the C library to the user's locale, where printf and strtod would use the comma.
class CommaLocale : public testing::Test
{
protected:
    void SetUp() override
    {
#ifdef _WIN32
        // Windows names its locales differently and has them all.
        if (std::setlocale(LC_ALL, "de-DE") == nullptr &&
            std::setlocale(LC_ALL, "German_Germany.1252") == nullptr)
            GTEST_SKIP() << "no German locale (de-DE, German_Germany.1252) here";
#else
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            // Not installed: the build makes one with localedef beside the tests.
            ::setenv("LOCPATH", KERMACF_TEST_LOCPATH, 1);
            if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
                GTEST_SKIP() << "no de_DE.UTF-8 locale, neither installed nor built in "
                             << KERMACF_TEST_LOCPATH << " (localedef missing?)";
        }
#endif
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        if (std::string(text) != "0,5")
            GTEST_SKIP() << "the German locale does not write a decimal comma here: " << text;
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
#ifndef _WIN32
        ::unsetenv("LOCPATH");
#endif
    }
};

TEST_F(CommaLocale, ParsingAndFormattingDoNotDependOnIt)
{
    EXPECT_EQ(ParseLeadingNumber("2.6"), 2.6);
    EXPECT_EQ(ParseLeadingNumber("2,5"), 2.0);
    EXPECT_EQ(ParseLeadingNumber("1.5e1"), 15.0);
    EXPECT_EQ(FormatFactor(0.125), "0.125");
    EXPECT_EQ(FormatFactor(1234.5), "1234.500");
    EXPECT_EQ(FormatEnergy(9.5), "09.50");
    EXPECT_EQ(FormatShortest(0.1), "0.1");

    // The committed table; the expected numbers are its own texts of records 300, 1 and 150.
    auto coefficients = std::make_unique<CoefficientTable>();
    ASSERT_TRUE(ParseCoefficientTable(test::CommittedTableText(), *coefficients).Ok);
    EXPECT_EQ(coefficients->MuW[300], 3.051330e+01);
    EXPECT_EQ(coefficients->MuAl[1], 2.028403e+04);
    EXPECT_EQ(coefficients->MuenWater[150], 2.648455e-02);
}

} // namespace
} // namespace kermacf
