// SPDX-License-Identifier: MIT
// The spectrum-weighted factors on hand-set air-kerma weights: the sum runs over bins
// 5..floor(2 * TubeVoltage) only, each weight times the table's ratio material / air, and a
// voltage below 2.5 kV or a beam that keeps its air kerma below 2.5 keV is refused.

#include "factors/spectrum_factors.h"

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

// A state on the synthetic table with no weight anywhere yet.
std::unique_ptr<CalculationState> WeightState(double tubeVoltage)
{
    auto state = std::make_unique<CalculationState>();
    state->Table = test::SmoothTable();
    state->Parameters.TubeVoltage = tubeVoltage;
    return state;
}

// The ratio of a material's coefficient to air's at one bin, as one factor term with weight w.
MaterialFactors Term(const CoefficientTable& t, int bin, double w)
{
    return {w * (t.MuenWater[bin] / t.MuenAir[bin]), w * (t.MuenSoftTissue[bin] / t.MuenAir[bin]),
            w * (t.MuenSkin[bin] / t.MuenAir[bin])};
}

struct RangeCase
{
    const char* Name;
    double TubeVoltage; // kV
    int Bin;            // the bin that holds the weight (1 - 5e-4 of it)
    bool Summed;
};

// All but 5e-4 of the weight in one bin, the rest spread over bins 1 to 4 (below the 0.1 %
// accepted there): the factors are that bin's coefficient ratios times its weight when the bin is
// summed; when it is not they come out 0 and are refused as outside the plausible band. Bins 1 to
// 4 never contribute.
const RangeCase RangeCases[] = {
    {"bin_5_is_the_first_summed", 75, 5, true},      {"75kV_sums_up_to_bin_150", 75, 150, true},
    {"75kV_leaves_out_bin_151", 75, 151, false},     {"80p3kV_sums_up_to_bin_160", 80.3, 160, true},
    {"80p3kV_leaves_out_bin_161", 80.3, 161, false}, {"150kV_sums_up_to_bin_300", 150, 300, true},
    {"2p5kV_sums_bin_5_alone", 2.5, 5, true},
};

class SpectrumFactorRange : public testing::TestWithParam<RangeCase>
{
};

TEST_P(SpectrumFactorRange, SumsBinsFiveToTheFloorOfTwiceTheVoltage)
{
    const RangeCase& c = GetParam();
    auto state = WeightState(c.TubeVoltage);
    const double w = 1 - 5e-4;
    state->KermaWeights[c.Bin] = w;
    for (int i = 1; i <= 4; ++i)
        state->KermaWeights[i] = 1.25e-4;
    state->SpectrumFactors = {9, 9, 9};

    const Status status = CalculateSpectrumFactors(*state);
    if (c.Summed) {
        ASSERT_TRUE(status.Ok());
    } else {
        EXPECT_EQ(status.Code, Limit::FactorOutsideBand);
        EXPECT_EQ(status.Value, 0.0);
    }

    const MaterialFactors expected = c.Summed ? Term(state->Table, c.Bin, w) : MaterialFactors{};
    EXPECT_EQ(state->SpectrumFactors.Water, expected.Water);
    EXPECT_EQ(state->SpectrumFactors.SoftTissue, expected.SoftTissue);
    EXPECT_EQ(state->SpectrumFactors.Skin, expected.Skin);
}

INSTANTIATE_TEST_SUITE_P(SpectrumFactors, SpectrumFactorRange, testing::ValuesIn(RangeCases),
                         test::CaseName());

