// SPDX-License-Identifier: MIT
// Filtration and air-kerma weights on a small synthetic table with a hand-made tube spectrum:
// the weights follow the filter transmission exactly, only the bins of 2..2 * TubeVoltage are
// written, and a beam without air kerma is refused.

#include "model/kerma_weights.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "factors/spectrum_factors.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A state on the synthetic table whose tube spectrum is a smooth hump over every bin, so that
// the expected weights can be written in closed form.
std::unique_ptr<CalculationState> SyntheticState(double tubeVoltage)
{
    auto state = std::make_unique<CalculationState>();
    state->Table = test::SmoothTable();
    state->Parameters.TubeVoltage = tubeVoltage;
    state->Parameters.TargetAngle = 12;
    for (int i = 1; i <= BinCount; ++i)
        state->TubeSpectrum[i] = (0.5 * i) * std::exp(-0.02 * i);
    return state;
}

struct FilterCase
{
    const char* Name;
    double InherentFilter; // cm Al
    double AddedAl;        // cm Al
    double AddedCu;        // cm Cu
    double TubeVoltage;    // kV
    int LastBin;           // floor(2 * TubeVoltage)
};

const FilterCase FilterCases[] = {
    {"no_filter_keeps_the_shape_of_tube_spectrum_times_muen_air", 0, 0, 0, 60, 120},
    {"inherent_and_added_aluminium", 0.25, 0.1, 0, 75, 150},
    {"copper_behind_aluminium", 0.25, 0.1, 0.01, 80.3, 160},
    {"negative_net_filter_is_computed_as_it_is", 0, -0.01, 0, 40, 80},
    {"range_ends_at_bin_300_at_150kV", 0.25, 0.3, 0.02, 150, 300},
};

class KermaWeightsFilter : public testing::TestWithParam<FilterCase>
{
};

TEST_P(KermaWeightsFilter, WeightsAreTubeSpectrumTimesTransmissionTimesMuenAirNormalised)
{
    const FilterCase& c = GetParam();
    auto state = SyntheticState(c.TubeVoltage);
    state->Parameters.InherentFilter = c.InherentFilter;
    state->Parameters.AddedAl = c.AddedAl;
    state->Parameters.AddedCu = c.AddedCu;
    state->KermaWeights.fill(7.0);

    ASSERT_TRUE(CalculateKermaWeights(*state).Ok());

    // Closed form relative to a reference bin r of the range: the weight ratio of bins i and r is
    // that of the unnormalised air kerma. The exponent differences reach ~1e3 at the lowest bins,
    // where their rounding moves the ratio by up to ~1e-13 relative.
    const CoefficientTable& t = state->Table;
    const int r = c.LastBin / 2;
    auto kerma = [&](int i) {
        return state->TubeSpectrum[i] *
               std::exp(-t.MuAl[i] * (c.InherentFilter + c.AddedAl) - t.MuCu[i] * c.AddedCu) *
               t.MuenAir[i];
    };
    double sum = 0;
    for (int i = 2; i <= c.LastBin; ++i) {
        const double expected = state->KermaWeights[r] * (kerma(i) / kerma(r));
        // Weights near the underflow lose their relative precision; below 1e-290 they count as 0.
        EXPECT_TRUE(test::RelativelyClose(state->KermaWeights[i], expected, 1e-11) ||
                    std::max(state->KermaWeights[i], expected) < 1e-290)
            << "bin " << i << ": " << state->KermaWeights[i] << " against " << expected;
        sum += state->KermaWeights[i];
    }
    EXPECT_NEAR(state->UnattenuatedKerma, 1.0, 1e-14) << "normalised: 1 up to rounding";
    EXPECT_NEAR(state->UnattenuatedKerma, sum, 1e-15);
    EXPECT_EQ(state->KermaWeights[1], 7.0) << "bin 1 is never computed";
    for (int i = c.LastBin + 1; i <= BinCount; ++i)
        ASSERT_EQ(state->KermaWeights[i], 7.0) << "bin " << i << " lies above the range";
}

INSTANTIATE_TEST_SUITE_P(KermaWeights, KermaWeightsFilter, testing::ValuesIn(FilterCases),
                         test::CaseName());

TEST(KermaWeights, ScalingTheTubeSpectrumLeavesTheWeightsUnchanged)
{
    auto plain = SyntheticState(75);
    plain->Parameters.InherentFilter = 0.25;
    ASSERT_TRUE(CalculateKermaWeights(*plain).Ok());
    for (const double scale : {1e5, 1.0 / 3.0}) {
        auto scaled = SyntheticState(75);
        scaled->Parameters.InherentFilter = 0.25;
        for (double& bin : scaled->TubeSpectrum)
            bin *= scale;
        ASSERT_TRUE(CalculateKermaWeights(*scaled).Ok());
        for (int i = 2; i <= 150; ++i)
            EXPECT_PRED3(test::RelativelyClose, scaled->KermaWeights[i], plain->KermaWeights[i],
                         1e-15)
                << "bin " << i << ", scale " << scale;
        EXPECT_NEAR(scaled->UnattenuatedKerma, plain->UnattenuatedKerma, 1e-15);
    }
}

