// SPDX-License-Identifier: MIT
// The tube emission spectrum on a small synthetic table: which bins a setting fills (the loop end
// 2 V kept real, with V just short of the peak because pi is taken as 3.14159), one bin worked by
// hand, and the tungsten K lines against the continuum of the reference evaluation.

#include "model/emission.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "literal_model.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

std::unique_ptr<CalculationState> SyntheticState(double tubeVoltage, Rectification waveform)
{
    auto state = std::make_unique<CalculationState>();
    state->Table = test::SmoothTable();
    SetDefaults(*state);
    state->Parameters.TubeVoltage = tubeVoltage;
    state->Parameters.Rectification = waveform;
    return state;
}

// V at the 90 degree phase angle, as the model computes it.
double PeakVoltage(double tubeVoltage)
{
    return tubeVoltage * std::sin((3.14159 * 90) / 180);
}

struct RangeCase
{
    const char* Name;
    double TubeVoltage; // kV
    Rectification Waveform;
    int LastBin; // the last bin filled; 0 when none is
};

// Every waveform ends at 90 degrees, where V falls short of the tube voltage by less than
// 1e-10 kV: at a whole multiple of 0.5 kV the bin 2 * TubeVoltage is never reached.
const RangeCase RangeCases[] = {
    {"cp_75kV_fills_bins_2_to_149", 75, Rectification::ConstantPotential, 149},
    {"tp_75kV_fills_bins_2_to_149", 75, Rectification::ThreePhase12Peak, 149},
    {"sp_75kV_fills_bins_2_to_149", 75, Rectification::SinglePhaseFullWave, 149},
    {"cp_80p3kV_runs_to_bin_160", 80.3, Rectification::ConstantPotential, 160},
    {"cp_80p5kV_stops_at_bin_160", 80.5, Rectification::ConstantPotential, 160},
    {"cp_150kV_stops_at_bin_299", 150, Rectification::ConstantPotential, 299},
    {"cp_1p5kV_fills_bin_2_only", 1.5, Rectification::ConstantPotential, 2},
    {"cp_1kV_fills_nothing", 1, Rectification::ConstantPotential, 0},
    {"sp_1kV_fills_nothing", 1, Rectification::SinglePhaseFullWave, 0},
    {"negative_voltage_fills_nothing", -75, Rectification::ConstantPotential, 0},
};

class EmissionRange : public testing::TestWithParam<RangeCase>
{
};

TEST_P(EmissionRange, FillsBinsTwoToTheFloorOfTwiceThePeakVoltage)
{
    const RangeCase& c = GetParam();
    auto state = SyntheticState(c.TubeVoltage, c.Waveform);
    // What an earlier calculation left must not survive.
    state->TubeSpectrum.fill(7.0);

    ASSERT_TRUE(CalculateEmission(*state).Ok());

    EXPECT_EQ(state->TubeSpectrum[0], 7.0) << "entry 0 is never touched";
    EXPECT_EQ(state->TubeSpectrum[1], 0.0) << "bin 1 is never filled";
    for (int i = 2; i <= c.LastBin; ++i)
        EXPECT_GT(state->TubeSpectrum[i], 0.0) << "bin " << i;
    for (int i = std::max(c.LastBin + 1, 2); i <= BinCount; ++i)
        EXPECT_EQ(state->TubeSpectrum[i], 0.0) << "bin " << i;
}

INSTANTIATE_TEST_SUITE_P(Emission, EmissionRange, testing::ValuesIn(RangeCases), test::CaseName());

TEST(Emission, OneElectronStepWorkedByHand)
{
    // At 1.5 kV only bin 2 (E = 1 keV) is filled, by a single electron step at T = 1 keV
    // (T = 1.5 keV lies above V). With MuW = 0 there is no self-attenuation, A = 1, and x = 1:
    // ((1 + 511 / 1) F) / S with F = (0.03658 + 0.000029) (1 - 5.049 + 10.847 - 10.516 + 3.842)
    // and S = 1036.1 exp(-0.04695) + 202.41.
    auto state = SyntheticState(1.5, Rectification::ConstantPotential);
    state->Table.MuW.fill(0.0);
    ASSERT_TRUE(CalculateEmission(*state).Ok());

    const double F = (0.03658 + 0.000029) * (1 - 5.049 + 10.847 - 10.516 + 3.842);
    const double S = 1036.1 * std::exp(-0.04695) + 202.41;
    EXPECT_NEAR(state->TubeSpectrum[2], (512 * F) / S, 1e-15 * (512 * F) / S);
    EXPECT_EQ(state->TubeSpectrum[3], 0.0);
}

struct LineCase
{
    const char* Name;
    double TubeVoltage; // kV
};