TEST(SpectrumFactors, EachTermIsTheWeightTimesTheTablesRatio)
{
    // The ratio material / air is formed once per table, and each bin costs a product:
    // 0.8 * (3 / 2.3) and (0.8 * 3) / 2.3 are different doubles.
    auto state = WeightState(75);
    state->KermaWeights[10] = 0.8;
    for (BinArray* column :
         {&state->Table.MuenWater, &state->Table.MuenSoftTissue, &state->Table.MuenSkin})
        (*column)[10] = 3;
    state->Table.MuenAir[10] = 2.3;
    ASSERT_NE((0.8 * 3.0) / 2.3, 0.8 * (3.0 / 2.3));
    ASSERT_TRUE(CalculateSpectrumFactors(*state).Ok());
    EXPECT_EQ(state->SpectrumFactors.Water, 0.8 * (3.0 / 2.3));
    EXPECT_EQ(state->SpectrumFactors.Skin, 0.8 * (3.0 / 2.3));
}

TEST(SpectrumFactors, TermsAreAddedInEightLanesOfBinsThenPairwise)
{
    // Ratio 1 everywhere; weight 1 in bin 5 and 1e-16 in bins 7 and 8. Bin 5 + k goes to lane
    // k % 8, and the lanes are added pairwise, ((l0 + l1) + (l2 + l3)) + ...: the two small terms
    // meet first and give the next double above 1 together, where in ascending bin order each
    // would be lost against 1 (half an ulp of 1 is 1.1e-16).
    auto state = WeightState(75);
    for (int i = 1; i <= BinCount; ++i)
        for (BinArray* column : {&state->Table.MuenAir, &state->Table.MuenWater,
                                 &state->Table.MuenSoftTissue, &state->Table.MuenSkin})
            (*column)[i] = 1;
    state->KermaWeights[5] = 1;
    state->KermaWeights[7] = 1e-16;
    state->KermaWeights[8] = 1e-16;
    ASSERT_EQ((1.0 + 1e-16) + 1e-16, 1.0);
    ASSERT_NE(1.0 + (1e-16 + 1e-16), 1.0);
    ASSERT_TRUE(CalculateSpectrumFactors(*state).Ok());
    EXPECT_EQ(state->SpectrumFactors.Water, 1.0 + (1e-16 + 1e-16));
}

TEST(SpectrumFactors, RunningTwiceGivesTheSameValues)
{
    auto state = WeightState(75);
    for (int i = 5; i <= 150; ++i)
        state->KermaWeights[i] = 1.0 / 146;
    ASSERT_TRUE(CalculateSpectrumFactors(*state).Ok());
    const MaterialFactors first = state->SpectrumFactors;
    ASSERT_TRUE(CalculateSpectrumFactors(*state).Ok());
    EXPECT_EQ(state->SpectrumFactors.Water, first.Water);
    EXPECT_EQ(state->SpectrumFactors.SoftTissue, first.SoftTissue);
    EXPECT_EQ(state->SpectrumFactors.Skin, first.Skin);
}

TEST(SpectrumFactors, AShareOfExactlyOneTenthPercentBelowTwoAndAHalfKeVIsAccepted)
{
    auto state = WeightState(75);
    state->KermaWeights[3] = 0.001;
    state->KermaWeights[100] = 0.999;
    EXPECT_TRUE(CalculateSpectrumFactors(*state).Ok());
}

struct RefusalCase
{
    const char* Name;
    void (*Setup)(CalculationState&);
    Limit Code;
    Subject About;
    int Bin;
    double Value;
};

