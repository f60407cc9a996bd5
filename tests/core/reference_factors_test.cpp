// SPDX-License-Identifier: MIT
// The factors at the effective energy: the bracket n = floor(2 E) + 1, log-log interpolation
// between bins n - 1 and n, and a refusal outside 0.5 keV to below 150 keV or at a non-positive
// coefficient.

#include "factors/reference_factors.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

// Columns that zigzag from bin to bin with a different pattern in each, so that a wrong bracket
// or a wrong fraction gives a visibly different factor; each material's ratio to air stays within
// its band, as the factor band asks.
std::unique_ptr<CalculationState> ZigzagState()
{
    auto state = std::make_unique<CalculationState>();
    CoefficientTable& t = state->Table;
    for (int i = 1; i <= BinCount; ++i) {
        t.MuenAir[i] = 1.0 + 0.5 * (i % 2) + 0.01 * i;
        t.MuenWater[i] = t.MuenAir[i] * (1.0 + 0.08 * (i % 3)) + 0.0005 * i;
        t.MuenSoftTissue[i] = t.MuenAir[i] * (0.95 + 0.05 * (i % 5));
        t.MuenSkin[i] = t.MuenAir[i] * (1.1 - 0.15 * (i % 2)) + 0.000002 * i * i;
    }
    return state;
}

// The log-log line through bins lo and lo + 1 at E, written as a weighted geometric mean:
// X(E) = X[lo]^(1 - t) X[lo + 1]^t with t = ln(E / E_lo) / ln(E_hi / E_lo).
double Between(const BinArray& column, int lo, double E)
{
    const double t = std::log(E / (0.5 * lo)) / std::log((0.5 * (lo + 1)) / (0.5 * lo));
    return std::pow(column[lo], 1 - t) * std::pow(column[lo + 1], t);
}

struct BracketCase
{
    const char* Name;
    double Energy; // keV
    int LowerBin;  // n - 1
};

const BracketCase BracketCases[] = {
    // 2E = 80.6, n = 81.
    {"40p3keV_uses_bins_80_and_81", 40.3, 80},
    {"just_below_40p5keV_uses_bins_80_and_81_with_t_near_1", std::nextafter(40.5, 0.0), 80},
    {"40p5keV_itself_uses_bins_81_and_82_with_t_0", 40.5, 81},
    {"0p5keV_uses_bins_1_and_2", 0.5, 1},
    {"just_below_150keV_uses_bins_299_and_300", std::nextafter(150.0, 0.0), 299},
};

class ReferenceBracket : public testing::TestWithParam<BracketCase>
{
};

TEST_P(ReferenceBracket, InterpolatesLogLogBetweenTheBracketingBins)
{
    const BracketCase& c = GetParam();
    auto state = ZigzagState();
    const CoefficientTable& t = state->Table;
    state->EffectiveEnergy = c.Energy;
    ASSERT_TRUE(CalculateReferenceFactors(*state).Ok());

    // The geometric-mean form rounds differently from the log-linear one: 1e-13 relative.
    const double air = Between(t.MuenAir, c.LowerBin, c.Energy);
    EXPECT_PRED3(test::RelativelyClose, state->ReferenceFactors.Water,
                 Between(t.MuenWater, c.LowerBin, c.Energy) / air, 1e-13);
    EXPECT_PRED3(test::RelativelyClose, state->ReferenceFactors.SoftTissue,
                 Between(t.MuenSoftTissue, c.LowerBin, c.Energy) / air, 1e-13);
    EXPECT_PRED3(test::RelativelyClose, state->ReferenceFactors.Skin,
                 Between(t.MuenSkin, c.LowerBin, c.Energy) / air, 1e-13);
    EXPECT_PRED3(test::RelativelyClose, InterpolateLogLog(t.MuenAir, c.Energy), air, 1e-13);
}

INSTANTIATE_TEST_SUITE_P(ReferenceFactors, ReferenceBracket, testing::ValuesIn(BracketCases),
                         test::CaseName());

