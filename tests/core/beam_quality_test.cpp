// SPDX-License-Identifier: MIT
// Half-value layer and effective energy on synthetic air-kerma spectra where the answer is known
// in closed form: a one-bin spectrum is a pure exponential in aluminium, a transmission of
// exactly 50 % gives f = 0, a MuAl exactly equal to the effective coefficient gives q = 1.

#include "model/beam_quality.h"

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "case_name.h"
#include "model/emission.h"
#include "model/kerma_weights.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

// A state whose air kerma sits in bin b alone (KermaSpectrum[b] = 1, UnattenuatedKerma = 1),
// with MuAl = muAtB * b / i: falling steadily, and a power law of the energy, on which the
// log-log interpolation of the effective energy is exact. The range covers every bin.
std::unique_ptr<CalculationState> OneBinState(int b, double muAtB)
{
    auto state = std::make_unique<CalculationState>();
    state->Parameters.TubeVoltage = 150;
    for (int i = 1; i <= BinCount; ++i)
        state->Table.MuAl[i] = muAtB * b / i;
    state->KermaSpectrum[b] = 1.0;
    state->UnattenuatedKerma = 1.0;
    return state;
}

struct OneBinCase
{
    const char* Name;
    int Bin;
    double MuAl; // 1/cm at that bin
};

const OneBinCase OneBinCases[] = {
    {"one_bin_at_30keV", 60, 16},
    // Transmission[1] = 100 exp(-2) is already below 50: the bracket stops at 2 and the line
    // through entries 1 and 2 extrapolates to ln 2 / 200 = 0.0035 cm.
    {"half_value_point_before_the_first_step", 40, 200},
};

class OneBinSpectrum : public testing::TestWithParam<OneBinCase>
{
};

TEST_P(OneBinSpectrum, IsAPureExponentialInAluminium)
{
    const OneBinCase& c = GetParam();
    auto state = OneBinState(c.Bin, c.MuAl);
    state->Transmission.fill(-1.0);
    ASSERT_TRUE(CalculateBeamQuality(*state).Ok());

    // Every one of the 300 entries is written: 100 exp(-0.01 MuAl[b])^k.
    const double stepFactor = std::exp(-c.MuAl * 0.01);
    double expected = 100;
    for (int k = 1; k <= 300; ++k) {
        expected *= stepFactor;
        ASSERT_PRED3(test::RelativelyClose, state->Transmission[k], expected, 1e-13) << "k " << k;
    }
    EXPECT_EQ(state->Transmission[0], -1.0) << "entry 0 is never written";

    // The log-linear interpolation is exact on an exponential: Hvl = ln 2 / MuAl[b].
    EXPECT_PRED3(test::RelativelyClose, state->Hvl, std::numbers::ln2 / c.MuAl, 1e-12);

    // EffectiveMu = 0.693147 / Hvl lies just below MuAl[b], since 0.693147 < ln 2; on the power
    // law the bracket b, b + 1 then gives E = 0.5 b * (MuAl[b] / EffectiveMu), a hair above the
    // bin's energy.
    const double expectedEnergy = 0.5 * c.Bin * (std::numbers::ln2 / 0.693147);
    EXPECT_PRED3(test::RelativelyClose, state->EffectiveEnergy, expectedEnergy, 1e-12);
    EXPECT_GT(state->EffectiveEnergy, 0.5 * c.Bin);
}

INSTANTIATE_TEST_SUITE_P(BeamQuality, OneBinSpectrum, testing::ValuesIn(OneBinCases),
                         test::CaseName());

// A one-bin spectrum at bin 40 (MuAl 10 / cm there, falling as the cube of the energy) whose
// UnattenuatedKerma is set to twice the kerma left after k steps, multiplied in place as the
// model does: Transmission[k] is then exactly 50.
constexpr int HalfBin = 40;

std::unique_ptr<CalculationState> ExactlyHalfAtStep(int k)
{
    auto state = std::make_unique<CalculationState>();
    state->Parameters.TubeVoltage = 150;
    for (int i = 1; i <= BinCount; ++i)
        state->Table.MuAl[i] = 10 * std::pow(double(HalfBin) / i, 3);
    state->KermaSpectrum[HalfBin] = 1.0;
    double left = 1.0;
    for (int step = 1; step <= k; ++step)
        left = left * std::exp((-state->Table.MuAl[HalfBin]) * 0.01);
    state->UnattenuatedKerma = 2 * left;
    return state;
}

class ExactlyHalf : public testing::TestWithParam<int>
{
};

