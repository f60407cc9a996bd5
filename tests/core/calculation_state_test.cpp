// SPDX-License-Identifier: MIT
// The parameters of the calculation state: the starting setting, the five fields (filters typed
// in mm and multiplied by 0.1) and the rectification options.

#include "data/calculation_state.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "factors/all_factors.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

// The parameter a field sets.
double BeamParameters::*const FieldMember[] = {
    nullptr,
    &BeamParameters::TargetAngle,
    &BeamParameters::InherentFilter,
    &BeamParameters::AddedAl,
    &BeamParameters::AddedCu,
    &BeamParameters::TubeVoltage,
};

struct StoreCase
{
    const char* Name;
    int Field;
    const char* Text;
    double Expected;
};

// A filter field stores the number times the double nearest 0.1, a multiplication and not a
// division by 10: 3 * 0.1 lies a hair above the double nearest 0.3 (checked below).
const StoreCase StoreCases[] = {
    {"angle_as_entered", 1, "12", 12},
    {"inherent_filter_times_0_1", 2, "3", 3 * 0.1},
    {"inherent_filter_comma_ends_the_number", 2, "2,5", 2 * 0.1},
    {"added_aluminium_times_0_1", 3, "3", 3 * 0.1},
    {"added_copper_times_0_1", 4, "0.3", 0.3 * 0.1},
    {"negative_filter_is_stored_as_it_is", 3, "-1", -1 * 0.1},
    {"voltage_as_entered", 5, "80.3", 80.3},
    {"empty_voltage_is_0", 5, "", 0},
    {"letters_give_0", 1, "abc", 0},
};

class StoreFieldCase : public testing::TestWithParam<StoreCase>
{
};

TEST_P(StoreFieldCase, SetsOnlyItsParameter)
{
    const StoreCase& c = GetParam();
    auto state = std::make_unique<CalculationState>();
    SetDefaults(*state);
    const BeamParameters before = state->Parameters;

    ASSERT_TRUE(StoreField(*state, c.Field, c.Text));

    BeamParameters expected = before;
    expected.*FieldMember[c.Field] = c.Expected;
    for (int field = 1; field <= 5; ++field)
        EXPECT_EQ(state->Parameters.*FieldMember[field], expected.*FieldMember[field])
            << "field " << field;
    EXPECT_EQ(state->Parameters.Rectification, before.Rectification);
}

INSTANTIATE_TEST_SUITE_P(Fields, StoreFieldCase, testing::ValuesIn(StoreCases), test::CaseName());

TEST(StoreField, ThreeMillimetresAreAHairAboveTheNearestDoubleToThreeTenths)
{
    auto state = std::make_unique<CalculationState>();
    StoreField(*state, InputField::AddedAl, "3");
    EXPECT_NE(state->Parameters.AddedAl, 0.3);
    EXPECT_GT(state->Parameters.AddedAl, 0.3);
}

TEST(StoreField, FieldNumberOutsideOneToFiveChangesNothing)
{
    auto state = std::make_unique<CalculationState>();
    SetDefaults(*state);
    for (const int field : {0, 6, -1}) {
        EXPECT_FALSE(StoreField(*state, field, "99"));
        for (int f = 1; f <= 5; ++f)
            EXPECT_EQ(state->Parameters.*FieldMember[f], DefaultBeamParameters().*FieldMember[f]);
    }
}

TEST(StoreField, EachNamedFieldIsTheFieldOfItsNumber)
{
    const InputField named[] = {InputField::TargetAngle, InputField::InherentFilter,
                                InputField::AddedAl, InputField::AddedCu, InputField::TubeVoltage};
    for (int f = 1; f <= InputFieldCount; ++f) {
        auto byName = std::make_unique<CalculationState>();
        auto byNumber = std::make_unique<CalculationState>();
        StoreField(*byName, named[f - 1], "7");
        ASSERT_TRUE(StoreField(*byNumber, f, "7"));
        for (int g = 1; g <= InputFieldCount; ++g)
            EXPECT_EQ(byName->Parameters.*FieldMember[g], byNumber->Parameters.*FieldMember[g])
                << "field " << f << ", parameter of field " << g;
    }
}

