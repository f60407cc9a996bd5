// SPDX-License-Identifier: MIT
// Matching a measured HVL by the inherent filtration, on the real coefficient table: a known
// filtration is recovered from the HVL it gives, and a measured HVL out of reach is refused with
// the reachable range.
#include "matching/hvl_match.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "factors/all_factors.h"
#include "model/spectrum.h"
#include "number_format.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

// A state holding the committed table, as the batch tool prepares one for its rows.
CalculationState TablePrototype()
{
    CalculationState state;
    state.Table = test::RealTable();
    return state;
}

BeamParameters Setting(double kV, Rectification rectification, double inherentMm, double addedAlMm,
                       double addedCuMm)
{
    BeamParameters p;
    p.TargetAngle = 12.0;
    p.InherentFilter = inherentMm * 0.1;
    p.AddedAl = addedAlMm * 0.1;
    p.AddedCu = addedCuMm * 0.1;
    p.TubeVoltage = kV;
    p.Rectification = rectification;
    return p;
}

// The HVL (mm Al) of a setting by the calculator's own road.
double HvlMm(const BeamParameters& p)
{
    CalculationState state = TablePrototype();
    state.Parameters = p;
    EXPECT_TRUE(CalculateSpectrum(state).Ok());
    return state.Hvl * 10;
}

struct RecoveryCase
{
    const char* Name;
    double kV;
    Rectification rectification;
    double inherentMm;
    double addedAlMm;
    double addedCuMm;
};

// Printed by its name, so that the test's full name is the same in every build (GoogleTest would
// print the struct's bytes, pointers included).
void PrintTo(const RecoveryCase& c, std::ostream* out)
{
    *out << c.Name;
}

class HvlMatchRecoversTest : public testing::TestWithParam<RecoveryCase>
{
};

