// SPDX-License-Identifier: MIT
// The core against the reference evaluation of the formulas, on the committed coefficient table,
// over settings spread across every waveform, 1 to 150 kV and beyond, target angles from 6 to 90
// degrees and filters from none to 10 mm Al and 1 mm Cu. Where the reference finds a limit of the
// data model the core must refuse with that limit; everywhere else the two must agree.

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
#include "model/spectrum.h"
#include "oracle_comparison.h"
#include "synthetic_table.h"

namespace kermacf {
namespace {

using test::PrintTo;

struct Setting
{
    const char* Name;
    Rectification Waveform;
    double TubeVoltage; // kV
    double TargetAngle; // degrees
    double InherentMm;  // mm Al
    double AddedAlMm;   // mm Al
    double AddedCuMm;   // mm Cu
};

constexpr Rectification CP = Rectification::ConstantPotential;
constexpr Rectification TP = Rectification::ThreePhase12Peak;
constexpr Rectification SP = Rectification::SinglePhaseFullWave;

const Setting Settings[] = {
    // Constant potential over the voltage range, whole, half and odd values.
    {"cp_1kV_no_bin", CP, 1, 12, 2.5, 1.0, 0},
    {"cp_2kV_below_factor_range", CP, 2, 12, 2.5, 1.0, 0},
    {"cp_2p5kV_all_kerma_below_factor_bins", CP, 2.5, 12, 2.5, 1.0, 0},
    {"cp_10kV", CP, 10, 12, 0.5, 0, 0},
    {"cp_20kV", CP, 20, 12, 1.0, 0, 0},
    {"cp_25p5kV", CP, 25.5, 16, 0.5, 0.5, 0},
    {"cp_30kV", CP, 30, 12, 2.5, 0, 0},
    {"cp_40kV", CP, 40, 10, 2.5, 1.0, 0},
    {"cp_50kV", CP, 50, 12, 2.5, 1.0, 0},
    {"cp_60kV_6deg", CP, 60, 6, 2.5, 1.0, 0},
    {"cp_70kV_no_k_lines", CP, 70, 12, 2.5, 1.0, 0},
    {"cp_70p5kV_k_lines", CP, 70.5, 12, 2.5, 1.0, 0},
    {"cp_75kV_defaults", CP, 75, 12, 2.5, 1.0, 0},
    {"cp_75kV_unfiltered", CP, 75, 12, 0, 0, 0},
    {"cp_80kV", CP, 80, 12, 2.5, 3.0, 0.1},
    {"cp_80p3kV", CP, 80.3, 12, 2.5, 1.0, 0},
    {"cp_80p5kV", CP, 80.5, 12, 2.5, 1.0, 0},
    {"cp_90kV_90deg", CP, 90, 90, 2.5, 1.0, 0},
    {"cp_99p9kV", CP, 99.9, 14, 3.0, 0, 0.2},
    {"cp_100kV_10mmAl", CP, 100, 12, 2.5, 10, 0},
    {"cp_120kV_1mmCu", CP, 120, 12, 2.5, 1.0, 1.0},
    {"cp_133p3kV", CP, 133.3, 30, 2.5, 2.0, 0.5},
    {"cp_149p5kV", CP, 149.5, 12, 2.5, 1.0, 0},
    {"cp_150kV", CP, 150, 12, 2.5, 1.0, 0.3},
    {"cp_150p5kV_above_grid", CP, 150.5, 12, 2.5, 1.0, 0},
    {"cp_200kV_above_grid", CP, 200, 12, 2.5, 1.0, 0},
    // Three-phase twelve-peak.
    {"tp_40kV", TP, 40, 12, 2.5, 0, 0},
    {"tp_60kV_20deg", TP, 60, 20, 2.5, 1.0, 0},
    {"tp_75kV", TP, 75, 12, 2.5, 1.0, 0},
    {"tp_80kV_3mmAl_0p1mmCu", TP, 80, 12, 2.5, 3.0, 0.1},
    {"tp_80p3kV_45deg", TP, 80.3, 45, 1.5, 2.0, 0},
    {"tp_100kV_8deg", TP, 100, 8, 2.5, 1.0, 0.2},
    {"tp_125kV", TP, 125, 12, 2.5, 5.0, 0.5},
    {"tp_150kV_1mmCu", TP, 150, 16, 2.5, 1.0, 1.0},
    // Single-phase full-wave.
    {"sp_1kV_no_bin", SP, 1, 12, 2.5, 1.0, 0},
    {"sp_20kV", SP, 20, 12, 0.5, 0, 0},
    {"sp_40kV_60deg", SP, 40, 60, 2.5, 0, 0},
    {"sp_55p5kV", SP, 55.5, 12, 2.5, 1.0, 0},
    {"sp_75kV", SP, 75, 12, 2.5, 1.0, 0},
    {"sp_90kV_10mmAl", SP, 90, 12, 0, 10, 0},
    {"sp_110p7kV", SP, 110.7, 17, 2.5, 2.0, 0.1},
    {"sp_120kV_20deg", SP, 120, 20, 2.5, 1.0, 0},
    {"sp_150kV", SP, 150, 12, 2.5, 1.0, 0},
    {"sp_150kV_90deg_1mmCu", SP, 150, 90, 2.5, 10, 1.0},
    {"sp_151kV_above_grid", SP, 151, 12, 2.5, 1.0, 0},
};

BeamParameters ParametersOf(const Setting& s)
{
    BeamParameters p;
    p.TargetAngle = s.TargetAngle;
    p.InherentFilter = s.InherentMm * 0.1;
    p.AddedAl = s.AddedAlMm * 0.1;
    p.AddedCu = s.AddedCuMm * 0.1;
    p.TubeVoltage = s.TubeVoltage;
    p.Rectification = s.Waveform;
    return p;
}

class OracleAgreement : public testing::TestWithParam<Setting>
{
};

TEST_P(OracleAgreement, CoreGivesTheReferenceResultsOrTheSameRefusal)
{
    const BeamParameters p = ParametersOf(GetParam());
    const literal::Result expected = literal::Evaluate(test::RealTable(), p);

    auto state = std::make_unique<CalculationState>();
    state->Table = test::RealTable();
    state->Parameters = p;
    const Status status = CalculateAllFactors(*state);

    test::ExpectMatchesReference(*state, status, expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, OracleAgreement, testing::ValuesIn(Settings), test::CaseName());

} // namespace
} // namespace kermacf
