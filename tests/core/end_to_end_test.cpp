// SPDX-License-Identifier: MIT
// Whole calculations on the committed coefficient table, entered as the windows enter them (field
// texts and an option number): results checked against the reference evaluation and against
// physical plausibility, every limit refused with its code, subject and value, unusual but
// normal inputs computed, and two states computing side by side.

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "data/calculation_state.h"
#include "data/status.h"
#include "factors/all_factors.h"
#include "factors/display_format.h"
#include "factors/reference_factors.h"
#include "factors/spectrum_factors.h"
#include "literal_model.h"
#include "model/beam_quality.h"
#include "model/emission.h"
#include "model/kerma_weights.h"
#include "model/spectrum.h"
#include "oracle_comparison.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

// A setting as typed: the five field texts (angle, inherent filter, added Al, added Cu in mm,
// voltage) and the option number of the waveform.
struct Typed
{
    const char* Fields[5];
    int Option;
};

std::unique_ptr<CalculationState> Enter(const Typed& typed)
{
    auto state = std::make_unique<CalculationState>();
    state->Table = test::RealTable();
    SetDefaults(*state);
    for (int field = 1; field <= 5; ++field)
        EXPECT_TRUE(StoreField(*state, field, typed.Fields[field - 1]));
    EXPECT_TRUE(SetRectification(*state, typed.Option));
    return state;
}

void ExpectAgreesWithTheReference(const CalculationState& state)
{
    const literal::Result expected = literal::Evaluate(state.Table, state.Parameters);
    ASSERT_EQ(expected.Refusal, Limit::None);
    test::ExpectMatchesReference(state, Completed(), expected);
}

TEST(EndToEnd, DefaultsStraightAfterStartAgreeWithTheReferenceAndArePlausible)
{
    auto state = std::make_unique<CalculationState>();
    state->Table = test::RealTable();
    SetDefaults(*state);
    ASSERT_TRUE(CalculateAllFactors(*state).Ok());
    ExpectAgreesWithTheReference(*state);

    // 75 kV behind 3.5 mm Al: a half-value layer of a few mm Al, as for diagnostic tubes with
    // the usual total filtration (at least 2.5 mm Al), and an effective energy in the 30s of keV.
    EXPECT_GT(10 * state->Hvl, 2.5);
    EXPECT_LT(10 * state->Hvl, 4.0);
    EXPECT_GT(state->EffectiveEnergy, 28.0);
    EXPECT_LT(state->EffectiveEnergy, 40.0);
}

struct PlausibleCase
{
    const char* Name;
    Typed Entry;
    double PeakKeV;
};

const PlausibleCase PlausibleCases[] = {
    {"defaults_as_typed", {{"12", "2.5", "1.0", "0", "75"}, 1}, 75},
    {"three_phase_80kV_3mmAl_0p1mmCu", {{"12", "2.5", "3", "0.1", "80"}, 2}, 80},
    {"single_phase_120kV_20deg", {{"20", "2.5", "1.0", "0", "120"}, 3}, 120},
    {"constant_potential_50kV_16deg", {{"16", "2.5", "0.5", "0", "50"}, 1}, 50},
    {"three_phase_100kV_0p2mmCu", {{"12", "2.5", "1.0", "0.2", "100"}, 2}, 100},
};

class PlausibleBeam : public testing::TestWithParam<PlausibleCase>
{
};

