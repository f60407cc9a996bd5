// SPDX-License-Identifier: MIT
// The copper quantities of a beam on the committed table: the first HVL in copper against an
// exact solve of the air-kerma transmission through the table's copper, the aluminium equivalent
// of the added copper against an exact solve of equal transmissions, both exact on a beam of one
// energy, and the 5 % rule of a measured second HVL.
#include "model/copper_quality.h"

#include <cmath>

#include <gtest/gtest.h>

#include "case_name.h"
#include "model/beam_descriptors.h"
#include "model/spectrum.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

struct BeamCase
{
    const char* Name;
    double kV;
    Rectification Waveform;
    double InherentMm;
    double AddedAlMm;
    double AddedCuMm;
};

const BeamCase Beams[] = {
    // Soft beams whose HVL in copper is below 5 um, or whose curve bends where the spectrum
    // straddles copper's K edge at 8.98 keV: a stepped curve was 6 % and 2.5 % off there.
    {"At10kVBelowOneStepOfCopper", 10, Rectification::ConstantPotential, 1, 0, 0},
    {"At10kVAcrossTheCopperKEdge", 10, Rectification::ConstantPotential, 0.3, 0, 0},
    {"At40kVSinglePhase", 40, Rectification::SinglePhaseFullWave, 2.5, 0, 0},
    {"At50kV", 50, Rectification::ConstantPotential, 2.5, 0, 0},
    {"At80kV", 80, Rectification::ConstantPotential, 2.5, 1, 0},
    {"At80kVWith01mmCu", 80, Rectification::ConstantPotential, 2.5, 1, 0.1},
    {"At100kVThreePhaseWith02mmCu", 100, Rectification::ThreePhase12Peak, 3, 0, 0.2},
    {"At120kVWith1mmCu", 120, Rectification::ConstantPotential, 2.5, 1, 1},
    {"At150kVWith03mmCu", 150, Rectification::ConstantPotential, 2.5, 0, 0.3},
};

CalculationState Calculated(const BeamCase& beam)
{
    CalculationState state;
    state.Table = test::RealTable();
    state.Parameters = {12.0,    beam.InherentMm * 0.1, beam.AddedAlMm * 0.1, beam.AddedCuMm * 0.1,
                        beam.kV, beam.Waveform};
    EXPECT_TRUE(CalculateSpectrum(state).Ok()) << beam.Name;
    return state;
}

// The air-kerma transmission of `weights` behind `cm` of a material with coefficients `mu`.
long double Transmission(const BinArray& weights, const BinArray& mu, int lastBin, long double cm)
{
    long double behind = 0;
    long double total = 0;
    for (int i = 2; i <= lastBin; ++i) {
        behind += weights[i] * std::exp(-mu[i] * cm);
        total += weights[i];
    }
    return behind / total;
}

// The thickness (cm) at which that transmission falls to `target`, by bisection.
long double Solve(const BinArray& weights, const BinArray& mu, int lastBin, long double target)
{
    long double low = 0;
    long double high = 10;
    for (int k = 0; k < 200; ++k) {
        const long double middle = (low + high) / 2;
        (Transmission(weights, mu, lastBin, middle) > target ? low : high) = middle;
    }
    return (low + high) / 2;
}

class CopperQuality : public ::testing::TestWithParam<BeamCase>
{
};

TEST_P(CopperQuality, HalfValueLayerAgreesWithAnExactSolve)
{
    const CalculationState state = Calculated(GetParam());
    const int lastBin = static_cast<int>(2 * GetParam().kV);
    const double exactMm =
        static_cast<double>(Solve(state.KermaWeights, state.Table.MuCu, lastBin, 0.5L) * 10);
    const std::optional<double> hvlCu = CopperHalfValueLayerMm(state);
    ASSERT_TRUE(hvlCu.has_value());
    EXPECT_NEAR(*hvlCu, exactMm, 1e-12 * exactMm);
    // The search starts from the copper HVL at the effective energy: one far before the root,
    // one far beyond it (where the soft bins are gone), and none give the same thickness.
    for (const double startKeV : {1.0, 0.5 * lastBin - 0.5, 0.0}) {
        CalculationState moved = state;
        moved.EffectiveEnergy = startKeV;
        const std::optional<double> fromThere = CopperHalfValueLayerMm(moved);
        ASSERT_TRUE(fromThere.has_value()) << "from " << startKeV << " keV";
        EXPECT_NEAR(*fromThere, exactMm, 1e-12 * exactMm) << "from " << startKeV << " keV";
    }
}

