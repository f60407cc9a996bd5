// SPDX-License-Identifier: MIT
// The fast emission path (electron-step terms tabulated once per calculation, self-attenuation by
// a running product reseeded every 128 steps, bins walking down together) and the aluminium steps
// against the reference evaluation of the formulas: a sweep over every waveform at every whole
// kV from 1 to 150 and at half and odd voltages, with the target angle and the filters taken in
// turn from lists spanning 6-90 degrees and the filter ranges; then target angles outside that
// span, where the path is negative or so steep that the recurrence must not be used.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "data/calculation_state.h"
#include "data/status.h"
#include "factors/all_factors.h"
#include "factors/display_format.h"
#include "factors/reference_factors.h"
#include "factors/spectrum_factors.h"
#include "literal_model.h"
#include "model/emission.h"
#include "model/spectrum.h"
#include "oracle_comparison.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

struct Setting
{
    std::string Name;
    BeamParameters Parameters;
};

constexpr Rectification Waveforms[] = {Rectification::ConstantPotential,
                                       Rectification::ThreePhase12Peak,
                                       Rectification::SinglePhaseFullWave};
constexpr const char* WaveformTags[] = {"cp", "tp", "sp"};

constexpr double Angles[] = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17.5, 20, 22.5,
                             25, 30, 35, 40, 45, 50, 60, 70, 75, 80, 85, 89,   90};

struct Filter
{
    double InherentMm; // mm Al
    double AddedAlMm;  // mm Al
    double AddedCuMm;  // mm Cu
};

constexpr Filter Filters[] = {{2.5, 1.0, 0},   {0.5, 0, 0},     {1.0, 0, 0},    {2.5, 0, 0},
                              {3.0, 2.0, 0.1}, {2.5, 5.0, 0.3}, {1.5, 10, 0},   {2.5, 1.0, 1.0},
                              {0, 10, 0.5},    {5.0, 0, 0},     {2.0, 3.0, 0.2}};

// Every whole kV from 1 to 150 (each moves the end of the walk, and with it the rows where the
// running products are reseeded), the half kV every tenth, and odd values whose walks end off the
// 0.5 keV lattice.
std::vector<double> SweepVoltages()
{
    std::vector<double> voltages;
    for (int kV = 1; kV <= 150; ++kV)
        voltages.push_back(kV);
    for (int kV = 5; kV < 150; kV += 10)
        voltages.push_back(kV + 0.5);
    for (const double odd : {2.7, 33.3, 64.1, 70.01, 80.3, 99.9, 110.7, 120.7, 133.3, 149.9})
        voltages.push_back(odd);
    return voltages;
}

std::string Text(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.')
            c = 'p';
    return text;
}

// Each voltage of each waveform meets an angle and a filter in turn, so that every angle and
// every filter is met at low, middle and high voltages of every waveform.
std::vector<Setting> Sweep()
{
    std::vector<Setting> settings;
    const std::vector<double> voltages = SweepVoltages();
    for (int w = 0; w < 3; ++w) {
        for (std::size_t n = 0; n < voltages.size(); ++n) {
            const double angle = Angles[(5 * n + 11 * w) % std::size(Angles)];
            const Filter& f = Filters[(3 * n + w) % std::size(Filters)];
            BeamParameters p;
            p.Rectification = Waveforms[w];
            p.TubeVoltage = voltages[n];
            p.TargetAngle = angle;
            p.InherentFilter = f.InherentMm * 0.1;
            p.AddedAl = f.AddedAlMm * 0.1;
            p.AddedCu = f.AddedCuMm * 0.1;
            settings.push_back({std::string(WaveformTags[w]) + "_" + Text(voltages[n]) + "kV_" +
                                    Text(angle) + "deg_" + Text(f.InherentMm) + "_" +
                                    Text(f.AddedAlMm) + "_" + Text(f.AddedCuMm) + "mm",
                                p});
        }
    }
    return settings;
}

// The refusals met before the emission is computed; the reference then has no tube spectrum.
bool RefusedBeforeEmission(Limit limit)
{
    return limit == Limit::ParameterNotFinite || limit == Limit::TubeVoltageAboveGrid ||
           limit == Limit::TubeVoltageBelowFactorRange || limit == Limit::TargetAngleTangentZero;
}

// Equal (infinities of one sign included), both not a number, or relatively close.
bool SameOrClose(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || test::RelativelyClose(a, b, test::OracleTolerance);
}

