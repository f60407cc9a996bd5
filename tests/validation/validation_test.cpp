// SPDX-License-Identifier: MIT
// Acceptance tests of docs/validation.md: the generator's comparisons stay inside the bands the
// document states, and the committed document is what the generator makes now, from the NIST
// tables committed in share/nist-srd126/.
#include "validation.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "beam_checks.h"
#include "coefficient_check.h"

namespace kermacf::validation {
namespace {

bool HaveNist()
{
    return std::filesystem::is_directory(KERMACF_NIST_DIR);
}

// The NIST tables are part of the project: without them the checkout is incomplete.
#define ASSERT_HAVE_NIST() ASSERT_TRUE(HaveNist()) << "the NIST tables are not at " KERMACF_NIST_DIR

const CalculationState& Prototype()
{
    static const CalculationState prototype = LoadPrototype(KERMACF_COMMITTED_TABLE);
    return prototype;
}

const std::vector<RqrComparison>& Rqr()
{
    static const std::vector<RqrComparison> rows = CompareRqrQualities(Prototype());
    return rows;
}

// With the beryllium and air transmission when the NIST tables are there.
const std::vector<PtbComparison>& Ptb()
{
    static const std::vector<PtbComparison> rows = ComparePtbHvls(
        Prototype(),
        HaveNist() ? std::optional(BerylliumAirTransmission(KERMACF_NIST_DIR)) : std::nullopt);
    return rows;
}

double PercentOf(double obtained, double reference)
{
    return 100.0 * (obtained / reference - 1.0);
}

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where two texts differ, for a message that says what moved.
std::string FirstDifference(const std::string& committed, const std::string& generated)
{
    std::istringstream a(committed);
    std::istringstream b(generated);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "the texts differ only in their line ends";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + ":\n  committed: " + (moreA ? lineA : "(end)") +
                   "\n  generated: " + (moreB ? lineB : "(end)");
    }
}

// Section 1.1: NIST's standard energies from 1 to 150 keV on the 0.5 keV grid are 1, 1.5, 2,
// 3, 4, 5, 6, 8, 10, 15, 20, 30, 40, 50, 60, 80, 100 and 150 keV.
TEST(CoefficientTableAgainstNist, HoldsNistsValueToSevenDigitsAtEveryNistEnergyOnTheGrid)
{
    ASSERT_HAVE_NIST();
    const std::vector<ColumnAtNistEnergies> columns =
        CompareAtNistEnergies(Prototype().Table, KERMACF_NIST_DIR);
    ASSERT_EQ(columns.size(), 7u);
    for (const ColumnAtNistEnergies& c : columns) {
        EXPECT_EQ(c.Points.size(), 18u) << c.Column;
        for (const NistPoint& p : c.Points)
            EXPECT_TRUE(HoldsNistValue(p))
                << c.Column << " at " << p.EnergyKeV << " keV: table " << SevenDigits(p.Table)
                << ", NIST " << SevenDigits(p.Nist);
    }
}

// Section 2: the batch tool's search stops within 0.0005 mm of the target HVL.
TEST(RqrQualities, FittedHvlWithinHalfAMicrometreOfTheStandardAtBothAngles)
{
    ASSERT_EQ(Rqr().size(), RqrQualities.size());
    for (const RqrComparison& r : Rqr()) {
        for (const BeamResult* beam : {&r.At12Deg, &r.At30Deg}) {
            ASSERT_TRUE(beam->Ok) << r.Quality.Name << ": " << beam->Error;
            EXPECT_LE(std::abs(beam->HvlMm - r.Quality.HvlMm), 0.0005)
                << r.Quality.Name << ": HVL " << beam->HvlMm << " mm with "
                << beam->InherentFilterMm << " mm Al";
        }
    }
}

// Section 2.4: the homogeneity coefficient of each quality's fitted beam against IEC 61267's,
// which the standard gives to two decimals; 0.03 is twice the largest difference seen (0.014 at
// RQR 9), so that a change in the spectrum's shape cannot pass unnoticed.
TEST(RqrQualities, HomogeneityWithinThreeHundredthsOfTheStandard)
{
    ASSERT_EQ(Rqr().size(), RqrQualities.size());
    for (const RqrComparison& r : Rqr()) {
        ASSERT_TRUE(r.At12Deg.Ok && r.At12Deg.HomogeneityCoefficient) << r.Quality.Name;
        EXPECT_NEAR(*r.At12Deg.HomogeneityCoefficient, r.Quality.Homogeneity, 0.03)
            << r.Quality.Name;
    }
}

// Section 2.5: the other reading of the bremsstrahlung constant moves no result by more than
// 0.05 %, and it does move them (the comparison really ran on another kernel).
TEST(ShapeConstant, TheOtherA0MovesNoResultByMoreThanAFifthOfATenthPercent)
{
    const std::vector<ShapeConstantChange> changes = CompareShapeConstants(Prototype());
    ASSERT_EQ(changes.size(), 7U);
    bool moved = false;
    for (const ShapeConstantChange& c : changes) {
        EXPECT_EQ(c.Settings, 108) << c.Quantity;
        EXPECT_LE(std::fabs(c.LargestPercent), 0.05) << c.Quantity << " at " << c.LargestAt;
        moved = moved || c.LargestPercent != 0.0;
    }
    EXPECT_TRUE(moved);
}

// Section 3, with PTB's beryllium and air applied to the program's spectrum. 5 %: the agreement
// of published spectrum models with measured HVLs, which the model reaches up to 80 kV. 11 %:
// the largest shortfall observed (10.6 % at 120 kV) rounded up to the next per cent, so that the
// model's known softness at high voltage cannot grow unnoticed. Below at every voltage: the
// document says the model falls short throughout.
TEST(PtbMeasuredHvls, WithBerylliumAndAirBelowMeasuredWithinFivePercentUpTo80KvAndElevenBeyond)
{
    ASSERT_HAVE_NIST();
    for (const PtbComparison& r : Ptb()) {
        ASSERT_TRUE(r.WithBerylliumAirHvlMm)
            << r.Reference.TubeVoltageKv << " kV: " << r.WithBerylliumAirError;
        const double percent = PercentOf(*r.WithBerylliumAirHvlMm, r.Reference.HvlMm);
        const double band = r.Reference.TubeVoltageKv <= 80 ? 5.0 : 11.0;
        EXPECT_LT(percent, 0.0) << r.Reference.TubeVoltageKv << " kV";
        EXPECT_GE(percent, -band) << r.Reference.TubeVoltageKv << " kV";
    }
}

// Section 3: beryllium and air only remove soft photons, so leaving them out must soften the
// beam; and the beam with 2.5 mm Al alone stays within 13 % of the measured HVL (largest
// shortfall observed 12.7 % at 120 kV, rounded up to the next per cent).
TEST(PtbMeasuredHvls, AluminiumAloneBelowMeasuredWithinThirteenPercent)
{
    ASSERT_EQ(Ptb().size(), PtbMeasuredHvls.size());
    for (const PtbComparison& r : Ptb()) {
        ASSERT_TRUE(r.LeftOut.Ok) << r.Reference.TubeVoltageKv << " kV: " << r.LeftOut.Error;
        const double percent = PercentOf(r.LeftOut.HvlMm, r.Reference.HvlMm);
        EXPECT_LT(percent, 0.0) << r.Reference.TubeVoltageKv << " kV";
        EXPECT_GE(percent, -13.0) << r.Reference.TubeVoltageKv << " kV";
        if (r.WithBerylliumAirHvlMm) {
            EXPECT_GT(*r.WithBerylliumAirHvlMm, r.LeftOut.HvlMm)
                << r.Reference.TubeVoltageKv << " kV";
        }
    }
}

// Section 6: the inherent filtration fitted to PTB's measured HVL gives that HVL, and moves no
// factor by more than 0.5 % from PTB's 2.5 mm Al (largest change observed +0.36 %, skin at
// 120 kV, rounded up to the next half per cent); the change of skin grows with the voltage from
// 70 kV on, as the HVL's shortfall does.
TEST(PtbMeasuredHvls, FittingTheFiltrationToThemMovesNoFactorByMoreThanHalfAPercent)
{
    double lastSkin = 0.0;
    for (const PtbComparison& r : Ptb()) {
        ASSERT_TRUE(r.Fitted.Ok) << r.Reference.TubeVoltageKv << " kV: " << r.Fitted.Error;
        ASSERT_TRUE(r.LeftOut.Ok);
        EXPECT_LE(std::abs(r.Fitted.HvlMm - r.Reference.HvlMm), 0.0005);
        EXPECT_GT(r.Fitted.InherentFilterMm, PtbAluminiumMm) << "the model's beam is too soft";
        const MaterialFactors& a = r.LeftOut.SpectrumFactors;
        const MaterialFactors& b = r.Fitted.SpectrumFactors;
        for (const double change :
             {PercentOf(b.Water, a.Water), PercentOf(b.SoftTissue, a.SoftTissue),
              PercentOf(b.Skin, a.Skin)})
            EXPECT_LE(std::abs(change), 0.5) << r.Reference.TubeVoltageKv << " kV";
        const double skin = PercentOf(b.Skin, a.Skin);
        if (r.Reference.TubeVoltageKv >= 70) {
            EXPECT_GT(skin, lastSkin) << r.Reference.TubeVoltageKv << " kV";
        }
        lastSkin = skin;
    }
}

// Section 4: every kept beam within 1.2 % of TG-61, the largest difference observed (+1.13 %)
// rounded up to the next tenth; each HVL must keep at least one beam, or its row compares
// nothing.
TEST(Tg61WaterToAirRatios, EveryKeptBeamWithinOnePointTwoPercent)
{
    const std::vector<Tg61Comparison> rows = CompareTg61Ratios(Prototype());
    ASSERT_EQ(rows.size(), Tg61WaterToAir.size());
    for (const Tg61Comparison& r : rows) {
        EXPECT_FALSE(r.Beams.empty()) << "HVL " << r.Reference.HvlMm << " mm";
        for (const Tg61Beam& b : r.Beams) {
            EXPECT_LE(std::abs(b.Beam.HvlMm - r.Reference.HvlMm), 0.0005);
            EXPECT_LE(std::abs(PercentOf(b.Beam.SpectrumFactors.Water, r.Reference.Ratio)), 1.2)
                << "HVL " << r.Reference.HvlMm << " mm at " << b.TubeVoltageKv << " kV, "
                << b.Beam.InherentFilterMm << " mm Al: water factor "
                << b.Beam.SpectrumFactors.Water;
        }
    }
}

// The committed document and summary are what the generator makes now: regenerate them with
// `cmake --build build/default --target validation-doc` whenever the numbers change.
TEST(ValidationDocument, CommittedDocumentAndSummaryAreWhatTheGeneratorMakesNow)
{
    ASSERT_HAVE_NIST();
    const ValidationResults results = ComputeValidation(KERMACF_COMMITTED_TABLE, KERMACF_NIST_DIR);
    const std::string hint = "\nregenerate with: cmake --build build/default --target "
                             "validation-doc, and commit docs/validation.md and "
                             "docs/validation-summary.md";
    const std::string document = ValidationDocument(results);
    const std::string committedDocument = ReadFile(KERMACF_COMMITTED_DOCUMENT);
    EXPECT_TRUE(document == committedDocument)
        << "docs/validation.md is out of date, " << FirstDifference(committedDocument, document)
        << hint;
    const std::string summary = ValidationSummary(results) + "\n";
    const std::string committedSummary = ReadFile(KERMACF_COMMITTED_SUMMARY);
    EXPECT_TRUE(summary == committedSummary) << "docs/validation-summary.md is out of date, "
                                             << FirstDifference(committedSummary, summary) << hint;
}

} // namespace
} // namespace kermacf::validation
