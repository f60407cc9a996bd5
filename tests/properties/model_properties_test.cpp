// SPDX-License-Identifier: MIT
// Properties of the whole calculation, checked over settings drawn within the limits (all three
// rectifications, 30-150 kV, target angles 6-25 degrees, 0-5 mm Al inherent and 0-10 mm Al added
// filtration, 0-1 mm Cu) on the committed coefficient table. The draw is seeded and uses its own
// mapping of the generator's bits, so every library gives the same settings; a failure names the
// setting it was found on.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/calculation_state.h"
#include "data/status.h"
#include "data/table_reader.h"
#include "factors/reference_factors.h"
#include "factors/spectrum_factors.h"
#include "model/beam_quality.h"
#include "model/emission.h"
#include "model/kerma_weights.h"
#include "model/spectrum.h"

namespace kermacf {
namespace {

constexpr std::uint64_t Seed = 20231222;

// Uniform in [0, 1) from the top 53 bits: the same on every standard library, unlike
// std::uniform_real_distribution.
double Unit(std::mt19937_64& generator)
{
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

// Uniform in [low, high], with each end itself drawn one time in sixteen, so that the limits of
// the range are met, not only its inside.
double Draw(std::mt19937_64& generator, double low, double high)
{
    switch (generator() % 16) {
    case 0:
        return low;
    case 1:
        return high;
    default:
        return low + (high - low) * Unit(generator);
    }
}

struct Setting
{
    Rectification Waveform;
    double TubeVoltageKv;
    double TargetAngleDeg;
    double InherentFilterMmAl;
    double AddedAlMm;
    double AddedCuMm;
};

std::string Describe(const Setting& s, int index)
{
    const auto text = [](double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        return std::string(buffer);
    };
    return "setting " + std::to_string(index) + " of seed " + std::to_string(Seed) +
           ": rectification " + std::to_string(static_cast<int>(s.Waveform)) + ", " +
           text(s.TubeVoltageKv) + " kV, target angle " + text(s.TargetAngleDeg) +
           " deg, inherent " + text(s.InherentFilterMmAl) + " mm Al, added " + text(s.AddedAlMm) +
           " mm Al and " + text(s.AddedCuMm) + " mm Cu";
}

std::vector<Setting> DrawSettings(int count)
{
    std::mt19937_64 generator(Seed);
    std::vector<Setting> settings;
    for (int k = 0; k < count; ++k) {
        Setting s{};
        s.Waveform = static_cast<Rectification>(1 + generator() % 3);
        s.TubeVoltageKv = Draw(generator, 30.0, 150.0);
        s.TargetAngleDeg = Draw(generator, 6.0, 25.0);
        s.InherentFilterMmAl = Draw(generator, 0.0, 5.0);
        s.AddedAlMm = Draw(generator, 0.0, 10.0);
        s.AddedCuMm = Draw(generator, 0.0, 1.0);
        settings.push_back(s);
    }
    return settings;
}

class ModelPropertiesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        auto table = std::make_unique<CoefficientTable>();
        loadResult_ = LoadCoefficientTable(*table, KERMACF_COMMITTED_TABLE);
        if (loadResult_.Ok)
            table_ = std::move(table);
    }

    static void TearDownTestSuite() { table_.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(table_) << kermacf::Describe(loadResult_.Error, KERMACF_COMMITTED_TABLE);
    }

    // A state holding the setting; filters entered in mm are stored as the fields store them.
    static std::unique_ptr<CalculationState> StateFor(const Setting& s)
    {
        auto state = std::make_unique<CalculationState>();
        state->Table = *table_;
        state->Parameters.Rectification = s.Waveform;
        state->Parameters.TubeVoltage = s.TubeVoltageKv;
        state->Parameters.TargetAngle = s.TargetAngleDeg;
        state->Parameters.InherentFilter = s.InherentFilterMmAl * 0.1;
        state->Parameters.AddedAl = s.AddedAlMm * 0.1;
        state->Parameters.AddedCu = s.AddedCuMm * 0.1;
        return state;
    }