// The HVL of a known inherent filtration, given as the measured one, gives back a filtration
// whose HVL is within the tolerance, and (the HVL rising by at least 0.1 mm per mm of aluminium
// in these beams) a filtration within 0.005 mm of the known one; the state is left with that
// calculation complete.
TEST_P(HvlMatchRecoversTest, AKnownFiltration)
{
    const RecoveryCase& c = GetParam();
    const BeamParameters known =
        Setting(c.kV, c.rectification, c.inherentMm, c.addedAlMm, c.addedCuMm);
    const double measured = HvlMm(known);

    CalculationState state = TablePrototype();
    state.Parameters = known;
    state.Parameters.InherentFilter = 123.0; // ignored: the filtration is what is sought
    const HvlMatchResult match = MatchInherentFilter(state, measured);
    ASSERT_TRUE(match.Ok) << match.Error.Reason;
    EXPECT_NEAR(match.InherentFilterMm, c.inherentMm, 0.005);

    BeamParameters fitted = known;
    fitted.InherentFilter = match.InherentFilterMm * 0.1;
    EXPECT_LE(std::fabs(HvlMm(fitted) - measured), HvlMatchToleranceMm);

    // The state holds the whole calculation at the fitted filtration, to the last bit as the
    // calculator's road computes it (the probes' transmission curves, which stop at the
    // half-value layer, completed), so that the batch tool need not compute it again.
    CalculationState fresh = TablePrototype();
    fresh.Parameters = known;
    fresh.Parameters.InherentFilter = FilterCmFromMm(match.InherentFilterMm);
    ASSERT_TRUE(CalculateAllFactors(fresh).Ok());
    EXPECT_EQ(state.Parameters.InherentFilter, fresh.Parameters.InherentFilter);
    ASSERT_EQ(state.TransmissionStepsDone, fresh.TransmissionStepsDone);
    for (int i = 0; i <= BinCount; ++i) {
        ASSERT_EQ(state.TubeSpectrum[i], fresh.TubeSpectrum[i]) << "bin " << i;
        ASSERT_EQ(state.KermaWeights[i], fresh.KermaWeights[i]) << "bin " << i;
        if (i <= fresh.TransmissionStepsDone) {
            ASSERT_EQ(state.Transmission[i], fresh.Transmission[i]) << "step " << i;
        }
        ASSERT_EQ(state.KermaSpectrum[i], fresh.KermaSpectrum[i]) << "bin " << i;
    }
    EXPECT_EQ(state.Hvl, fresh.Hvl);
    EXPECT_EQ(state.EffectiveEnergy, fresh.EffectiveEnergy);
    for (const double MaterialFactors::*factor :
         {&MaterialFactors::Water, &MaterialFactors::SoftTissue, &MaterialFactors::Skin}) {
        EXPECT_EQ(state.SpectrumFactors.*factor, fresh.SpectrumFactors.*factor);
        EXPECT_EQ(state.ReferenceFactors.*factor, fresh.ReferenceFactors.*factor);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Beams, HvlMatchRecoversTest,
    testing::Values(
        RecoveryCase{"ConstantPotential70kV", 70, Rectification::ConstantPotential, 2.5, 0, 0},
        RecoveryCase{"ThreePhase100kVWithAddedAl", 100, Rectification::ThreePhase12Peak, 1.2, 3.0,
                     0},
        RecoveryCase{"SinglePhase150kV", 150, Rectification::SinglePhaseFullWave, 4.0, 1.0, 0},
        RecoveryCase{"CopperFiltered120kV", 120, Rectification::ConstantPotential, 2.0, 0, 0.3},
        RecoveryCase{"LowVoltage40kV", 40, Rectification::ConstantPotential, 0.8, 0, 0},
        RecoveryCase{"NearTheUpperEnd", 80, Rectification::ConstantPotential, 29.0, 0, 0}),
    test::CaseName());

TEST(HvlMatchTest, RefusesAMeasuredHvlBelowTheReachableRange)
{
    // Without any filtration the beam is practically unfiltered and refused, so the reachable
    // range starts above 0 mm, at the first accepted filtration.
    CalculationState state = TablePrototype();
    state.Parameters = Setting(70, Rectification::ConstantPotential, 0, 0, 0);
    const HvlMatchResult match = MatchInherentFilter(state, 0.01);
    ASSERT_FALSE(match.Ok);
    EXPECT_TRUE(match.Error.Refusal.Ok()) << "not a refusal of the setting itself";
    EXPECT_NE(match.Error.Reason.find("the measured HVL 0.01 mm is below the smallest HVL"),
              std::string::npos)
        << match.Error.Reason;
    EXPECT_NE(
        match.Error.Reason.find("with less inherent filtration the calculation is refused (at "
                                "0.0000 mm: bins up to 2 keV hold"),
        std::string::npos)
        << match.Error.Reason;
    // Only the lower end is worded.
    EXPECT_EQ(match.Error.Reason.find("more"), std::string::npos) << match.Error.Reason;
}

TEST(HvlMatchTest, ReportsTheSameBoundForTheSameSettingsAndTheCalculatorReproducesIt)
{
    // The edge of the accepted range was once reported where the search happened to close in on
    // it, so rows with the same settings gave 0.1177 and 0.1178 mm, and a row computed at the
    // filtration shown did not give the HVL shown. Now it is the first accepted filtration on a
    // grid of 0.0001 mm: the one shown, to its last digit.
    const BeamParameters setting = Setting(70, Rectification::ConstantPotential, 0, 0, 0);
    std::string bound;
    for (const double measuredMm : {0.001, 0.01, 0.02, 0.05, 0.1, 0.117}) {
        CalculationState state = TablePrototype();
        state.Parameters = setting;
        const HvlMatchResult match = MatchInherentFilter(state, measuredMm);
        ASSERT_FALSE(match.Ok) << measuredMm;
        const std::string& reason = match.Error.Reason;
        const std::size_t from = reason.find("reach, ");
        ASSERT_NE(from, std::string::npos) << reason;
        const std::string shown = reason.substr(from, reason.find(';') - from);
        if (bound.empty())
            bound = shown;
        EXPECT_EQ(shown, bound) << measuredMm;
    }
    // "reach, 0.1178 mm Al at an inherent filtration of 0.0710 mm Al"
    const std::size_t hvlAt = bound.find(", ") + 2;
    const std::string hvlText = bound.substr(hvlAt, bound.find(' ', hvlAt) - hvlAt);
    const std::size_t filterAt = bound.find("filtration of ") + 14;
    const std::string filterText = bound.substr(filterAt, bound.find(' ', filterAt) - filterAt);
    double filterMm = 0.0;
    std::from_chars(filterText.data(), filterText.data() + filterText.size(), filterMm);
    BeamParameters atBound = setting;
    atBound.InherentFilter = filterMm * 0.1;
    EXPECT_EQ(FormatFixed(HvlMm(atBound), 4, 1), hvlText) << bound;
    CalculationState below = TablePrototype();
    below.Parameters = setting;
    below.Parameters.InherentFilter = (filterMm - 1e-4) * 0.1;
    EXPECT_FALSE(CalculateSpectrum(below).Ok()) << "the filtration one step less is accepted";
}

TEST(HvlMatchTest, RefusesAMeasuredHvlAboveTheReachableRange)
{
    CalculationState state = TablePrototype();
    state.Parameters = Setting(70, Rectification::ConstantPotential, 0, 1, 0);
    const double highest = HvlMm(Setting(70, Rectification::ConstantPotential, 30, 1, 0));
    const HvlMatchResult match = MatchInherentFilter(state, 25.0);
    ASSERT_FALSE(match.Ok);
    EXPECT_NE(match.Error.Reason.find("the measured HVL 25 mm is above the largest HVL"),
              std::string::npos)
        << match.Error.Reason;
    // The range ends at the HVL of 30 mm Al, written with four decimals.
    EXPECT_NE(match.Error.Reason.find(", " + FormatFixed(highest, 4, 1) +
                                      " mm Al at an inherent filtration of 30.0000 mm Al"),
              std::string::npos)
        << match.Error.Reason;
}

TEST(HvlMatchTest, AboveTheRangeGivesNoHintAboutItsLowerEnd)
{
    // At 0 mm this beam is refused for its soft photons; the advice to add filtration does not
    // apply to a measured HVL that even 30 mm cannot reach.
    CalculationState state = TablePrototype();
    state.Parameters = Setting(70, Rectification::ConstantPotential, 0, 0, 0);
    const HvlMatchResult match = MatchInherentFilter(state, 25.0);
    ASSERT_FALSE(match.Ok);
    EXPECT_NE(match.Error.Reason.find("above the largest HVL"), std::string::npos)
        << match.Error.Reason;
    EXPECT_EQ(match.Error.Reason.find("increase the inherent filtration"), std::string::npos)
        << match.Error.Reason;
    EXPECT_EQ(match.Error.Reason.find("less"), std::string::npos) << match.Error.Reason;
}

// Out of reach, both ends of the range are given as numbers, for a message in the user's
// language: the same bounds the reason words, on either side of the range.
TEST(HvlMatchTest, GivesBothEndsOfTheReachableRange)
{
    const BeamParameters setting = Setting(70, Rectification::ConstantPotential, 0, 0, 0);
    std::optional<HvlReach> first;
    for (const double measuredMm : {0.01, 25.0}) {
        CalculationState state = TablePrototype();
        state.Parameters = setting;
        const HvlMatchResult match = MatchInherentFilter(state, measuredMm);
        ASSERT_FALSE(match.Ok);
        ASSERT_TRUE(match.Error.Reach.has_value()) << match.Error.Reason;
        const HvlReach& reach = *match.Error.Reach;
        // Below: the soft end is where the calculation starts being accepted; above: 30 mm.
        const bool below = measuredMm < 1;
        const double filter = below ? reach.LowestAtFilterMm : reach.HighestAtFilterMm;
        const double hvl = below ? reach.LowestHvlMm : reach.HighestHvlMm;
        EXPECT_NE(match.Error.Reason.find(FormatFixed(hvl, 4, 1) +
                                          " mm Al at an inherent filtration of " +
                                          FormatFixed(filter, 4, 1) + " mm Al"),
                  std::string::npos)
            << match.Error.Reason;
        EXPECT_GT(reach.LowestAtFilterMm, 0.0);
        EXPECT_EQ(reach.HighestAtFilterMm, MaxFittedInherentFilterMm);
        EXPECT_LT(reach.LowestHvlMm, reach.HighestHvlMm);
        if (first) {
            EXPECT_EQ(reach.LowestHvlMm, first->LowestHvlMm);
            EXPECT_EQ(reach.HighestHvlMm, first->HighestHvlMm);
        }
        first = reach;
    }
}

// The fitted filtration shown in a field: the fewest decimals whose own calculation still
// matches, so that the field's value is itself a fit.
TEST(HvlMatchTest, ResolvedFilterTextIsTheShortestThatStillMatches)
{
    for (const double measuredMm : {3.8, 4.2, 5.05}) {
        CalculationState state = TablePrototype();
        state.Parameters = Setting(80, Rectification::ConstantPotential, 0, 1, 0.1);
        const HvlMatchResult match = MatchInherentFilter(state, measuredMm);
        ASSERT_TRUE(match.Ok) << match.Error.Reason;
        const std::string text = ResolvedFilterText(state, measuredMm, match.InherentFilterMm);
        const std::size_t point = text.find('.');
        const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
        EXPECT_LE(decimals, 6U) << text;
        const auto hvlOf = [&](const std::string& filterText) {
            BeamParameters p = Setting(80, Rectification::ConstantPotential, 0, 1, 0.1);
            double mm = 0.0;
            std::from_chars(filterText.data(), filterText.data() + filterText.size(), mm);
            p.InherentFilter = FilterCmFromMm(mm);
            return HvlMm(p);
        };
        EXPECT_LE(std::fabs(hvlOf(text) - measuredMm), HvlMatchToleranceMm) << text;
        EXPECT_EQ(state.Hvl * 10, hvlOf(text)) << "the state holds the text's calculation";
        if (decimals > 0) {
            const std::string shorter = FormatFixed(match.InherentFilterMm, int(decimals) - 1, 1);
            EXPECT_GT(std::fabs(hvlOf(shorter) - measuredMm), HvlMatchToleranceMm) << shorter;
        }
    }
}

TEST(HvlMatchTest, PassesOnARefusalThatNoFiltrationCures)
{
    CalculationState state = TablePrototype();
    state.Parameters = Setting(151, Rectification::ConstantPotential, 0, 0, 0);
    const HvlMatchResult match = MatchInherentFilter(state, 3.0);
    ASSERT_FALSE(match.Ok);
    EXPECT_EQ(match.Error.Refusal.Code, Limit::TubeVoltageAboveGrid);
}

} // namespace
} // namespace kermacf