// The emission of the core and of the reference, bin by bin, computed directly when the whole
// road refuses before it gets there.
void ExpectSameTubeSpectrum(const BeamParameters& p, const literal::Result& expected)
{
    auto state = std::make_unique<CalculationState>();
    state->Table = test::RealTable();
    state->Parameters = p;
    BinArray reference = expected.TubeSpectrum;
    if (RefusedBeforeEmission(expected.Refusal)) {
        if (!CalculateEmission(*state).Ok())
            return; // the emission's own limits: a voltage above the grid, no tangent
        literal::Emission(test::RealTable(), p, reference);
    } else {
        ASSERT_TRUE(CalculateEmission(*state).Ok());
    }
    for (int i = 0; i <= BinCount; ++i)
        EXPECT_PRED2(SameOrClose, state->TubeSpectrum[i], reference[i]) << "TubeSpectrum bin " << i;
}

// The calculate and reference roads: the same refusal, or results within the tolerance and the
// same text on the windows (the emission is compared on its own above).
void ExpectSameResults(const BeamParameters& p, const literal::Result& expected)
{
    auto state = std::make_unique<CalculationState>();
    state->Table = test::RealTable();
    state->Parameters = p;
    const Status status = CalculateAllFactors(*state);
    test::ExpectMatchesReference(*state, status, expected, test::TubeSpectrumCheck::Skip);
}

class FastPathSweep : public testing::TestWithParam<Setting>
{
};

TEST_P(FastPathSweep, ReproducesTheFormulasInEveryBinAndEveryShownDigit)
{
    const BeamParameters& p = GetParam().Parameters;
    const literal::Result expected = literal::Evaluate(test::RealTable(), p);
    ExpectSameTubeSpectrum(p, expected);
    ExpectSameResults(p, expected);
}

INSTANTIATE_TEST_SUITE_P(FastPath, FastPathSweep, testing::ValuesIn(Sweep()),
                         [](const testing::TestParamInfo<Setting>& info) {
                             return info.param.Name;
                         });

struct AngleCase
{
    const char* Name;
    Rectification Waveform;
    double TubeVoltage; // kV
    double TargetAngle; // degrees
};

// At 90 degrees the path is tiny, Q lies within 1e-11 of 1 and its rounding acts in the same
// direction at every step, so the running products drift fastest there, the more the longer the
// walk: with the step factor Q itself rounded (not carried as Q - 1) and no exact evaluations on
// the way, bin 3 at 149 kV would be off by 2e-12.
// Below 6 degrees the attenuation along the walk is steep and most products underflow; above 90
// degrees (and below 0) the path is negative, A exceeds 1 and the recurrence is not used; near
// 180 and just below 0 the formula's exponential overflows, and the calculation must be refused
// as the formula's infinities make it, not turned into a number or a NaN from 0 times infinity
// (at 180 degrees, whose tangent is about -3e-6 since pi is taken as 3.14159, a step factor Q
// would underflow to 0 while R overflows).
const AngleCase AngleCases[] = {
    {"cp_149kV_90_degrees_drifts_fastest", Rectification::ConstantPotential, 149, 90},
    {"cp_150kV_89_degrees", Rectification::ConstantPotential, 150, 89},
    {"sp_150kV_90_degrees", Rectification::SinglePhaseFullWave, 150, 90},
    {"sp_150kV_half_a_degree", Rectification::SinglePhaseFullWave, 150, 0.5},
    {"cp_150kV_1_degree", Rectification::ConstantPotential, 150, 1},
    {"tp_120kV_3_degrees", Rectification::ThreePhase12Peak, 120, 3},
    {"cp_75kV_91_degrees", Rectification::ConstantPotential, 75, 91},
    {"sp_150kV_135_degrees", Rectification::SinglePhaseFullWave, 150, 135},
    {"tp_100kV_minus_12_degrees", Rectification::ThreePhase12Peak, 100, -12},
    {"cp_150kV_179p99_degrees_overflows", Rectification::ConstantPotential, 150, 179.99},
    {"tp_150kV_180_degrees_overflows", Rectification::ThreePhase12Peak, 150, 180},
    {"sp_80kV_minus_0p01_degrees_overflows", Rectification::SinglePhaseFullWave, 80, -0.01},
};

class FastPathAngles : public testing::TestWithParam<AngleCase>
{
};

TEST_P(FastPathAngles, GivesTheFormulasValuesOrTheirRefusal)
{
    const AngleCase& c = GetParam();
    BeamParameters p = DefaultBeamParameters();
    p.Rectification = c.Waveform;
    p.TubeVoltage = c.TubeVoltage;
    p.TargetAngle = c.TargetAngle;
    const literal::Result expected = literal::Evaluate(test::RealTable(), p);
    ExpectSameTubeSpectrum(p, expected);
    ExpectSameResults(p, expected);
}

INSTANTIATE_TEST_SUITE_P(FastPath, FastPathAngles, testing::ValuesIn(AngleCases), test::CaseName());

} // namespace
} // namespace kermacf
