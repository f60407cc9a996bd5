// SPDX-License-Identifier: MIT
// The spectrum table of a calculation: only the bins of the beam carry values, whatever an
// earlier calculation left in the state; the photon fluence is the energy fluence over the
// energy, normalised; a bin whose photons cannot be formed is refused; the setting texts give
// back the typed mm values.

#include "model/spectrum_table.h"

#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/calculation_state.h"
#include "model/spectrum.h"
#include "setting_columns.h"
#include "spectrum_csv.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

std::unique_ptr<CalculationState> RealState()
{
    auto state = std::make_unique<CalculationState>();
    state->Table = test::RealTable();
    SetDefaults(*state);
    return state;
}

double Value(const SpectrumTable& table, int bin, SpectrumColumn column)
{
    return table[static_cast<std::size_t>(bin - 1)][static_cast<std::size_t>(column)];
}

TEST(SpectrumTableTest, HoldsOnlyTheBinsOfTheLastCalculation)
{
    // One state, as a window keeps it: 150 kV first, then 60 kV.
    auto state = RealState();
    state->Parameters.TubeVoltage = 150;
    ASSERT_TRUE(CalculateSpectrum(*state).Ok());
    state->Parameters.TubeVoltage = 60;
    ASSERT_TRUE(CalculateSpectrum(*state).Ok());

    SpectrumTable table;
    ASSERT_TRUE(TabulateSpectrum(*state, table).Ok());
    double weights = 0.0;
    double photons = 0.0;
    for (int i = 1; i <= BinCount; ++i) {
        EXPECT_EQ(Value(table, i, SpectrumColumn::EnergyKeV), 0.5 * i);
        const bool inBeam = i >= 2 && i <= 120;
        for (const SpectrumColumn c : {SpectrumColumn::TubeSpectrum, SpectrumColumn::KermaWeight,
                                       SpectrumColumn::PhotonFluence}) {
            if (!inBeam) {
                EXPECT_EQ(Value(table, i, c), 0.0) << "bin " << i << " is not in a 60 kV beam";
            }
        }
        if (inBeam) {
            EXPECT_EQ(Value(table, i, SpectrumColumn::KermaWeight), state->KermaWeights[i]);
        }
        weights += Value(table, i, SpectrumColumn::KermaWeight);
        photons += Value(table, i, SpectrumColumn::PhotonFluence);
    }
    EXPECT_NEAR(weights, 1.0, 1e-12);
    EXPECT_NEAR(photons, 1.0, 1e-12);
}

TEST(SpectrumTableTest, PhotonFluenceIsTheEnergyFluenceOverTheEnergy)
{
    // Hand-set weights on the synthetic table: with psi = w / MuenAir, the photon fluence of a
    // bin is psi / E over the sum of psi / E.
    CalculationState state;
    state.Table = test::SmoothTable();
    state.Parameters.TubeVoltage = 3; // bins 2 to 6
    state.KermaWeights[4] = 0.25;
    state.KermaWeights[6] = 0.75;
    const double a = 0.25 / state.Table.MuenAir[4] / 2.0;
    const double b = 0.75 / state.Table.MuenAir[6] / 3.0;
    SpectrumTable table;
    ASSERT_TRUE(TabulateSpectrum(state, table).Ok());
    EXPECT_DOUBLE_EQ(Value(table, 4, SpectrumColumn::PhotonFluence), a / (a + b));
    EXPECT_DOUBLE_EQ(Value(table, 6, SpectrumColumn::PhotonFluence), b / (a + b));
    EXPECT_EQ(Value(table, 5, SpectrumColumn::PhotonFluence), 0.0);
}

struct AirCoefficientCase
{
    const char* Name;
    double MuenAir; // in bin 5, which carries weight
};

class SpectrumTableRefusalTest : public ::testing::TestWithParam<AirCoefficientCase>
{
};

TEST_P(SpectrumTableRefusalTest, NamesTheBinWhosePhotonsCannotBeFormed)
{
    CalculationState state;
    state.Table = test::SmoothTable();
    state.Parameters.TubeVoltage = 3;
    state.KermaWeights[5] = 1.0;
    state.Table.MuenAir[5] = GetParam().MuenAir;
    SpectrumTable table{};
    table[0][0] = 42.0; // left as it was
    const Status status = TabulateSpectrum(state, table);
    EXPECT_EQ(status.Code, Limit::NonPositiveCoefficient);
    EXPECT_EQ(status.Subject, Subject::MuenAir);
    EXPECT_EQ(status.Bin, 5);
    EXPECT_EQ(table[0][0], 42.0);
    std::string csv = "kept";
    EXPECT_FALSE(AppendSpectrumCsv(state, csv).Ok());
    EXPECT_EQ(csv, "kept");
}

INSTANTIATE_TEST_SUITE_P(AirCoefficients, SpectrumTableRefusalTest,
                         ::testing::Values(AirCoefficientCase{"zero", 0.0},
                                           AirCoefficientCase{"negative", -0.1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SettingTextsTest, GiveBackTheTypedMillimetres)
{
    // "0.3" stored as 0.3 * 0.1 reads 0.30000000000000004 when multiplied back by 10.
    const struct
    {
        const char* Typed;
    } cases[] = {{"0.3"}, {"2.5"}, {"0.1"}, {"1.7"}, {"0.07"}, {"12.345"}, {"0"}, {"29.9"}};
    for (const auto& c : cases) {
        CalculationState state;
        StoreField(state, InputField::InherentFilter, c.Typed);
        StoreField(state, InputField::AddedAl, c.Typed);
        StoreField(state, InputField::AddedCu, c.Typed);
        const auto texts = SettingTexts(state.Parameters);
        EXPECT_EQ(texts[1], c.Typed);
        EXPECT_EQ(texts[2], c.Typed);
        EXPECT_EQ(texts[3], c.Typed);
    }
    BeamParameters p = DefaultBeamParameters();
    p.TubeVoltage = 80.5;
    p.Rectification = Rectification::SinglePhaseFullWave;
    const auto texts = SettingTexts(p);
    EXPECT_EQ(texts[0], "12");
    EXPECT_EQ(texts[4], "80.5");
    EXPECT_EQ(texts[5], "single-phase-full-wave");
}

} // namespace
} // namespace kermacf