TEST(SetDefaults, IsTheStartingTextsOfTheFieldsThroughTheFieldRule)
{
    // The starting setting is defined as the texts "12", "2.5", "1.0", "0", "75" stored by the
    // field rule with the first option selected, so both roads must give the same bits.
    auto typed = std::make_unique<CalculationState>();
    const char* const texts[] = {"12", "2.5", "1.0", "0", "75"};
    for (int field = 1; field <= 5; ++field)
        ASSERT_TRUE(StoreField(*typed, field, texts[field - 1]));
    SetRectification(*typed, Rectification::ConstantPotential);

    auto state = std::make_unique<CalculationState>();
    state->Parameters.TubeVoltage = 150;
    state->Parameters.Rectification = Rectification::SinglePhaseFullWave;
    SetDefaults(*state);
    for (int field = 1; field <= 5; ++field)
        EXPECT_EQ(state->Parameters.*FieldMember[field], typed->Parameters.*FieldMember[field])
            << "field " << field;
    EXPECT_EQ(state->Parameters.Rectification, Rectification::ConstantPotential);
    // In the units of the calculation: 12 degrees, 0.25 cm, 0.1 cm, 0 cm, 75 kV.
    EXPECT_DOUBLE_EQ(state->Parameters.InherentFilter, 0.25);
    EXPECT_DOUBLE_EQ(state->Parameters.AddedAl, 0.1);
    EXPECT_EQ(state->Parameters.AddedCu, 0.0);
    EXPECT_EQ(state->Parameters.TubeVoltage, 75.0);
}

TEST(SetRectification, OptionNumbersOneToThreeSelectTheWaveformAndOthersChangeNothing)
{
    auto state = std::make_unique<CalculationState>();
    const Rectification waveforms[] = {Rectification::ConstantPotential,
                                       Rectification::ThreePhase12Peak,
                                       Rectification::SinglePhaseFullWave};
    for (int option = 1; option <= 3; ++option) {
        ASSERT_TRUE(SetRectification(*state, option));
        EXPECT_EQ(state->Parameters.Rectification, waveforms[option - 1]);
    }
    for (const int option : {0, 4, -2}) {
        EXPECT_FALSE(SetRectification(*state, option));
        EXPECT_EQ(state->Parameters.Rectification, Rectification::SinglePhaseFullWave);
    }
}

TEST(CopyAllButTable, AStateUsedBeforeComputesAsAFreshCopyOfThePrototype)
{
    // A batch worker keeps one state and starts each row from the prototype without copying the
    // table: whatever an earlier row left (a longer aluminium curve, a spectrum up to a higher
    // voltage, a matched filtration) must not reach the next row's numbers.
    auto prototype = std::make_unique<CalculationState>();
    prototype->Table = test::RealTable();
    SetDefaults(*prototype);
    auto used = std::make_unique<CalculationState>(*prototype);
    used->Parameters.TubeVoltage = 150;
    used->Parameters.Rectification = Rectification::SinglePhaseFullWave;
    ASSERT_TRUE(CalculateAllFactors(*used).Ok());
    used->TransmissionStepsDone = BinCount - 1;

    CopyAllButTable(*prototype, *used);
    auto fresh = std::make_unique<CalculationState>(*prototype);
    ASSERT_TRUE(CalculateAllFactors(*used).Ok());
    ASSERT_TRUE(CalculateAllFactors(*fresh).Ok());
    EXPECT_EQ(used->TubeSpectrum, fresh->TubeSpectrum);
    EXPECT_EQ(used->KermaWeights, fresh->KermaWeights);
    EXPECT_EQ(used->TransmissionStepsDone, fresh->TransmissionStepsDone);
    EXPECT_EQ(used->Transmission, fresh->Transmission);
    EXPECT_EQ(used->Hvl, fresh->Hvl);
    EXPECT_EQ(used->EffectiveEnergy, fresh->EffectiveEnergy);
    EXPECT_EQ(used->SpectrumFactors.Skin, fresh->SpectrumFactors.Skin);
    EXPECT_EQ(used->ReferenceFactors.Water, fresh->ReferenceFactors.Water);
}