TEST(ReferenceFactors, OnAGridEnergyAreTheTableRatiosOfThatBin)
{
    // t = 0: each coefficient is exp(ln X[k]), equal to X[k] up to the last place.
    auto state = ZigzagState();
    const CoefficientTable& t = state->Table;
    for (const int k : {1, 2, 81, 299}) {
        state->EffectiveEnergy = 0.5 * k;
        ASSERT_TRUE(CalculateReferenceFactors(*state).Ok()) << "bin " << k;
        EXPECT_DOUBLE_EQ(state->ReferenceFactors.Water, t.MuenWater[k] / t.MuenAir[k]);
        EXPECT_DOUBLE_EQ(state->ReferenceFactors.SoftTissue, t.MuenSoftTissue[k] / t.MuenAir[k]);
        EXPECT_DOUBLE_EQ(state->ReferenceFactors.Skin, t.MuenSkin[k] / t.MuenAir[k]);
    }
}

struct RefusalCase
{
    const char* Name;
    double Energy;
    int ZeroBin; // a bin whose coefficient is made non-positive, 0 for none
    BinArray CoefficientTable::*Column;
    double ColumnValue;
    Limit Code;
    Subject About;
    double Value;
};

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const RefusalCase RefusalCases[] = {
    {"below_0p5keV", std::nextafter(0.5, 0.0), 0, nullptr, 0, Limit::EffectiveEnergyOutOfRange,
     Subject::None, std::nextafter(0.5, 0.0)},
    {"at_150keV", 150.0, 0, nullptr, 0, Limit::EffectiveEnergyOutOfRange, Subject::None, 150.0},
    {"not_a_number", NaN, 0, nullptr, 0, Limit::EffectiveEnergyOutOfRange, Subject::None, NaN},
    {"zero_skin_coefficient_in_the_upper_bin", 40.3, 81, &CoefficientTable::MuenSkin, 0,
     Limit::NonPositiveCoefficient, Subject::MuenSkin, 0},
    {"negative_air_coefficient_in_the_lower_bin", 40.3, 80, &CoefficientTable::MuenAir, -1,
     Limit::NonPositiveCoefficient, Subject::MuenAir, -1},
    {"zero_water_coefficient_at_bin_300", std::nextafter(150.0, 0.0), 300,
     &CoefficientTable::MuenWater, 0, Limit::NonPositiveCoefficient, Subject::MuenWater, 0},
};

class ReferenceRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(ReferenceRefusal, NamesTheLimitAndLeavesTheFactorsZero)
{
    const RefusalCase& c = GetParam();
    auto state = ZigzagState();
    if (c.Column != nullptr)
        (state->Table.*c.Column)[c.ZeroBin] = c.ColumnValue;
    state->EffectiveEnergy = c.Energy;
    state->ReferenceFactors = {9, 9, 9};
    const Status status = CalculateReferenceFactors(*state);
    EXPECT_EQ(status.Code, c.Code) << Describe(status);
    EXPECT_EQ(status.Subject, c.About);
    EXPECT_EQ(status.Bin, c.ZeroBin);
    if (std::isnan(c.Value))
        EXPECT_TRUE(std::isnan(status.Value));
    else
        EXPECT_EQ(status.Value, c.Value);
    EXPECT_EQ(state->ReferenceFactors.Water, 0.0);
    EXPECT_EQ(state->ReferenceFactors.SoftTissue, 0.0);
    EXPECT_EQ(state->ReferenceFactors.Skin, 0.0);
}

INSTANTIATE_TEST_SUITE_P(ReferenceFactors, ReferenceRefusal, testing::ValuesIn(RefusalCases),
                         test::CaseName());

// On a grid energy the factor is the ratio of that bin: soft tissue at 100 times air there is
// what a damaged table gives, refused rather than shown.
TEST(ReferenceFactors, AFactorOutsideThePlausibleBandIsRefused)
{
    auto state = ZigzagState();
    state->Table.MuenSoftTissue[81] = 100 * state->Table.MuenAir[81];
    state->EffectiveEnergy = 40.5;
    const Status status = CalculateReferenceFactors(*state);
    EXPECT_EQ(status.Code, Limit::FactorOutsideBand) << Describe(status);
    EXPECT_EQ(status.Subject, Subject::MuenSoftTissue);
    EXPECT_NEAR(status.Value, 100.0, 1e-10);
    EXPECT_EQ(state->ReferenceFactors.SoftTissue, 0.0);
}

TEST(ReferenceFactors, ANonPositiveCoefficientOutsideTheBracketIsAccepted)
{
    auto state = ZigzagState();
    state->Table.MuenAir[82] = 0;
    state->Table.MuenSkin[79] = -1;
    state->EffectiveEnergy = 40.3;
    EXPECT_TRUE(CalculateReferenceFactors(*state).Ok());
}

} // namespace
} // namespace kermacf