TEST_P(PlausibleBeam, AgreesWithTheReferenceAndLiesInThePhysicalBands)
{
    const PlausibleCase& c = GetParam();
    auto state = Enter(c.Entry);
    ASSERT_TRUE(CalculateAllFactors(*state).Ok());
    ExpectAgreesWithTheReference(*state);

    const MaterialFactors& f = state->SpectrumFactors;
    // Water's mu_en/rho exceeds air's by 1.3 % (at 30 keV, the least) to 5 % (at 60 keV) in
    // the energies where these beams carry their air kerma, so a diagnostic beam's factor lies
    // around 1.02 to 1.05.
    EXPECT_GT(f.Water, 1.013);
    EXPECT_LT(f.Water, 1.05);
    // ICRU-44 soft tissue absorbs more than water at these energies (its N, P, S and K), skin less
    // (more carbon, less oxygen); neither ratio to air leaves 0.95..1.09 below 100 keV.
    EXPECT_GT(f.SoftTissue, f.Water);
    EXPECT_LT(f.Skin, f.Water);
    EXPECT_GT(f.Skin, 0.95);
    EXPECT_LT(f.SoftTissue, 1.09);
    // The half-value layer of a filtered diagnostic beam: 1 to 8 mm Al.
    EXPECT_GT(10 * state->Hvl, 1.0);
    EXPECT_LT(10 * state->Hvl, 8.0);
    // A filtered bremsstrahlung beam's effective energy lies between a quarter and 60 % of the
    // peak photon energy.
    EXPECT_GT(state->EffectiveEnergy, 0.25 * c.PeakKeV);
    EXPECT_LT(state->EffectiveEnergy, 0.6 * c.PeakKeV);
    // The single-energy factors describe the same beam, with a larger error of their own: within
    // 3 % of the spectrum-weighted ones.
    EXPECT_NEAR(state->ReferenceFactors.Water / f.Water, 1.0, 0.03);
    EXPECT_NEAR(state->ReferenceFactors.SoftTissue / f.SoftTissue, 1.0, 0.03);
    EXPECT_NEAR(state->ReferenceFactors.Skin / f.Skin, 1.0, 0.03);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, PlausibleBeam, testing::ValuesIn(PlausibleCases),
                         test::CaseName());