TEST(KermaWeights, OnlyTheSumOfTheTwoAluminiumLayersCounts)
{
    // 0.25 + 0.25 and 0.5 + 0 are the same double, so the weights are the same to the bit.
    auto split = SyntheticState(75);
    split->Parameters.InherentFilter = 0.25;
    split->Parameters.AddedAl = 0.25;
    auto whole = SyntheticState(75);
    whole->Parameters.InherentFilter = 0.5;
    ASSERT_TRUE(CalculateKermaWeights(*split).Ok());
    ASSERT_TRUE(CalculateKermaWeights(*whole).Ok());
    for (int i = 2; i <= 150; ++i)
        ASSERT_EQ(split->KermaWeights[i], whole->KermaWeights[i]) << "bin " << i;
    EXPECT_EQ(split->UnattenuatedKerma, whole->UnattenuatedKerma);
}

TEST(KermaWeights, ABinWithoutEmissionGetsWeightZeroAndStillBelongsToTheRange)
{
    // 80.5 kV: the range runs to bin 161, which the emission never reaches.
    auto state = SyntheticState(80.5);
    state->Parameters.InherentFilter = 0.25;
    state->TubeSpectrum[161] = 0.0;
    state->KermaWeights.fill(7.0);
    ASSERT_TRUE(CalculateKermaWeights(*state).Ok());
    EXPECT_EQ(state->KermaWeights[161], 0.0);
    EXPECT_EQ(state->KermaWeights[162], 7.0);
}

TEST(KermaWeights, ALowerVoltageAfterAHigherOneWritesOnlyItsOwnBins)
{
    // 60 kV after 100 kV: bins 121..200 keep the earlier weights, and the factors, whose sum
    // also ends at 2 * TubeVoltage, come out as on a fresh state.
    auto state = SyntheticState(100);
    state->Parameters.InherentFilter = 0.25;
    ASSERT_TRUE(CalculateKermaWeights(*state).Ok());
    const BinArray earlier = state->KermaWeights;

    state->Parameters.TubeVoltage = 60;
    ASSERT_TRUE(CalculateKermaWeights(*state).Ok());
    for (int i = 121; i <= 200; ++i)
        ASSERT_EQ(state->KermaWeights[i], earlier[i]) << "bin " << i;

    auto fresh = SyntheticState(60);
    fresh->Parameters.InherentFilter = 0.25;
    ASSERT_TRUE(CalculateKermaWeights(*fresh).Ok());
    for (int i = 2; i <= 120; ++i)
        ASSERT_EQ(state->KermaWeights[i], fresh->KermaWeights[i]) << "bin " << i;
    ASSERT_TRUE(CalculateSpectrumFactors(*state).Ok());
    ASSERT_TRUE(CalculateSpectrumFactors(*fresh).Ok());
    EXPECT_EQ(state->SpectrumFactors.Water, fresh->SpectrumFactors.Water);
    EXPECT_EQ(state->SpectrumFactors.SoftTissue, fresh->SpectrumFactors.SoftTissue);
    EXPECT_EQ(state->SpectrumFactors.Skin, fresh->SpectrumFactors.Skin);
}

struct RefusalCase
{
    const char* Name;
    void (*Setup)(CalculationState&);
    Limit Code;
    Subject About;
    double Value; // NaN: the reported value must be NaN
};

const RefusalCase RefusalCases[] = {
    {"voltage_so_low_no_bin_carries_kerma",
     [](CalculationState& s) { s.Parameters.TubeVoltage = 0.9; }, Limit::NoAirKerma, Subject::None,
     0.0},
    {"tube_spectrum_of_zeros", [](CalculationState& s) { s.TubeSpectrum.fill(0.0); },
     Limit::NoAirKerma, Subject::None, 0.0},
    {"non_finite_filter_thickness", [](CalculationState& s) { s.Parameters.AddedCu = Inf; },
     Limit::ParameterNotFinite, Subject::AddedCu, Inf},
    {"nan_inherent_filter", [](CalculationState& s) { s.Parameters.InherentFilter = NaN; },
     Limit::ParameterNotFinite, Subject::InherentFilter, NaN},
    {"non_finite_voltage", [](CalculationState& s) { s.Parameters.TubeVoltage = -Inf; },
     Limit::ParameterNotFinite, Subject::TubeVoltage, -Inf},
    // exp(+MuAl * 100 cm) overflows at the low bins.
    {"extreme_negative_aluminium_overflows_the_air_kerma",
     [](CalculationState& s) { s.Parameters.AddedAl = -100; }, Limit::AirKermaNotFinite,
     Subject::None, Inf},
    {"voltage_above_150kV", [](CalculationState& s) { s.Parameters.TubeVoltage = 150.5; },
     Limit::TubeVoltageAboveGrid, Subject::TubeVoltage, 150.5},
    {"voltage_a_hair_above_150kV",
     [](CalculationState& s) { s.Parameters.TubeVoltage = std::nextafter(150.0, 151.0); },
     Limit::TubeVoltageAboveGrid, Subject::TubeVoltage, std::nextafter(150.0, 151.0)},
};

class KermaWeightsRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(KermaWeightsRefusal, NamesTheLimitAndTheValue)
{
    const RefusalCase& c = GetParam();
    auto state = SyntheticState(75);
    c.Setup(*state);
    const Status status = CalculateKermaWeights(*state);
    EXPECT_EQ(status.Code, c.Code) << Describe(status);
    EXPECT_EQ(status.Subject, c.About);
    if (std::isnan(c.Value))
        EXPECT_TRUE(std::isnan(status.Value));
    else
        EXPECT_EQ(status.Value, c.Value);
}

INSTANTIATE_TEST_SUITE_P(KermaWeights, KermaWeightsRefusal, testing::ValuesIn(RefusalCases),
                         test::CaseName());

} // namespace
} // namespace kermacf