TEST_P(ExactlyHalf, GivesFZeroAndAnHvlOfExactlyKSteps)
{
    const int k = GetParam();
    auto state = ExactlyHalfAtStep(k);
    ASSERT_TRUE(CalculateBeamQuality(*state).Ok());
    ASSERT_EQ(state->Transmission[k], 50.0) << "the steps are applied cumulatively in place";
    ASSERT_LT(state->Transmission[k + 1], 50.0);
    // An entry of exactly 50 does not stop the search; the next one does, and f = 0.
    EXPECT_EQ(state->Hvl, k * 0.01);
}

INSTANTIATE_TEST_SUITE_P(BeamQuality, ExactlyHalf, testing::Values(1, 7, 299),
                         [](const testing::TestParamInfo<int>& info) {
                             return "at_step_" + std::to_string(info.param);
                         });

struct EqualMuCase
{
    const char* Name;
    int EqualBins;    // bins from 41 on whose MuAl equals 0.693147 / Hvl
    double EnergyKeV; // expected effective energy
};

// Hvl = 0.07 cm exactly (above). A MuAl equal to EffectiveMu = 0.693147 / Hvl does not stop the
// energy bracket: it stops at the first bin below, with q = 1, at the energy of the last equal
// bin. A plateau of two equal bins shows it: a search that stopped at an equal bin would give
// q = 0 at bin 41, half a keV lower.
const EqualMuCase EqualMuCases[] = {
    {"one_bin_equal_gives_q_1", 1, 0.5 * 41},
    {"two_bins_equal_the_bracket_passes_both", 2, 0.5 * 42},
};

class EqualMu : public testing::TestWithParam<EqualMuCase>
{
};