const RefusalCase RefusalCases[] = {
    {"below_2p5kV_no_bin_is_summed", [](CalculationState& s) { s.Parameters.TubeVoltage = 2.4999; },
     Limit::TubeVoltageBelowFactorRange, Subject::TubeVoltage, 0, 2.4999},
    {"above_150kV", [](CalculationState& s) { s.Parameters.TubeVoltage = 150.25; },
     Limit::TubeVoltageAboveGrid, Subject::TubeVoltage, 0, 150.25},
    {"non_finite_voltage",
     [](CalculationState& s) {
         s.Parameters.TubeVoltage = std::numeric_limits<double>::infinity();
     },
     Limit::ParameterNotFinite, Subject::TubeVoltage, 0, std::numeric_limits<double>::infinity()},
    // 0.2 % of the air kerma in bins 2 to 4, which the sum leaves out; the share is reported.
    {"air_kerma_below_2p5keV_names_the_share",
     [](CalculationState& s) {
         s.KermaWeights[2] = 0.0005;
         s.KermaWeights[4] = 0.0015;
         s.KermaWeights[50] = 0.998;
     },
     Limit::LowEnergyKermaShare, Subject::None, 0, 0.0005 + 0.0015},
    {"zero_air_coefficient_in_a_summed_bin",
     [](CalculationState& s) {
         s.KermaWeights[50] = 1;
         s.Table.MuenAir[77] = 0;
     },
     Limit::ZeroAirCoefficient, Subject::MuenAir, 77, 0},
    // Ratios to air that no tissue has, as a damaged table gives them: refused, never shown.
    {"water_factor_above_the_band",
     [](CalculationState& s) {
         s.KermaWeights[50] = 1;
         s.Table.MuenWater[50] = 2.5 * s.Table.MuenAir[50];
     },
     Limit::FactorOutsideBand, Subject::MuenWater, 0, 2.5},
    {"skin_factor_below_the_band",
     [](CalculationState& s) {
         s.KermaWeights[50] = 1;
         s.Table.MuenSkin[50] = 0.25 * s.Table.MuenAir[50];
     },
     Limit::FactorOutsideBand, Subject::MuenSkin, 0, 0.25},
};

class SpectrumFactorRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(SpectrumFactorRefusal, NamesTheLimitAndLeavesTheFactorsZero)
{
    const RefusalCase& c = GetParam();
    auto state = WeightState(75);
    c.Setup(*state);
    state->SpectrumFactors = {9, 9, 9};
    const Status status = CalculateSpectrumFactors(*state);
    EXPECT_EQ(status.Code, c.Code) << Describe(status);
    EXPECT_EQ(status.Subject, c.About);
    EXPECT_EQ(status.Bin, c.Bin);
    EXPECT_EQ(status.Value, c.Value);
    EXPECT_EQ(state->SpectrumFactors.Water, 0.0);
    EXPECT_EQ(state->SpectrumFactors.SoftTissue, 0.0);
    EXPECT_EQ(state->SpectrumFactors.Skin, 0.0);
}

INSTANTIATE_TEST_SUITE_P(SpectrumFactors, SpectrumFactorRefusal, testing::ValuesIn(RefusalCases),
                         test::CaseName());

TEST(SpectrumFactors, AZeroAirCoefficientOutsideTheSummedBinsIsAccepted)
{
    auto state = WeightState(75);
    state->KermaWeights[50] = 1;
    state->Table.MuenAir[4] = 0;
    state->Table.MuenAir[151] = 0;
    EXPECT_TRUE(CalculateSpectrumFactors(*state).Ok());
}

TEST(SpectrumFactors, AZeroAirCoefficientIsSoughtInTheTableAsItIsNow)
{
    // The first zero is found with the ratios, once per table: the same state must still see a
    // zero that a higher voltage reaches and one written in place, and none once it is undone.
    auto state = WeightState(75);
    state->KermaWeights[50] = 1;
    const double air = state->Table.MuenAir[77];
    state->Table.MuenAir[151] = 0;
    ASSERT_TRUE(CalculateSpectrumFactors(*state).Ok());
    state->Parameters.TubeVoltage = 150;
    EXPECT_EQ(CalculateSpectrumFactors(*state).Bin, 151);
    state->Table.MuenAir[77] = 0;
    EXPECT_EQ(CalculateSpectrumFactors(*state).Bin, 77);
    state->Table.MuenAir[77] = air;
    state->Table.MuenAir[151] = air;
    EXPECT_TRUE(CalculateSpectrumFactors(*state).Ok());
}

} // namespace
} // namespace kermacf