TEST_P(CopperQuality, AluminiumEquivalentTransmitsAsTheCopperDoes)
{
    const BeamCase& beam = GetParam();
    const CalculationState state = Calculated(beam);
    const int lastBin = static_cast<int>(2 * beam.kV);
    // The beam in front of the copper, formed here from the tube spectrum.
    BinArray incident{};
    for (int i = 2; i <= lastBin; ++i)
        incident[i] = state.TubeSpectrum[i] *
                      std::exp(-state.Table.MuAl[i] * (beam.InherentMm + beam.AddedAlMm) * 0.1) *
                      state.Table.MuenAir[i];
    const long double copper =
        Transmission(incident, state.Table.MuCu, lastBin, beam.AddedCuMm * 0.1L);
    const double exactMm =
        static_cast<double>(Solve(incident, state.Table.MuAl, lastBin, copper) * 10);
    const TotalFiltration filtration = TotalFiltrationOf(state);
    ASSERT_TRUE(filtration.CopperEquivalentMm.has_value());
    EXPECT_NEAR(*filtration.CopperEquivalentMm, exactMm, 1e-12 * exactMm + 1e-15);
    EXPECT_DOUBLE_EQ(filtration.AluminiumMm, beam.InherentMm + beam.AddedAlMm);
    EXPECT_DOUBLE_EQ(*filtration.TotalMm(),
                     filtration.AluminiumMm + *filtration.CopperEquivalentMm);
    // Copper attenuates per mm far more than aluminium in a diagnostic beam.
    if (beam.AddedCuMm > 0)
        EXPECT_GT(*filtration.CopperEquivalentMm, 5 * beam.AddedCuMm);
    else
        EXPECT_EQ(*filtration.CopperEquivalentMm, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Beams, CopperQuality, ::testing::ValuesIn(Beams), test::CaseName{});

// A beam of one energy: the copper HVL is ln 2 / MuCu there (the interpolation is exact on a
// pure exponential), and the aluminium equivalent of t of copper is t MuCu / MuAl.
TEST(CopperQualityOneEnergy, ExactOnAPureExponential)
{
    constexpr int Bin = 120; // 60 keV
    CalculationState state;
    state.Table = test::SmoothTable();
    state.Parameters.TubeVoltage = 80;
    state.Parameters.InherentFilter = 0.25;
    state.Parameters.AddedCu = 0.02;
    state.KermaWeights[Bin] = 1.0;
    state.TubeSpectrum[Bin] = 3.0;
    const std::optional<double> hvlCu = CopperHalfValueLayerMm(state);
    ASSERT_TRUE(hvlCu.has_value());
    EXPECT_NEAR(*hvlCu, std::log(2.0) / state.Table.MuCu[Bin] * 10, 1e-9);
    const std::optional<double> equivalent = CopperAluminiumEquivalentMm(state);
    ASSERT_TRUE(equivalent.has_value());
    EXPECT_NEAR(*equivalent, 0.2 * state.Table.MuCu[Bin] / state.Table.MuAl[Bin], 1e-9);
}

TEST(CopperQualityOneEnergy, AbsentWhenTheBeamCarriesNothing)
{
    CalculationState state;
    state.Table = test::SmoothTable();
    state.Parameters.TubeVoltage = 80;
    state.Parameters.AddedCu = 0.01;
    EXPECT_FALSE(CopperHalfValueLayerMm(state).has_value());
    EXPECT_FALSE(CopperAluminiumEquivalentMm(state).has_value());
    EXPECT_FALSE(TotalFiltrationOf(state).TotalMm().has_value());
}

struct Hvl2Case
{
    const char* Name;
    double MeasuredMm;
    bool Differs;
};

class MeasuredHvl2 : public ::testing::TestWithParam<Hvl2Case>
{
};

// Against a model's second HVL of 4 mm Al: 5 % either way is still the model's beam.
TEST_P(MeasuredHvl2, DiffersBeyondFivePercent)
{
    BeamDescriptors model;
    model.Hvl2Mm = 4.0;
    const std::optional<Hvl2Comparison> comparison = CompareHvl2(model, GetParam().MeasuredMm);
    ASSERT_TRUE(comparison.has_value());
    EXPECT_NEAR(comparison->DifferencePercent, (GetParam().MeasuredMm - 4.0) / 4.0 * 100, 1e-12);
    EXPECT_EQ(comparison->Differs(), GetParam().Differs);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeasuredHvl2,
                         ::testing::Values(Hvl2Case{"Equal", 4.0, false},
                                           Hvl2Case{"FivePercentAbove", 4.2, false},
                                           Hvl2Case{"FivePercentBelow", 3.8, false},
                                           Hvl2Case{"JustAbove", 4.2004, true},
                                           Hvl2Case{"FarBelow", 3.0, true}),
                         test::CaseName{});

TEST(MeasuredHvl2Absent, WithoutTheModelsOrAPositiveMeasurement)
{
    BeamDescriptors model;
    EXPECT_FALSE(CompareHvl2(model, 4.0).has_value());
    model.Hvl2Mm = 4.0;
    for (const double measured : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(CompareHvl2(model, measured).has_value()) << measured;
}

} // namespace
} // namespace kermacf