TEST_P(EqualMu, ABinEqualToTheEffectiveCoefficientDoesNotStopTheBracket)
{
    const EqualMuCase& c = GetParam();
    auto state = ExactlyHalfAtStep(7);
    for (int j = HalfBin + 1; j <= HalfBin + c.EqualBins; ++j)
        state->Table.MuAl[j] = 0.693147 / (7 * 0.01);
    ASSERT_TRUE(CalculateBeamQuality(*state).Ok());
    ASSERT_EQ(state->Hvl, 7 * 0.01);
    EXPECT_NEAR(state->EffectiveEnergy, c.EnergyKeV, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(BeamQuality, EqualMu, testing::ValuesIn(EqualMuCases), test::CaseName());

struct RefusalCase
{
    const char* Name;
    std::unique_ptr<CalculationState> (*Make)();
    Limit Code;
    Subject About;
    int Bin;
    double Value;     // the expected reported value
    double Tolerance; // relative
};

const RefusalCase RefusalCases[] = {
    // Half the air kerma in a bin that aluminium does not attenuate, the rest gone after the
    // first step: the curve stays at exactly 50 % through all 300 steps.
    {"transmission_stays_at_exactly_50_through_3cm",
     [] {
         auto s = OneBinState(40, 10);
         s->KermaSpectrum[40] = 0.5;
         s->Table.MuAl[40] = 0;
         s->KermaSpectrum[60] = 0.5;
         s->Table.MuAl[60] = 1e6;
         return s;
     },
     Limit::HvlBeyondCurve, Subject::Transmission, 300, 50, 0},
    // 60 % gone after the first step, 40 % with MuAl 2.5: entries 1 and 2 lie below 50 % on a
    // shallow line that extrapolates to Hvl = -0.01 ln(1.25) / 0.025 = -0.4 ln 1.25 cm.
    {"soft_beam_extrapolates_to_a_negative_hvl",
     [] {
         auto s = OneBinState(40, 2.5);
         s->KermaSpectrum[40] = 0.4;
         s->KermaSpectrum[60] = 0.6;
         s->Table.MuAl[60] = 1e6;
         return s;
     },
     Limit::HvlNotPositive, Subject::None, 0, -0.4 * std::log(1.25), 1e-12},
    // MuAl 1 / cm everywhere: EffectiveMu = 0.693147 / ln 2 lies just below every MuAl.
    {"no_aluminium_coefficient_below_the_effective_one",
     [] {
         auto s = OneBinState(40, 1);
         s->Table.MuAl.fill(1.0);
         return s;
     },
     Limit::NoEnergyBracket, Subject::MuAl, 300, 0.693147 / std::numbers::ln2, 1e-12},
    // 40 % in a bin that aluminium does not attenuate, the rest gone after the first step:
    // entries 1 and 2 are both 40, and the line through them never reaches 50 %.
    {"flat_transmission_below_50_percent",
     [] {
         auto s = OneBinState(40, 10);
         s->KermaSpectrum[40] = 0.4;
         s->Table.MuAl[40] = 0;
         s->KermaSpectrum[60] = 0.6;
         s->Table.MuAl[60] = 1e6;
         return s;
     },
     Limit::HvlNotPositive, Subject::None, 0, std::numeric_limits<double>::infinity(), 0},
    // MuAl[1] = MuAl[2] below EffectiveMu: the bracket at bin 2 has no slope in ln MuAl.
    {"equal_aluminium_coefficients_at_bins_1_and_2",
     [] {
         auto s = OneBinState(40, 100);
         s->Table.MuAl[1] = 1;
         s->Table.MuAl[2] = 1;
         return s;
     },
     Limit::EffectiveEnergyOutOfRange, Subject::None, 0, std::numeric_limits<double>::infinity(),
     0},
    {"no_unattenuated_kerma",
     [] {
         auto s = OneBinState(40, 10);
         s->UnattenuatedKerma = 0;
         return s;
     },
     Limit::NoAirKerma, Subject::None, 0, 0, 0},
    {"zero_transmission_at_the_half_value_bracket", [] { return OneBinState(40, 1e6); },
     Limit::NonPositiveCoefficient, Subject::Transmission, 1, 0, 0},
    {"zero_aluminium_coefficient_at_the_energy_bracket",
     [] {
         auto s = OneBinState(40, 10);
         s->Table.MuAl[41] = 0;
         return s;
     },
     Limit::NonPositiveCoefficient, Subject::MuAl, 41, 0, 0},
    {"negative_aluminium_coefficient_at_the_energy_bracket",
     [] {
         auto s = OneBinState(40, 10);
         s->Table.MuAl[41] = -1;
         return s;
     },
     Limit::NonPositiveCoefficient, Subject::MuAl, 41, -1, 0},
    // The bracket stops at bin 2 and takes MuAl[1], never compared, as its lower end: with
    // MuAl[1] = 1.01 and MuAl[2] = 1 against EffectiveMu ~ 100, q ~ 463 and E = 2^-q keV.
    {"effective_energy_below_0_5keV",
     [] {
         auto s = OneBinState(40, 100);
         s->Table.MuAl[1] = 1.01;
         s->Table.MuAl[2] = 1;
         return s;
     },
     Limit::EffectiveEnergyOutOfRange, Subject::None, 0,
     std::exp(-std::log(100 * 0.693147 / std::numbers::ln2) / std::log(1.01) * std::numbers::ln2),
     1e-9},
    // The same with MuAl[1] = 0.99: q ~ -458 and E = 2^458 keV.
    {"effective_energy_at_or_above_150keV",
     [] {
         auto s = OneBinState(40, 100);
         s->Table.MuAl[1] = 0.99;
         s->Table.MuAl[2] = 1;
         return s;
     },
     Limit::EffectiveEnergyOutOfRange, Subject::None, 0,
     std::exp(std::log(100 * 0.693147 / std::numbers::ln2) / std::log(1 / 0.99) *
              std::numbers::ln2),
     1e-9},
    {"tube_voltage_above_150kV",
     [] {
         auto s = OneBinState(40, 10);
         s->Parameters.TubeVoltage = 151;
         return s;
     },
     Limit::TubeVoltageAboveGrid, Subject::TubeVoltage, 0, 151, 0},
};

class BeamQualityRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(BeamQualityRefusal, NamesTheLimitAndTheValue)
{
    const RefusalCase& c = GetParam();
    // A curve stopped early refuses alike.
    for (const CurveExtent extent :
         {CurveExtent::Whole, CurveExtent::ToQuarterValue, CurveExtent::ToHalfValue}) {
        auto state = c.Make();
        const Status status = CalculateBeamQuality(*state, extent);
        EXPECT_EQ(status.Code, c.Code) << Describe(status);
        EXPECT_EQ(status.Subject, c.About);
        EXPECT_EQ(status.Bin, c.Bin);
        EXPECT_PRED3(test::RelativelyClose, status.Value, c.Value, c.Tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(BeamQuality, BeamQualityRefusal, testing::ValuesIn(RefusalCases),
                         test::CaseName());

struct StoppedCurveCase
{
    const char* Name;
    double TubeVoltage;
    Rectification Waveform;
    double AddedAlCm;
    double AddedCuCm;
};

// Beams of the real table from soft to hard: the 25 % point from early in the curve to late.
const StoppedCurveCase StoppedCurveCases[] = {
    {"soft_40kV", 40, Rectification::ConstantPotential, 0.0, 0.0},
    {"defaults_75kV", 75, Rectification::ConstantPotential, 0.1, 0.0},
    {"single_phase_150kV", 150, Rectification::SinglePhaseFullWave, 0.1, 0.0},
    {"hard_150kV_copper", 150, Rectification::ThreePhase12Peak, 0.3, 0.05},
};

class StoppedCurve : public testing::TestWithParam<StoppedCurveCase>
{
};

TEST_P(StoppedCurve, GivesTheWholeCurvesResultsAndRunsOnToIt)
{
    const StoppedCurveCase& c = GetParam();
    CalculationState filtered;
    filtered.Table = test::RealTable();
    SetDefaults(filtered);
    filtered.Parameters.TubeVoltage = c.TubeVoltage;
    filtered.Parameters.Rectification = c.Waveform;
    filtered.Parameters.AddedAl = c.AddedAlCm;
    filtered.Parameters.AddedCu = c.AddedCuCm;
    ASSERT_TRUE(CalculateEmission(filtered).Ok());
    ASSERT_TRUE(CalculateKermaWeights(filtered).Ok());

    CalculationState whole = filtered;
    ASSERT_TRUE(CalculateBeamQuality(whole, CurveExtent::Whole).Ok());
    ASSERT_EQ(whole.TransmissionStepsDone, 300);
    for (const auto& [extent, percent] : {std::pair{CurveExtent::ToQuarterValue, 25.0},
                                          std::pair{CurveExtent::ToHalfValue, 50.0}}) {
        CalculationState stopped = filtered;
        ASSERT_TRUE(CalculateBeamQuality(stopped, extent).Ok());
        EXPECT_EQ(stopped.Hvl, whole.Hvl);
        EXPECT_EQ(stopped.EffectiveEnergy, whole.EffectiveEnergy);
        // It ends with the pass of six steps that holds the first entry below the percentage.
        const int done = stopped.TransmissionStepsDone;
        ASSERT_LT(done, 300) << percent;
        EXPECT_EQ(done % 6, 0);
        int first = 2;
        while (whole.Transmission[first] >= percent)
            ++first;
        EXPECT_EQ(done, (first + 5) / 6 * 6) << percent;
        for (int k = 1; k <= done; ++k)
            ASSERT_EQ(stopped.Transmission[k], whole.Transmission[k]) << percent << " step " << k;

        // The quarter point read from a curve stopped at the half-value layer, and a point
        // beyond both, run the curve on: then it is the whole curve to the last bit.
        for (const double asked : {25.0, 10.0}) {
            const ThicknessResult fromStopped = ThicknessAtTransmission(stopped, asked);
            const ThicknessResult fromWhole = ThicknessAtTransmission(whole, asked);
            ASSERT_EQ(fromStopped.Ok, fromWhole.Ok) << asked;
            EXPECT_EQ(fromStopped.ThicknessCm, fromWhole.ThicknessCm) << asked;
        }
        ASSERT_EQ(stopped.TransmissionStepsDone, 300);
        for (int i = 0; i <= BinCount; ++i) {
            ASSERT_EQ(stopped.Transmission[i], whole.Transmission[i]) << percent << " step " << i;
            ASSERT_EQ(stopped.KermaSpectrum[i], whole.KermaSpectrum[i]) << percent << " bin " << i;
        }
    }

    // Run on from the half-value layer to the quarter point, a curve is the one that stops there.
    CalculationState quarter = filtered;
    CalculationState half = filtered;
    ASSERT_TRUE(CalculateBeamQuality(quarter, CurveExtent::ToQuarterValue).Ok());
    ASSERT_TRUE(CalculateBeamQuality(half, CurveExtent::ToHalfValue).Ok());
    CompleteTransmissionCurve(half, CurveExtent::ToQuarterValue);
    ASSERT_EQ(half.TransmissionStepsDone, quarter.TransmissionStepsDone);
    for (int i = 0; i <= BinCount; ++i)
        ASSERT_EQ(half.KermaSpectrum[i], quarter.KermaSpectrum[i]) << "bin " << i;
}

INSTANTIATE_TEST_SUITE_P(BeamQuality, StoppedCurve, testing::ValuesIn(StoppedCurveCases),
                         test::CaseName());

} // namespace
} // namespace kermacf