// A coefficient changed in place after a calculation, in a bin that the next one reads.
struct TableChange
{
    const char* Name;
    BinArray CoefficientTable::*Column;
    int Bin;
    double Factor;
    double TubeVoltage; // of the calculation after the change
};

class ChangedTable : public testing::TestWithParam<TableChange>
{
};

TEST_P(ChangedTable, ComputesAsAFreshStateWithThatTable)
{
    // A state keeps values derived from its table between calculations (the aluminium curve's
    // step factors, the coefficient ratios of the factors); a table changed in place must never
    // be read through those of the table before.
    const TableChange& change = GetParam();
    auto used = std::make_unique<CalculationState>();
    used->Table = test::RealTable();
    SetDefaults(*used);
    ASSERT_TRUE(CalculateAllFactors(*used).Ok());
    (used->Table.*change.Column)[change.Bin] *= change.Factor;
    used->Parameters.TubeVoltage = change.TubeVoltage;
    CalculationState freshState;
    freshState.Table = used->Table;
    freshState.Parameters = used->Parameters;
    auto fresh = std::make_unique<CalculationState>(freshState);
    ASSERT_TRUE(CalculateAllFactors(*used).Ok());
    ASSERT_TRUE(CalculateAllFactors(*fresh).Ok());
    EXPECT_EQ(used->Transmission, fresh->Transmission);
    EXPECT_EQ(used->Hvl, fresh->Hvl);
    EXPECT_EQ(used->SpectrumFactors.Water, fresh->SpectrumFactors.Water);
    EXPECT_EQ(used->SpectrumFactors.SoftTissue, fresh->SpectrumFactors.SoftTissue);
    EXPECT_EQ(used->SpectrumFactors.Skin, fresh->SpectrumFactors.Skin);
    EXPECT_EQ(used->EffectiveEnergy, fresh->EffectiveEnergy);
    EXPECT_EQ(used->ReferenceFactors.Water, fresh->ReferenceFactors.Water);
    EXPECT_EQ(used->ReferenceFactors.Skin, fresh->ReferenceFactors.Skin);
}

const TableChange TableChanges[] = {
    // The bins that bracket the effective energy of the defaults, 33.8 keV, whose logarithms
    // the effective energy and the reference factors interpolate.
    {"AluminiumAtTheEffectiveEnergy", &CoefficientTable::MuAl, 68, 1.001, 75},
    {"SkinAtTheEffectiveEnergy", &CoefficientTable::MuenSkin, 67, 1.5, 75},
    {"AirAtTheEffectiveEnergy", &CoefficientTable::MuenAir, 68, 1.05, 75},
    {"AluminiumInsideTheSpectrum", &CoefficientTable::MuAl, 80, 1.5, 75},
    {"AirInsideTheSpectrum", &CoefficientTable::MuenAir, 80, 1.25, 75},
    {"WaterInsideTheSpectrum", &CoefficientTable::MuenWater, 60, 1.25, 75},
    {"SoftTissueInsideTheSpectrum", &CoefficientTable::MuenSoftTissue, 100, 3, 75},
    {"SkinAtTheLastBin", &CoefficientTable::MuenSkin, 149, 2, 75},
    // Above the bins of the first calculation, read by the second at a higher voltage only.
    {"AluminiumAboveTheFirstSpectrum", &CoefficientTable::MuAl, 250, 0.5, 150},
    {"AirAboveTheFirstSpectrum", &CoefficientTable::MuenAir, 250, 2, 150},
};
INSTANTIATE_TEST_SUITE_P(CalculationState, ChangedTable, testing::ValuesIn(TableChanges),
                         test::CaseName());

} // namespace
} // namespace kermacf