TEST(EndToEnd, MoreAluminiumHardensTheBeam)
{
    auto thin = Enter({{"12", "2.5", "1.0", "0", "75"}, 1});
    auto thick = Enter({{"12", "2.5", "4.0", "0", "75"}, 1});
    ASSERT_TRUE(CalculateAllFactors(*thin).Ok());
    ASSERT_TRUE(CalculateAllFactors(*thick).Ok());
    EXPECT_GT(thick->Hvl, thin->Hvl);
    EXPECT_GT(thick->EffectiveEnergy, thin->EffectiveEnergy);
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The reported value is the share of bins 1 to 4 that the reference evaluation computes.
constexpr double ReferenceShare = -12345;

struct LimitCase
{
    const char* Name;
    Typed Entry;
    Limit Code;
    Subject About;
    double Value;
};

const LimitCase LimitCases[] = {
    {"tube_voltage_above_150kV",
     {{"12", "2.5", "1.0", "0", "150.1"}, 1},
     Limit::TubeVoltageAboveGrid,
     Subject::TubeVoltage,
     150.1},
    {"tube_voltage_below_2p5kV",
     {{"12", "2.5", "1.0", "0", "2.4"}, 1},
     Limit::TubeVoltageBelowFactorRange,
     Subject::TubeVoltage,
     2.4},
    {"no_voltage_typed",
     {{"12", "2.5", "1.0", "0", ""}, 3},
     Limit::TubeVoltageBelowFactorRange,
     Subject::TubeVoltage,
     0},
    {"negative_voltage",
     {{"12", "2.5", "1.0", "0", "-75"}, 1},
     Limit::TubeVoltageBelowFactorRange,
     Subject::TubeVoltage,
     -75},
    {"voltage_beyond_the_double_range",
     {{"12", "2.5", "1.0", "0", "1e999"}, 1},
     Limit::ParameterNotFinite,
     Subject::TubeVoltage,
     Inf},
    {"target_angle_0",
     {{"0", "2.5", "1.0", "0", "75"}, 1},
     Limit::TargetAngleTangentZero,
     Subject::TargetAngle,
     0},
    {"target_angle_without_a_number",
     {{"abc", "2.5", "1.0", "0", "75"}, 2},
     Limit::TargetAngleTangentZero,
     Subject::TargetAngle,
     0},
    // A path out of the target 5.7e301 times the electron's depth: nothing leaves it, and the
    // angle is named, not the filters or the voltage.
    {"target_angle_1e_minus_300_absorbs_the_whole_beam",
     {{"1e-300", "2.5", "1.0", "0", "75"}, 1},
     Limit::TargetAbsorbsBeam,
     Subject::TargetAngle,
     1e-300},
    {"inherent_filter_beyond_the_double_range",
     {{"12", "1e999", "1.0", "0", "75"}, 1},
     Limit::ParameterNotFinite,
     Subject::InherentFilter,
     Inf},
    {"added_copper_beyond_the_double_range",
     {{"12", "2.5", "1.0", "-1e999", "75"}, 1},
     Limit::ParameterNotFinite,
     Subject::AddedCu,
     -Inf},
    // Unfiltered, about half the air kerma of a 75 kV beam lies below 2.5 keV.
    {"unfiltered_75kV_beam_keeps_its_air_kerma_below_2p5keV",
     {{"12", "0", "0", "0", "75"}, 1},
     Limit::LowEnergyKermaShare,
     Subject::None,
     ReferenceShare},
    // Below a few kV more filtration cannot help: aluminium is more transparent just below its
    // K edge (1.56 keV) than at 2.5 to 4 keV, so the share tends to all of the air kerma however
    // thick the filter, and the refusal names the tube voltage.
    {"2p5kV_beam_has_all_its_air_kerma_below_2p5keV",
     {{"12", "2.5", "1.0", "0", "2.5"}, 1},
     Limit::LowEnergyKermaShare,
     Subject::TubeVoltage,
     ReferenceShare},
    {"3kV_behind_3p5mm_Al_no_filtration_cures",
     {{"12", "2.5", "1.0", "0", "3"}, 1},
     Limit::LowEnergyKermaShare,
     Subject::TubeVoltage,
     ReferenceShare},
    {"4kV_unfiltered_no_filtration_cures",
     {{"12", "0", "0", "0", "4"}, 1},
     Limit::LowEnergyKermaShare,
     Subject::TubeVoltage,
     ReferenceShare},
    // At 10 kV a little aluminium takes the soft photons out: the refusal asks for filtration.
    {"unfiltered_10kV_beam_is_cured_by_filtration",
     {{"12", "0", "0", "0", "10"}, 1},
     Limit::LowEnergyKermaShare,
     Subject::None,
     ReferenceShare},
    // -100 cm of aluminium: exp(+MuAl * 100) overflows.
    {"extreme_negative_inherent_filter",
     {{"12", "-1000", "0", "0", "75"}, 1},
     Limit::AirKermaNotFinite,
     Subject::None,
     Inf},
    // At 180 degrees (3.14159 rad) the cotangent is about -3.8e5: the self-attenuation overflows
    // and, times a filter transmission of 0, gives NaN.
    {"target_angle_180_overflows_the_self_attenuation",
     {{"180", "2.5", "1.0", "0", "75"}, 1},
     Limit::AirKermaNotFinite,
     Subject::None,
     NaN},
    // 1000 cm of copper: exp(-MuCu * 1000) is 0 in every bin.
    {"copper_so_thick_no_air_kerma_passes",
     {{"12", "2.5", "1.0", "10000", "75"}, 1},
     Limit::NoAirKerma,
     Subject::None,
     0},
};

class RefusedSetting : public testing::TestWithParam<LimitCase>
{
};

TEST_P(RefusedSetting, IsRefusedWithItsLimitSubjectAndValue)
{
    const LimitCase& c = GetParam();
    auto state = Enter(c.Entry);
    const Status status = CalculateAllFactors(*state);
    EXPECT_EQ(status.Code, c.Code) << Describe(status);
    EXPECT_EQ(status.Subject, c.About);
    if (c.Value == ReferenceShare) {
        const literal::Result reference = literal::Evaluate(state->Table, state->Parameters);
        const double share =
            reference.KermaWeights[2] + reference.KermaWeights[3] + reference.KermaWeights[4];
        EXPECT_PRED3(test::RelativelyClose, status.Value, share, test::OracleTolerance);
    } else if (std::isnan(c.Value)) {
        EXPECT_TRUE(std::isnan(status.Value)) << status.Value;
    } else {
        EXPECT_EQ(status.Value, c.Value);
    }
    EXPECT_FALSE(Describe(status).empty());
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, RefusedSetting, testing::ValuesIn(LimitCases), test::CaseName());

struct NormalCase
{
    const char* Name;
    Typed Entry;
};

// Unusual inputs that the formulas compute: they must not be refused.
const NormalCase NormalCases[] = {
    {"negative_added_aluminium", {{"12", "2.5", "-0.5", "0", "75"}, 1}},
    {"negative_copper", {{"12", "2.5", "1.0", "-0.05", "75"}, 2}},
    {"angle_above_90_degrees_gives_a_negative_cotangent", {{"120", "2.5", "1.0", "0", "75"}, 1}},
    {"negative_angle", {{"-12", "2.5", "1.0", "0", "75"}, 3}},
    {"angle_of_90_degrees", {{"90", "2.5", "1.0", "0", "75"}, 1}},
    {"exactly_150kV", {{"12", "2.5", "1.0", "0", "150"}, 3}},
    {"comma_in_the_voltage_ends_it_at_80", {{"12", "2.5", "1.0", "0", "80,5"}, 1}},
    {"full_width_digits",
     {{"\xEF\xBC\x91\xEF\xBC\x92", "2.5", "1.0", "0", "\xEF\xBC\x97\xEF\xBC\x95"}, 1}},
};

class NormalSetting : public testing::TestWithParam<NormalCase>
{
};

TEST_P(NormalSetting, IsComputedAsTheFormulasSay)
{
    auto state = Enter(GetParam().Entry);
    const Status status = CalculateAllFactors(*state);
    ASSERT_TRUE(status.Ok()) << Describe(status);
    ExpectAgreesWithTheReference(*state);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, NormalSetting, testing::ValuesIn(NormalCases), test::CaseName());

// The parameter check and the emission, the first steps of the calculate road.
Status CheckedEmission(CalculationState& state)
{
    if (Status status = CheckBeamParameters(state.Parameters); !status.Ok())
        return status;
    return CalculateEmission(state);
}

TEST(EndToEnd, TwoStatesComputeSideBySideIndependently)
{
    // Each step alternates between the two states; each must end as if it had run alone.
    const Typed settings[2] = {{{"12", "2.5", "1.0", "0", "75"}, 1},
                               {{"20", "2.5", "3.0", "0.1", "120"}, 3}};
    std::unique_ptr<CalculationState> alone[2];
    std::unique_ptr<CalculationState> together[2];
    for (int s = 0; s < 2; ++s) {
        alone[s] = Enter(settings[s]);
        ASSERT_TRUE(CalculateAllFactors(*alone[s]).Ok());
        together[s] = Enter(settings[s]);
    }
    Status (*const steps[])(CalculationState&) = {CheckedEmission, CalculateKermaWeights,
                                                  CalculateBeamQuality, CalculateSpectrumFactors,
                                                  CalculateReferenceFactors};
    for (auto* step : steps)
        for (int s = 0; s < 2; ++s)
            ASSERT_TRUE(step(*together[s]).Ok());
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i <= BinCount; ++i)
            ASSERT_EQ(together[s]->KermaWeights[i], alone[s]->KermaWeights[i]);
        EXPECT_EQ(together[s]->Hvl, alone[s]->Hvl);
        EXPECT_EQ(together[s]->EffectiveEnergy, alone[s]->EffectiveEnergy);
        EXPECT_EQ(together[s]->SpectrumFactors.Water, alone[s]->SpectrumFactors.Water);
        EXPECT_EQ(together[s]->ReferenceFactors.Skin, alone[s]->ReferenceFactors.Skin);
    }
    EXPECT_NE(together[0]->Hvl, together[1]->Hvl);
}

} // namespace
} // namespace kermacf