// The lines are a share k % of the continuum sum of the phase angle, split 0.5048, 0.2908,
// 0.162 and 0.0424 over bins 119, 116, 134 and 138, added only when V > 70 kV (strictly).
const LineCase LineCases[] = {
    {"75kV_adds_the_four_lines", 75},
    {"80p3kV_adds_the_four_lines", 80.3},
    {"70kV_lies_just_below_the_threshold", 70},
    // k = (sqrt(8.79856 V - 595.149) - 4.55528) / 4.39928 is about -1.4e-5 just above 70 kV:
    // used as computed, it lowers the four bins.
    {"just_above_70kV_the_negative_share_lowers_the_line_bins", 70.00001},
};

class CharacteristicLines : public testing::TestWithParam<LineCase>
{
};

TEST_P(CharacteristicLines, AddTheirShareOfTheContinuumToTheFourBins)
{
    const double tubeVoltage = GetParam().TubeVoltage;
    auto state = SyntheticState(tubeVoltage, Rectification::ConstantPotential);
    ASSERT_TRUE(CalculateEmission(*state).Ok());

    // The continuum of the single phase angle, from the reference evaluation.
    const double V = PeakVoltage(tubeVoltage);
    const double cot = 1 / std::tan((3.14159 * state->Parameters.TargetAngle) / 180);
    BinArray continuum{};
    literal::PhaseContinuum(state->Table, V, cot, continuum);

    double continuumSum = 0;
    for (int i = 2; i <= 2 * V; ++i)
        continuumSum += continuum[i];
    const double k = V > 70 ? (std::sqrt(8.79856 * V - 595.149) - 4.55528) / 4.39928 : 0.0;
    const double P = continuumSum * k * 0.01;

    BinArray lineShare{};
    lineShare[119] = 0.5048;
    lineShare[116] = 0.2908;
    lineShare[134] = 0.162;
    lineShare[138] = 0.0424;
    for (int i = 2; i <= 2 * V; ++i) {
        const double excess = state->TubeSpectrum[i] - continuum[i];
        // The excess carries the rounding of the bin itself: 1e-12 of the continuum leaves room
        // for a core that sums the electron walk in another order, and is still far below the
        // smallest line share tested (about 1e-5 of a line bin just above 70 kV).
        EXPECT_NEAR(excess, lineShare[i] * P, 1e-12 * continuum[i]) << "bin " << i;
    }
    if (k < 0) {
        EXPECT_LT(state->TubeSpectrum[119], continuum[119]);
    }
}

INSTANTIATE_TEST_SUITE_P(Emission, CharacteristicLines, testing::ValuesIn(LineCases),
                         test::CaseName());

struct WaveformCase
{
    const char* Name;
    Rectification Waveform;
    int FirstAngle; // degrees; every set ends at 90
    int Step;       // degrees
    bool CurrentFollowsVoltage;
};

// The phase angles of each waveform and the relative tube current at each: 1 for constant
// potential and three-phase; for single-phase min(1, sin(a) / 0.75)^1.5, below 1 up to 48 degrees
// and exactly 1 from 50 degrees on (sin 48 = 0.743, sin 50 = 0.766).
const WaveformCase WaveformCases[] = {
    {"constant_potential_at_90_degrees", Rectification::ConstantPotential, 90, 1, false},
    {"three_phase_16_angles_from_75_degrees", Rectification::ThreePhase12Peak, 75, 1, false},
    {"single_phase_45_angles_from_2_degrees", Rectification::SinglePhaseFullWave, 2, 2, true},
};

class Waveform : public testing::TestWithParam<WaveformCase>
{
};

TEST_P(Waveform, SumsTheWeightedEmissionOfEveryPhaseAngleWithoutAveraging)
{
    // With MuW = 0 a phase angle's emission depends on its voltage alone, and bin 2 (1 keV) is
    // filled by every angle whose V reaches 1 kV. The sum is neither divided by the number of
    // angles nor by the sum of the weights.
    const WaveformCase& c = GetParam();
    auto state = SyntheticState(75, c.Waveform);
    state->Table.MuW.fill(0.0);
    ASSERT_TRUE(CalculateEmission(*state).Ok());

    double expected = 0;
    for (int a = c.FirstAngle; a <= 90; a += c.Step) {
        const double sine = std::sin((3.14159 * a) / 180);
        const double w = c.CurrentFollowsVoltage ? std::pow(std::min(1.0, sine / 0.75), 1.5) : 1.0;
        BinArray emission{};
        literal::PhaseContinuum(state->Table, 75 * sine, 0.0, emission);
        expected += w * emission[2];
    }
    EXPECT_PRED3(test::RelativelyClose, state->TubeSpectrum[2], expected, 1e-13);
}

INSTANTIATE_TEST_SUITE_P(Emission, Waveform, testing::ValuesIn(WaveformCases), test::CaseName());

} // namespace
} // namespace kermacf