    static inline std::unique_ptr<CoefficientTable> table_;
    static inline TableLoadResult loadResult_;
};

int LastBin(const CalculationState& state)
{
    return static_cast<int>(std::floor(2 * state.Parameters.TubeVoltage));
}

// First entry i >= 2 below `percent`: the bracket [i - 1, i] the half-value search stops in.
int CrossingStep(const BinArray& transmission, double percent)
{
    int i = 2;
    while (i <= BinCount && transmission[i] >= percent)
        ++i;
    return i;
}

// A practically unfiltered beam (more than 0.1 % of its air kerma below 2.5 keV) is the one
// refusal a setting within the limits may meet; such a setting is counted and left out.
bool Skipped(const Status& status, int& skipped)
{
    if (status.Code != Limit::LowEnergyKermaShare)
        return false;
    ++skipped;
    return true;
}

// The properties must still have been checked on most settings.
void ExpectFewSkipped(int skipped, int count)
{
    ::testing::Test::RecordProperty("SkippedUnfilteredSettings", skipped);
    EXPECT_LT(skipped, count / 4) << skipped << " of " << count << " settings were refused";
}

TEST_F(ModelPropertiesTest, EverySettingGivesFiniteResultsInsideTheirBrackets)
{
    constexpr int Count = 200;
    int skipped = 0;
    const std::vector<Setting> settings = DrawSettings(Count);
    for (int k = 0; k < Count; ++k) {
        SCOPED_TRACE(Describe(settings[k], k));
        const auto state = StateFor(settings[k]);
        const Status spectrum = CalculateSpectrum(*state);
        if (Skipped(spectrum, skipped))
            continue;
        ASSERT_TRUE(spectrum.Ok()) << kermacf::Describe(spectrum);

        // The air-kerma weights: non-negative, finite, summing to UnattenuatedKerma, which is 1.
        // The sum here is compensated (Neumaier), close to exact; the model's, taken in eight
        // lanes of at most 38 terms each, lies within about 40 roundings of it.
        double sum = 0.0;
        double compensation = 0.0;
        for (int i = 2; i <= LastBin(*state); ++i) {
            const double w = state->KermaWeights[i];
            ASSERT_TRUE(std::isfinite(w) && w >= 0.0) << "bin " << i << ": " << w;
            const double t = sum + w;
            compensation += std::fabs(sum) >= w ? (sum - t) + w : (w - t) + sum;
            sum = t;
        }
        EXPECT_NEAR(sum + compensation, state->UnattenuatedKerma, 5e-15);
        EXPECT_NEAR(state->UnattenuatedKerma, 1.0, 1e-12);

        // The transmission curve falls strictly from 100 %, every entry positive.
        CompleteTransmissionCurve(*state);
        EXPECT_LT(state->Transmission[1], 100.0);
        for (int k2 = 1; k2 < BinCount; ++k2)
            ASSERT_LT(state->Transmission[k2 + 1], state->Transmission[k2]) << "entry " << k2;
        EXPECT_GT(state->Transmission[BinCount], 0.0);

        // The half-value layer inside the steps that bracket 50 %.
        const int i = CrossingStep(state->Transmission, 50.0);
        ASSERT_LE(i, BinCount);
        EXPECT_TRUE(std::isfinite(state->Hvl));
        EXPECT_GE(state->Hvl, 0.01 * (i - 1));
        EXPECT_LE(state->Hvl, 0.01 * i);

        // The effective energy inside the bins whose MuAl brackets 0.693147 / Hvl.
        const double effectiveMu = 0.693147 / state->Hvl;
        int j = 2;
        while (j <= BinCount && effectiveMu <= state->Table.MuAl[j])
            ++j;
        ASSERT_LE(j, BinCount);
        EXPECT_TRUE(std::isfinite(state->EffectiveEnergy));
        EXPECT_GE(state->EffectiveEnergy, 0.5 * (j - 1) * (1 - 1e-14));
        EXPECT_LE(state->EffectiveEnergy, 0.5 * j * (1 + 1e-14));

        // Both kinds of factors finite and positive.
        const Status factors = CalculateSpectrumFactors(*state);
        ASSERT_TRUE(factors.Ok()) << kermacf::Describe(factors);
        for (const double f : {state->SpectrumFactors.Water, state->SpectrumFactors.SoftTissue,
                               state->SpectrumFactors.Skin})
            EXPECT_TRUE(std::isfinite(f) && f > 0.0) << f;
        const Status reference = CalculateReferenceFactors(*state);
        ASSERT_TRUE(reference.Ok()) << kermacf::Describe(reference);
        for (const double f : {state->ReferenceFactors.Water, state->ReferenceFactors.SoftTissue,
                               state->ReferenceFactors.Skin})
            EXPECT_TRUE(std::isfinite(f) && f > 0.0) << f;
    }
    ExpectFewSkipped(skipped, Count);
}

TEST_F(ModelPropertiesTest, AddingAluminiumNeverLowersTheHvl)
{
    constexpr int Count = 200;
    const std::vector<Setting> settings = DrawSettings(Count);
    std::mt19937_64 generator(Seed + 1);
    int skipped = 0;
    for (int k = 0; k < Count; ++k) {
        SCOPED_TRACE(Describe(settings[k], k));
        const auto state = StateFor(settings[k]);
        const Status status = CalculateSpectrum(*state);
        if (Skipped(status, skipped))
            continue;
        ASSERT_TRUE(status.Ok()) << kermacf::Describe(status);

        // The same emission behind more aluminium, from a hair to 2 mm more.
        const double moreMm = Draw(generator, 0.01, 2.0);
        auto harder = std::make_unique<CalculationState>(*state);
        harder->Parameters.AddedAl += moreMm * 0.1;
        ASSERT_TRUE(CalculateKermaWeights(*harder).Ok());
        ASSERT_TRUE(CalculateBeamQuality(*harder).Ok());
        EXPECT_GE(harder->Hvl, state->Hvl) << "with " << moreMm << " mm Al more";
    }
    ExpectFewSkipped(skipped, Count);
}

TEST_F(ModelPropertiesTest, SinglePhaseFullWaveHasALowerHvlThanConstantPotential)
{
    constexpr int Count = 40;
    const std::vector<Setting> settings = DrawSettings(Count);
    int skipped = 0;
    for (int k = 0; k < Count; ++k) {
        SCOPED_TRACE(Describe(settings[k], k));
        Setting constant = settings[k];
        constant.Waveform = Rectification::ConstantPotential;
        Setting singlePhase = settings[k];
        singlePhase.Waveform = Rectification::SinglePhaseFullWave;
        const auto a = StateFor(constant);
        const auto b = StateFor(singlePhase);
        const Status statusA = CalculateSpectrum(*a);
        const Status statusB = CalculateSpectrum(*b);
        if (Skipped(statusA, skipped) || Skipped(statusB, skipped))
            continue;
        ASSERT_TRUE(statusA.Ok()) << kermacf::Describe(statusA);
        ASSERT_TRUE(statusB.Ok()) << kermacf::Describe(statusB);
        EXPECT_LT(b->Hvl, a->Hvl);
    }
    ExpectFewSkipped(skipped, Count);
}

TEST_F(ModelPropertiesTest, ScalingTheEmittedSpectrumLeavesTheWeights)
{
    constexpr int Count = 100;
    const std::vector<Setting> settings = DrawSettings(Count);
    // A power of two scales every product exactly; the others round, by a few ulps at most.
    constexpr std::array<double, 4> Factors = {0.125, 1024.0, 3.7, 1e-3};
    for (int k = 0; k < Count; ++k) {
        SCOPED_TRACE(Describe(settings[k], k));
        const auto state = StateFor(settings[k]);
        ASSERT_TRUE(CalculateEmission(*state).Ok());
        auto scaled = std::make_unique<CalculationState>(*state);
        const double c = Factors[k % Factors.size()];
        for (double& value : scaled->TubeSpectrum)
            value *= c;
        ASSERT_TRUE(CalculateKermaWeights(*state).Ok());
        ASSERT_TRUE(CalculateKermaWeights(*scaled).Ok());
        const bool exact = c == 0.125 || c == 1024.0;
        for (int i = 2; i <= LastBin(*state); ++i) {
            const double w = state->KermaWeights[i];
            const double ws = scaled->KermaWeights[i];
            if (exact && w > 1e-290) // products near the subnormal range round differently
                ASSERT_EQ(ws, w) << "bin " << i << ", factor " << c;
            else
                ASSERT_NEAR(ws, w, 1e-13 * w + 1e-300) << "bin " << i << ", factor " << c;
        }
        EXPECT_NEAR(scaled->UnattenuatedKerma, state->UnattenuatedKerma, 1e-13);
    }
}

} // namespace
} // namespace kermacf
