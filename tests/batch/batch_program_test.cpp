// SPDX-License-Identifier: MIT
// kermacf-batch end to end: the built program run on small settings files, its output read back
// and compared with the calculation core run in this process on the same field texts.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "batch_runs.h"
#include "columns.h"
#include "data/calculation_state.h"
#include "factors/reference_factors.h"
#include "factors/spectrum_factors.h"
#include "kernels/code_path.h"
#include "model/beam_quality.h"
#include "model/spectrum.h"
#include "model/spectrum_table.h"
#include "number_format.h"
#include "spectrum_csv.h"

namespace kermacf::batch::test {
namespace {

const std::string Header = "room,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                           "tube_voltage_kv,rectification\n";

// Every waveform by number and by name, a label with a comma, a refused setting among good ones.
const std::string MixedSettings = Header + "A,12,2.5,1.0,0,75,1\n"
                                           "\"B, east\",16,3,0,0.1,120,three-phase-12-peak\n"
                                           "C,12,2.5,1,0,151,constant-potential\n"
                                           "D,10,1.5,2,0,60,3\n"
                                           "E,12,2.5,1,0,80.5,2\n"
                                           "F,12,2.5,1,0,150,single-phase-full-wave\n";

// The calculator's road for the texts of its five fields and an option: StoreField, then the
// calculate and reference data commands.
CalculationState AsTheWindowComputes(const std::vector<std::string>& fieldTexts, int option)
{
    CalculationState state = TablePrototype();
    for (int field = 1; field <= 5; ++field)
        EXPECT_TRUE(StoreField(state, field, fieldTexts[static_cast<std::size_t>(field - 1)]));
    EXPECT_TRUE(SetRectification(state, option));
    EXPECT_TRUE(CalculateSpectrum(state).Ok());
    EXPECT_TRUE(CalculateSpectrumFactors(state).Ok());
    EXPECT_TRUE(CalculateReferenceFactors(state).Ok());
    return state;
}

TEST(BatchProgramTest, ComputesEveryRowAndNamesTheRefusedOne)
{
    const ProgramRun run = RunBatch({"-"}, MixedSettings);
    EXPECT_EQ(run.ExitStatus, 1) << "one row refused";
    EXPECT_EQ(run.Err, "");
    const std::vector<Row> rows = ReadRows(run.Out);
    ASSERT_EQ(rows.size(), 6u);

    const char* labels[] = {"A", "B, east", "C", "D", "E", "F"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].at("room"), labels[r]) << "labels stay in input order";
        if (r == 2)
            continue;
        EXPECT_EQ(rows[r].at("error"), "") << labels[r];
        for (const char* column : ResultColumns)
            EXPECT_GT(Number(rows[r].at(column)), 0.0) << labels[r] << " " << column;
    }
    const Row& refused = rows[2];
    EXPECT_EQ(refused.at("tube_voltage_kv"), "151") << "the input is passed through";
    EXPECT_NE(refused.at("error").find("tube_voltage_kv: tube voltage 151 kV is above 150 kV"),
              std::string::npos)
        << refused.at("error");
    for (const char* column : ResultColumns)
        EXPECT_EQ(refused.at(column), "") << column;
}

// A target angle of 1e-300 degrees was refused as a beam without air kerma, "tube voltage too low
// or filters too thick": the angle is the cause, and it is named.
TEST(BatchProgramTest, ATargetAngleThatAbsorbsTheBeamIsNamed)
{
    const ProgramRun run = RunBatch({}, Header + "A,1e-300,2.5,1.0,0,75,1\n");
    EXPECT_EQ(run.ExitStatus, 1);
    const std::vector<Row> rows = ReadRows(run.Out);
    ASSERT_EQ(rows.size(), 1u);
    const std::string& error = rows[0].at("error");
    EXPECT_NE(
        error.find("target_angle_deg: target angle 1e-300 degrees is so small that the target "
                   "absorbs the whole beam"),
        std::string::npos)
        << error;
    EXPECT_NE(error.find("typically 6 to 20 degrees"), std::string::npos) << error;
    EXPECT_EQ(error.find("tube voltage too low"), std::string::npos) << error;
}

TEST(BatchProgramTest, GivesBitForBitTheWindowsResults)
{
    const ProgramRun run = RunBatch({}, MixedSettings);
    const std::vector<Row> rows = ReadRows(run.Out);
    ASSERT_EQ(rows.size(), 6u);
    const struct
    {
        std::size_t row;
        std::vector<std::string> fields; // the texts typed into Text1..Text5
        int option;
    } cases[] = {{0, {"12", "2.5", "1.0", "0", "75"}, 1},
                 {1, {"16", "3", "0", "0.1", "120"}, 2},
                 {3, {"10", "1.5", "2", "0", "60"}, 3},
                 {4, {"12", "2.5", "1", "0", "80.5"}, 2},
                 {5, {"12", "2.5", "1", "0", "150"}, 3}};
    for (const auto& c : cases) {
        const CalculationState window = AsTheWindowComputes(c.fields, c.option);
        const Row& row = rows[c.row];
        EXPECT_EQ(Number(row.at("hvl_mm_al")), window.Hvl * 10) << c.row;
        EXPECT_EQ(Number(row.at("effective_energy_kev")), window.EffectiveEnergy) << c.row;
        EXPECT_EQ(Number(row.at("cf_water")), window.SpectrumFactors.Water) << c.row;
        EXPECT_EQ(Number(row.at("cf_soft_tissue")), window.SpectrumFactors.SoftTissue) << c.row;
        EXPECT_EQ(Number(row.at("cf_skin")), window.SpectrumFactors.Skin) << c.row;
        EXPECT_EQ(Number(row.at("ref_cf_water")), window.ReferenceFactors.Water) << c.row;
        EXPECT_EQ(Number(row.at("ref_cf_soft_tissue")), window.ReferenceFactors.SoftTissue)
            << c.row;
        EXPECT_EQ(Number(row.at("ref_cf_skin")), window.ReferenceFactors.Skin) << c.row;
    }
}

TEST(BatchProgramTest, DescribesTheBeamBeyondTheCalculatorsValues)
{
    // Row A: 75 kV, 3.5 mm Al in all.
    const ProgramRun run = RunBatch({}, Header + "A,12,2.5,1.0,0,75,1\n");
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    const Row row = ReadRows(run.Out).at(0);
    CalculationState window = AsTheWindowComputes({"12", "2.5", "1.0", "0", "75"}, 1);

    // Second HVL: from the 50 % to the 25 % point of the same curve; a beam hardens as it is
    // filtered, so the second HVL is the larger and the homogeneity coefficient below 1.
    const ThicknessResult quarter = ThicknessAtTransmission(window, 25);
    ASSERT_TRUE(quarter.Ok);
    const double hvl2 = Number(row.at("hvl2_mm_al"));
    EXPECT_DOUBLE_EQ(hvl2, (quarter.ThicknessCm - window.Hvl) * 10);
    EXPECT_GT(hvl2, Number(row.at("hvl_mm_al")));
    const double homogeneity = Number(row.at("homogeneity_coefficient"));
    EXPECT_DOUBLE_EQ(homogeneity, Number(row.at("hvl_mm_al")) / hvl2);
    EXPECT_GT(homogeneity, 0.5);
    EXPECT_LT(homogeneity, 1.0);

    // Mean energy by a second road: the energy fluence behind the filters is the emitted one
    // times the filter transmission, so the photon-fluence mean follows from TubeSpectrum
    // without the air coefficients through which the tool forms it.
    const BeamParameters& p = window.Parameters;
    double energyFluence = 0.0;
    double photonFluence = 0.0;
    for (int i = 2; i <= 2 * p.TubeVoltage; ++i) {
        const double psi = window.TubeSpectrum[i] *
                           std::exp(-window.Table.MuAl[i] * (p.InherentFilter + p.AddedAl) -
                                    window.Table.MuCu[i] * p.AddedCu);
        energyFluence += psi;
        photonFluence += psi / (0.5 * i);
    }
    const double meanEnergy = Number(row.at("mean_energy_kev"));
    EXPECT_NEAR(meanEnergy, energyFluence / photonFluence, 1e-9 * meanEnergy);
    EXPECT_GT(meanEnergy, window.EffectiveEnergy) << "the mean lies above the effective energy";
    EXPECT_LT(meanEnergy, 75.0);
}

// hvl_mm_cu against a solve of the air-kerma transmission through the table's copper, and the
// total filtration as the aluminium and the copper's aluminium equivalent, on rows soft to hard.
TEST(BatchProgramTest, GivesTheHvlInCopperAndTheTotalFiltration)
{
    const std::vector<std::vector<std::string>> fields = {{"12", "2.5", "0", "0", "40"},
                                                          {"12", "2.5", "1.0", "0", "80"},
                                                          {"12", "2.5", "1.0", "0.1", "80"},
                                                          {"12", "3", "0", "0.3", "150"}};
    std::string input = Header;
    for (const auto& f : fields)
        input += "x," + f[0] + ',' + f[1] + ',' + f[2] + ',' + f[3] + ',' + f[4] + ",1\n";
    const ProgramRun run = RunBatch({}, input);
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    const std::vector<Row> rows = ReadRows(run.Out);
    ASSERT_EQ(rows.size(), fields.size());
    for (std::size_t r = 0; r < fields.size(); ++r) {
        SCOPED_TRACE(fields[r][4] + " kV, " + fields[r][3] + " mm Cu");
        const CalculationState window = AsTheWindowComputes(fields[r], 1);
        const auto transmission = [&window](double cm) {
            double behind = 0.0;
            double total = 0.0;
            for (int i = 2; i <= 2 * window.Parameters.TubeVoltage; ++i) {
                behind += window.KermaWeights[i] * std::exp(-window.Table.MuCu[i] * cm);
                total += window.KermaWeights[i];
            }
            return behind / total;
        };
        double low = 0.0;
        double high = 1.0;
        for (int k = 0; k < 100; ++k)
            (transmission((low + high) / 2) > 0.5 ? low : high) = (low + high) / 2;
        const double solvedMm = (low + high) / 2 * 10;
        EXPECT_NEAR(Number(rows[r].at("hvl_mm_cu")), solvedMm, 0.002 * solvedMm);
        const double aluminiumMm = Number(fields[r][1]) + Number(fields[r][2]);
        const double equivalent = Number(rows[r].at("cu_al_equivalent_mm_al"));
        EXPECT_DOUBLE_EQ(Number(rows[r].at("total_filtration_mm_al")), aluminiumMm + equivalent);
        if (fields[r][3] == "0")
            EXPECT_EQ(equivalent, 0.0);
        else
            EXPECT_GT(equivalent, 10 * Number(fields[r][3]));
    }
    // Without a measured second HVL the comparison's columns are not written.
    EXPECT_EQ(run.Out.find("hvl2_difference_percent"), std::string::npos);
}

// A measured second HVL beside the model's: the difference in percent, and a note beyond 5 %.
TEST(BatchProgramTest, SetsAMeasuredSecondHvlBesideTheModels)
{
    const CalculationState window = AsTheWindowComputes({"12", "2.5", "1.0", "0", "80"}, 1);
    CalculationState copy = window;
    const ThicknessResult quarter = ThicknessAtTransmission(copy, 25);
    ASSERT_TRUE(quarter.Ok);
    const double modelMm = (quarter.ThicknessCm - window.Hvl) * 10;
    const std::string header = "room,target_angle_deg,inherent_filter_mm_al,added_al_mm,"
                               "added_cu_mm,tube_voltage_kv,rectification,measured_hvl2_mm_al\n";
    const std::string row = "x,12,2.5,1.0,0,80,1,";
    const ProgramRun run =
        RunBatch({}, header + row + FormatShortest(modelMm * 1.03) + '\n' + row +
                         FormatShortest(modelMm * 0.9) + '\n' + row + "\n" + row + "-1\n");
    ASSERT_EQ(run.ExitStatus, 1) << run.Err;
    const std::vector<Row> rows = ReadRows(run.Out);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_NEAR(Number(rows[0].at("hvl2_difference_percent")), 3.0, 1e-9);
    EXPECT_EQ(rows[0].at("hvl2_note"), "");
    EXPECT_NEAR(Number(rows[1].at("hvl2_difference_percent")), -10.0, 1e-9);
    EXPECT_NE(rows[1].at("hvl2_note").find("differs from the model's beam"), std::string::npos);
    // An empty field measures nothing; a value not above 0 is refused by name.
    EXPECT_EQ(rows[2].at("hvl2_difference_percent"), "");
    EXPECT_EQ(rows[2].at("error"), "");
    EXPECT_NE(rows[3].at("error").find("measured_hvl2_mm_al: '-1' is not above 0"),
              std::string::npos)
        << rows[3].at("error");
}

TEST(BatchProgramTest, LeavesTheSecondHvlEmptyWhenTheQuarterPointIsBeyondTheCurve)
{
    // 150 kV behind 3 mm Cu: first HVL about 14 mm Al, so the 25 % point lies beyond 30 mm.
    const ProgramRun run = RunBatch({}, Header + "hard,12,2.5,0,3,150,1\n");
    ASSERT_EQ(run.ExitStatus, 0) << run.Out;
    const Row row = ReadRows(run.Out).at(0);
    EXPECT_EQ(row.at("error"), "");
    EXPECT_GT(Number(row.at("hvl_mm_al")), 10.0);
    EXPECT_EQ(row.at("hvl2_mm_al"), "");
    EXPECT_EQ(row.at("homogeneity_coefficient"), "");
    EXPECT_GT(Number(row.at("cf_water")), 1.0);
    EXPECT_GT(Number(row.at("mean_energy_kev")), 60.0);
}

TEST(BatchProgramTest, ExitStatusTellsAllRowsFromSomeRowsFromNone)
{
    // The coefficient file is named as an absolute path: on Windows with the drive and the
    // system's separator (Z:\nonexistent\table.dat under wine).
#ifdef _WIN32
    const char* const missingTable = "\\nonexistent\\table.dat";
#else
    const char* const missingTable = "/nonexistent/table.dat";
#endif
    const struct
    {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        int exitStatus;
        const char* messagePart; // on standard error; nothing on standard output when set
    } cases[] = {
        {"every row computed", {}, Header + "A,12,2.5,1,0,75,1\n", 0, nullptr},
        {"header only", {}, Header, 0, nullptr},
        {"a row refused", {}, Header + "A,12,2.5,1,0,75,1\nB,12,2.5,1,0,2,1\n", 1, nullptr},
        {"unknown option", {"--fast"}, Header, 2, "unknown option '--fast'"},
        {"digits out of range", {"--digits", "40"}, Header, 2, "--digits '40'"},
        {"two settings files", {"a.csv", "b.csv"}, Header, 2, "more than one settings file"},
        {"settings file missing",
         {"/nonexistent/settings.csv"},
         "",
         2,
         "cannot open the settings file /nonexistent/settings.csv"},
        {"empty input", {}, "", 2, "standard input is empty; it needs a header row"},
        {"required column missing",
         {},
         "room,tube_voltage_kv\nA,70\n",
         2,
         "lacks the column(s) target_angle_deg"},
        {"damaged quoting",
         {},
         Header + "\"A,12,2.5,1,0,75,1\n",
         2,
         "line 2, column 1: the quoted field opened here is never closed"},
        {"coefficient file missing",
         {"--table", "/nonexistent/table.dat"},
         Header,
         2,
         missingTable},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunBatch(c.arguments, c.input);
        EXPECT_EQ(run.ExitStatus, c.exitStatus) << c.name << "\n" << run.Err;
        if (c.messagePart) {
            EXPECT_NE(run.Err.find(c.messagePart), std::string::npos) << c.name << ": " << run.Err;
            EXPECT_EQ(run.Out, "") << c.name;
        }
    }
}

TEST(BatchProgramTest, RefusesADamagedCoefficientTableBeforeAnyOutput)
{
    const std::string table = WriteScratchFile("damaged.dat", "0.5,1,2,3,4,5,6,7\n1.0,x\n");
    const ProgramRun run = RunBatch({"--table", table}, Header + "A,12,2.5,1,0,75,1\n");
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("damaged.dat"), std::string::npos) << run.Err;
}

TEST(BatchProgramTest, QuotesControlBytesOfTheInputInTheErrorColumn)
{
    // A NUL after a number once showed as '2.5 ' in the error column, which reads as a refused
    // trailing blank; an ESC would recolour a terminal.
    using namespace std::string_literals;
    const ProgramRun run =
        RunBatch({}, Header + "nul,12,2.5\0,1,0,75,1\n"s + "esc,12,2.5,1,0,\"75\x1b[31m\",1\n"s);
    EXPECT_EQ(run.ExitStatus, 1) << run.Err;
    const std::vector<Row> rows = ReadRows(run.Out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].at("error").find("'2.5\\x00'"), std::string::npos) << rows[0].at("error");
    EXPECT_NE(rows[1].at("error").find("'75\\x1B[31m'"), std::string::npos) << rows[1].at("error");
    // The input columns are copied as given; only the message escapes.
    for (const Row& row : rows)
        EXPECT_EQ(row.at("error").find_first_of("\0\x1b"s), std::string::npos);
}

TEST(BatchProgramTest, ReadsQuotingAndCrlfAndWritesRfc4180)
{
    const std::string input = "\"room \"\"north\"\"\",note,target_angle_deg,inherent_filter_mm_al,"
                              "added_al_mm,added_cu_mm,tube_voltage_kv,rectification\r\n"
                              "\"R, 1\",\"two\r\nlines\",12,2.5,1,0,75,1\r\n";
    const ProgramRun run = RunBatch({}, input);
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    const std::string expectedStart = "\"room \"\"north\"\"\",note,target_angle_deg,";
    EXPECT_EQ(run.Out.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(run.Out.find("\n\"R, 1\",\"two\r\nlines\",12,2.5,1,0,75,1,"), std::string::npos)
        << run.Out;
    const Row row = ReadRows(run.Out).at(0);
    EXPECT_EQ(row.at("room \"north\""), "R, 1");
    EXPECT_EQ(row.at("note"), "two\r\nlines");
}

TEST(BatchProgramTest, BomOptionPutsAByteOrderMarkBeforeTheHeaderOnly)
{
    const std::string bom = "\xEF\xBB\xBF";
    // A Japanese label, which a spreadsheet garbles when it takes UTF-8 for Shift-JIS.
    const std::string input = "部屋,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                              "tube_voltage_kv,rectification\n第1撮影室,12,2.5,1,0,75,1\n";
    const ProgramRun plain = RunBatch({}, input);
    ASSERT_EQ(plain.ExitStatus, 0) << plain.Err;
    EXPECT_EQ(plain.Out.rfind("部屋,", 0), 0u) << "no mark without the option";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--bom"}, std::vector<std::string>{"--bom", "--spectrum"}}) {
        const ProgramRun run = RunBatch(arguments, input);
        ASSERT_EQ(run.ExitStatus, 0) << run.Err;
        ASSERT_EQ(run.Out.rfind(bom, 0), 0u) << arguments.back();
        const std::string header = arguments.size() == 1 ? "部屋," : "row,部屋,";
        EXPECT_EQ(run.Out.substr(bom.size(), header.size()), header) << "the header follows";
        EXPECT_EQ(run.Out.find(bom, 1), std::string::npos) << "one mark, at the start";
        EXPECT_EQ(ReadRows(run.Out).front().at("部屋"), "第1撮影室") << "bytes kept as they are";
    }
    EXPECT_EQ(RunBatch({"--bom"}, input).Out, bom + plain.Out);
    // A run stopped before the header writes nothing at all, not even the mark.
    const ProgramRun failed = RunBatch({"--bom"}, "room,tube_voltage_kv\nA,70\n");
    EXPECT_EQ(failed.ExitStatus, 2);
    EXPECT_EQ(failed.Out, "");
}

TEST(BatchProgramTest, RowsOfEmptyFieldsAreSkippedLikeEmptyLines)
{
    // What a spreadsheet writes for empty lines: before the header, between rows, at the end,
    // with CRLF, and with only blanks in the fields.
    const std::string input = ",,,,,,,\r\n" + Header +
                              "A,12,2.5,1,0,75,1\r\n,,,,,,,\r\n\r\n"
                              " , ,\t,,,,,\nB,12,2.5,1,0,80,1\n,,,,,,,\n,,,\n";
    const ProgramRun run = RunBatch({}, input);
    EXPECT_EQ(run.ExitStatus, 0) << run.Out;
    const std::vector<Row> rows = ReadRows(run.Out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("room"), "A");
    EXPECT_EQ(rows[1].at("room"), "B");
    EXPECT_EQ(rows[1].at("error"), "");

    const std::vector<Row> lines = ReadRows(RunBatch({"--spectrum"}, input).Out);
    ASSERT_EQ(lines.size(), 600u);
    EXPECT_EQ(lines[300].at("row"), "2") << "skipped rows are not counted";

    // A row with one field filled is a row, and is refused for what it lacks.
    const ProgramRun partial = RunBatch({}, Header + ",,,,,75,\n");
    EXPECT_EQ(partial.ExitStatus, 1);
    EXPECT_NE(ReadRows(partial.Out).at(0).at("error").find("target_angle_deg: is empty"),
              std::string::npos);

    const ProgramRun blankOnly = RunBatch({}, ",,,,\n,,,,\n");
    EXPECT_EQ(blankOnly.ExitStatus, 2);
    EXPECT_NE(blankOnly.Err.find("is empty"), std::string::npos) << blankOnly.Err;
}

TEST(BatchProgramTest, DigitsRoundEveryNumberOfTheRow)
{
    const std::string input = Header + "A,12,2.5,1.0,0,75,1\n";
    const Row full = ReadRows(RunBatch({}, input).Out).at(0);
    const ProgramRun rounded = RunBatch({"--digits", "3"}, input);
    ASSERT_EQ(rounded.ExitStatus, 0);
    const Row row = ReadRows(rounded.Out).at(0);
    for (const char* column : ResultColumns)
        EXPECT_EQ(row.at(column), FormatFixed(Number(full.at(column)), 3, 1)) << column;
    EXPECT_EQ(row.at("inherent_filter_mm_al"), "2.5") << "input fields are kept as typed";
    EXPECT_EQ(ReadRows(RunBatch({"--digits=0"}, input).Out).at(0).at("cf_water"), "1");
}

TEST(BatchProgramTest, SpectrumGivesEveryBinOfEveryRow)
{
    const ProgramRun run =
        RunBatch({"--spectrum"}, Header + "A,12,2.5,1,0,75,1\nC,12,2.5,1,0,151,1\nF,12,2.5,1,0,"
                                          "150,3\n");
    EXPECT_EQ(run.ExitStatus, 1);
    const std::vector<Row> lines = ReadRows(run.Out);
    ASSERT_EQ(lines.size(), 300u + 1u + 300u);
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')),
              "row,room,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
              "tube_voltage_kv,rectification,energy_kev,tube_spectrum,kerma_weight,"
              "photon_fluence,error");

    const CalculationState window = AsTheWindowComputes({"12", "2.5", "1", "0", "75"}, 1);
    const BeamParameters& p = window.Parameters;
    // The photon fluence by a second road, without the air coefficients through which the tool
    // forms it: the emitted energy fluence times the filter transmission, over the energy.
    std::vector<double> photons(301, 0.0);
    double photonTotal = 0.0;
    for (int i = 2; i <= 150; ++i) {
        photons[i] = window.TubeSpectrum[i] *
                     std::exp(-window.Table.MuAl[i] * (p.InherentFilter + p.AddedAl) -
                              window.Table.MuCu[i] * p.AddedCu) /
                     (0.5 * i);
        photonTotal += photons[i];
    }
    double weightSum = 0.0;
    double photonSum = 0.0;
    for (int i = 1; i <= 300; ++i) {
        const Row& line = lines[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(line.at("row"), "1");
        EXPECT_EQ(line.at("room"), "A");
        EXPECT_EQ(line.at("tube_voltage_kv"), "75") << "the setting on every line";
        EXPECT_EQ(line.at("inherent_filter_mm_al"), "2.5");
        EXPECT_EQ(Number(line.at("energy_kev")), 0.5 * i);
        const double weight = Number(line.at("kerma_weight"));
        const double expectedWeight = (i >= 2 && i <= 150) ? window.KermaWeights[i] : 0.0;
        EXPECT_EQ(weight, expectedWeight) << "bin " << i;
        weightSum += weight;
        EXPECT_EQ(Number(line.at("tube_spectrum")), i <= 150 ? window.TubeSpectrum[i] : 0.0)
            << "bin " << i;
        const double photon = Number(line.at("photon_fluence"));
        const double expectedPhoton = i <= 150 ? photons[i] / photonTotal : 0.0;
        EXPECT_NEAR(photon, expectedPhoton, 1e-9 * expectedPhoton + 1e-300) << "bin " << i;
        photonSum += photon;
    }
    EXPECT_NEAR(weightSum, 1.0, 1e-12);
    EXPECT_NEAR(photonSum, 1.0, 1e-12);

    const Row& refused = lines[300];
    EXPECT_EQ(refused.at("row"), "2");
    EXPECT_EQ(refused.at("tube_voltage_kv"), "151") << "a refused row keeps its setting";
    EXPECT_EQ(refused.at("energy_kev"), "");
    EXPECT_EQ(refused.at("photon_fluence"), "");
    EXPECT_NE(refused.at("error").find("above 150 kV"), std::string::npos);

    double singlePhaseSum = 0.0;
    for (std::size_t k = 301; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].at("row"), "3");
        singlePhaseSum += Number(lines[k].at("kerma_weight"));
    }
    EXPECT_NEAR(singlePhaseSum, 1.0, 1e-12);
}

TEST(BatchProgramTest, SpectrumLinesCarryTheFittedFiltrationOfTheirFactorRow)
{
    const std::string input = "target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                              "tube_voltage_kv,rectification,measured_hvl_mm_al\n"
                              "12,,0,0,70,1,2.58\n";
    const ProgramRun factors = RunBatch({}, input);
    const ProgramRun spectra = RunBatch({"--spectrum"}, input);
    ASSERT_EQ(factors.ExitStatus, 0) << factors.Err;
    ASSERT_EQ(spectra.ExitStatus, 0) << spectra.Err;
    const Row row = ReadRows(factors.Out).at(0);
    const std::vector<Row> lines = ReadRows(spectra.Out);
    ASSERT_EQ(lines.size(), 300u);
    for (const Row& line : lines) {
        EXPECT_EQ(line.at("fitted_inherent_filter_mm_al"), row.at("fitted_inherent_filter_mm_al"));
        EXPECT_EQ(line.at("measured_hvl_mm_al"), "2.58");
        EXPECT_EQ(line.at("error"), "");
    }
}

TEST(BatchProgramTest, WindowsSpectrumExportIsTheToolsSpectrumTable)
{
    // The export of a calculation in the windows writes what the tool writes for a settings file
    // with the six columns in their order and the same setting, byte for byte.
    const CalculationState window = AsTheWindowComputes({"12", "2.5", "0.3", "0.1", "80.5"}, 3);
    std::string exported;
    ASSERT_TRUE(AppendSpectrumCsv(window, exported).Ok());
    const ProgramRun run =
        RunBatch({"--spectrum"},
                 "target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                 "tube_voltage_kv,rectification\n12,2.5,0.3,0.1,80.5,single-phase-full-wave\n");
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(exported, run.Out);
}

// A fitted row is computed with the filtration it prints, the shortest decimal that meets the
// HVL tolerance; printed in full under --digits, it gives the same row when typed in again.
TEST(BatchProgramTest, AFittedRowIsComputedWithThePrintedFiltration)
{
    const std::string fitted = "target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                               "tube_voltage_kv,rectification,measured_hvl_mm_al\n"
                               "12,,1,0,80,1,3.2\n"
                               "12,,0,0.1,100,2,6.5\n";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--digits", "1"}}) {
        const ProgramRun fit = RunBatch(options, fitted);
        ASSERT_EQ(fit.ExitStatus, 0) << fit.Err;
        const std::vector<Row> rows = ReadRows(fit.Out);
        ASSERT_EQ(rows.size(), 2u);
        // 80 kV behind 1 mm Al: 2.40529... mm fits, 2.405 is the shortest that still does.
        EXPECT_EQ(rows[0].at("fitted_inherent_filter_mm_al"), "2.405");
        std::string again = Header;
        for (const Row& row : rows)
            again += "," + row.at("target_angle_deg") + "," +
                     row.at("fitted_inherent_filter_mm_al") + "," + row.at("added_al_mm") + "," +
                     row.at("added_cu_mm") + "," + row.at("tube_voltage_kv") + "," +
                     row.at("rectification") + "\n";
        const ProgramRun plain = RunBatch(options, again);
        ASSERT_EQ(plain.ExitStatus, 0) << plain.Err;
        const std::vector<Row> computed = ReadRows(plain.Out);
        ASSERT_EQ(computed.size(), 2u);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (const char* column : ResultColumns)
                EXPECT_EQ(rows[r].at(column), computed[r].at(column))
                    << column << " of row " << r + 1 << (options.empty() ? "" : " with --digits 1");
    }
}

TEST(BatchProgramTest, FitsTheInherentFiltrationToAMeasuredHvl)
{
    // IEC 61267 RQR 5 (70 kV, first HVL 2.58 mm Al) and RQR 8 (100 kV, 3.97 mm Al), a row
    // computed as it stands, and a measured HVL that no filtration reaches.
    const std::string input = "quality,target_angle_deg,inherent_filter_mm_al,added_al_mm,"
                              "added_cu_mm,tube_voltage_kv,rectification,measured_hvl_mm_al\n"
                              "RQR 5,12,,0,0,70,1,2.58\n"
                              "RQR 8,12,,0,0,100,1,3.97\n"
                              "as it stands,12,2.5,1,0,75,1,\n"
                              "out of reach,12,,0,0,70,1,25\n";
    const ProgramRun run = RunBatch({}, input);
    EXPECT_EQ(run.ExitStatus, 1);
    const std::vector<Row> rows = ReadRows(run.Out);
    ASSERT_EQ(rows.size(), 4u);
    const struct
    {
        std::size_t row;
        const char* voltage;
        double measured;
    } fits[] = {{0, "70", 2.58}, {1, "100", 3.97}};
    for (const auto& fit : fits) {
        const Row& row = rows[fit.row];
        ASSERT_EQ(row.at("error"), "") << row.at("quality");
        const double filterMm = Number(row.at("fitted_inherent_filter_mm_al"));
        EXPECT_GT(filterMm, 0.0);
        EXPECT_LT(filterMm, 30.0);
        EXPECT_NEAR(Number(row.at("hvl_mm_al")), fit.measured, 0.0005);
        // The fitted value typed into the window gives the same results bit for bit.
        const CalculationState window = AsTheWindowComputes(
            {"12", row.at("fitted_inherent_filter_mm_al"), "0", "0", fit.voltage}, 1);
        EXPECT_EQ(Number(row.at("hvl_mm_al")), window.Hvl * 10);
        EXPECT_EQ(Number(row.at("cf_water")), window.SpectrumFactors.Water);
        EXPECT_EQ(Number(row.at("ref_cf_skin")), window.ReferenceFactors.Skin);
    }
    EXPECT_EQ(rows[2].at("fitted_inherent_filter_mm_al"), "");
    EXPECT_EQ(rows[2].at("error"), "");
    EXPECT_NE(rows[3].at("error").find("measured_hvl_mm_al: the measured HVL 25 mm is above the "
                                       "largest HVL"),
              std::string::npos)
        << rows[3].at("error");
    EXPECT_EQ(rows[3].at("fitted_inherent_filter_mm_al"), "");
    EXPECT_EQ(rows[3].at("cf_water"), "");
}

TEST(BatchProgramTest, KeepsInputOrderWhateverTheNumberOfThreads)
{
    std::string input = Header;
    for (int k = 0; k < 60; ++k) {
        // Slow single-phase rows between fast ones, so that rows finish out of order; labels
        // with a quoted line end, blank rows and refused rows between them, so that each thread
        // reads its rows again from where they start.
        const std::string voltage = std::to_string(k % 13 == 5 ? 151 : 40 + (k * 37) % 110);
        const std::string rectification = std::to_string(1 + k % 3);
        input +=
            k % 7 == 2 ? "\"r" + std::to_string(k) + "\nsecond line\"" : 'r' + std::to_string(k);
        input += ",12,2.5,1,0," + voltage + "," + rectification + "\n";
        if (k % 11 == 4)
            input += ",,,,,,\n\n";
    }
    for (const std::vector<std::string>& format :
         {std::vector<std::string>{}, std::vector<std::string>{"--spectrum"}}) {
        std::vector<std::string> serialArguments = format;
        serialArguments.insert(serialArguments.end(), {"--jobs", "1"});
        std::vector<std::string> parallelArguments = format;
        parallelArguments.insert(parallelArguments.end(), {"--jobs", "8"});
        const ProgramRun serial = RunBatch(serialArguments, input);
        ASSERT_EQ(serial.ExitStatus, 1) << serial.Err;
        EXPECT_EQ(RunBatch(parallelArguments, input).Out, serial.Out);
        EXPECT_EQ(RunBatch(format, input).Out, serial.Out);
    }
}

// Shift-JIS and UTF-16 files (read in pieces and decoded block by block on the threads) and
// standard input (kept in a scratch file for that) give the rows of the UTF-8 file, and a damaged
// one is refused at the line and byte of its whole text, as a file and from standard input.
TEST(BatchProgramTest, DecodedFilesAndStandardInputGiveTheRowsOfTheUtf8File)
{
    // 室名 and 撮影室 in Shift-JIS and in UTF-16 LE with its byte order mark.
    std::string utf8 = "\xE5\xAE\xA4\xE5\x90\x8D," + Header.substr(5);
    std::string shiftJis = "\x8E\xBA\x96\xBC," + Header.substr(5);
    for (int k = 0; k < 40; ++k) {
        const std::string row =
            ",12,2.5,1,0," + std::to_string(40 + k * 2) + "," + std::to_string(1 + k % 3) + "\n";
        utf8 += "\xE6\x92\xAE\xE5\xBD\xB1\xE5\xAE\xA4" + std::to_string(k) + row;
        shiftJis += "\x8E\x42\x89\x65\x8E\xBA" + std::to_string(k) + row;
    }
    std::string utf16 = "\xFF\xFE";
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : 3; // ASCII and three-byte kanji only here
        unsigned code = length == 1 ? lead : lead & 0x0FU;
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6U) | (static_cast<unsigned char>(utf8[at + k]) & 0x3FU);
        utf16 += {static_cast<char>(code & 0xFFU), static_cast<char>(code >> 8U)};
        at += length;
    }
    const ProgramRun expected = RunBatch({"--jobs", "3", WriteScratchFile("utf8.csv", utf8)});
    ASSERT_EQ(expected.ExitStatus, 0) << expected.Err;
    for (const auto& [name, bytes] :
         {std::pair{"shift-jis.csv", shiftJis}, std::pair{"utf-16.csv", utf16}}) {
        const ProgramRun file = RunBatch({"--jobs", "3", WriteScratchFile(name, bytes)});
        EXPECT_EQ(file.ExitStatus, 0) << name << ": " << file.Err;
        EXPECT_EQ(file.Out, expected.Out) << name;
        const ProgramRun piped = RunBatch({"--jobs", "3"}, bytes);
        EXPECT_EQ(piped.Out, expected.Out) << name << " from standard input";
    }

    using namespace std::string_literals;
    struct Damaged
    {
        const char* Name;
        std::string Bytes;
        const char* Message; // after the input's name: what is wrong and where
    };
    const Damaged damaged[] = {
        {"quote-in-shift-jis.csv", "\x8E\xBA,kv\n\x95\x5C,1\n\"\x83\x5C,2\n",
         ", line 3, column 1: the quoted field opened here is never closed"},
        {"quote-in-utf-16.csv",
         "\xFF\xFEh\0,\0k\0\n\0"
         "1\0,\0\"\0\n\0"s,
         ", line 2, column 3: the quoted field opened here is never closed"},
        {"surrogate-in-utf-16.csv",
         "\xFF\xFEh\0\n\0"
         "1\0\n\0\x00\xD8\n\0"s,
         " is not valid UTF-16 LE at line 3, byte 1 (0x00 0xD8)"},
    };
    for (const Damaged& d : damaged) {
        const std::string path = WriteScratchFile(d.Name, d.Bytes);
        const bool quoting = std::string_view(d.Message).find("quoted") != std::string_view::npos;
        for (const bool standardInput : {false, true}) {
            const ProgramRun run = standardInput ? RunBatch({}, d.Bytes) : RunBatch({path});
            const std::string named = standardInput ? "standard input"
                                      : quoting     ? path
                                                    : "the settings file " + path;
            EXPECT_EQ(run.ExitStatus, 2) << d.Name;
            EXPECT_EQ(run.Out, "") << d.Name;
            EXPECT_NE(run.Err.find("kermacf-batch: " + named + d.Message), std::string::npos)
                << d.Name << (standardInput ? " from standard input" : "") << ": " << run.Err;
        }
    }
}

#ifndef _WIN32
// A pipe named as the settings file (a shell's <(...)) reads once, as standard input does: it is
// kept in a scratch file too, and its rows computed like the file's.
TEST(BatchProgramTest, APipeNamedAsTheSettingsFileComputes)
{
    const std::string fifo = WriteScratchFile("pipe-place", "") + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        // Not blocking while no reader has it open: the test ends however the tool behaves.
        for (int tries = 0; tries < 2000; ++tries) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::fcntl(fd, F_SETFL, 0);
                const ssize_t written = ::write(fd, MixedSettings.data(), MixedSettings.size());
                EXPECT_EQ(written, static_cast<ssize_t>(MixedSettings.size()));
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const ProgramRun run = RunBatch({"--jobs", "3", fifo});
    writer.join();
    const ProgramRun expected =
        RunBatch({"--jobs", "3", WriteScratchFile("mixed.csv", MixedSettings)});
    EXPECT_EQ(run.ExitStatus, 1) << run.Err;
    EXPECT_EQ(run.Out, expected.Out);
    std::filesystem::remove(fifo);
}

// Standard input is kept in a scratch file; on a disk that takes only a part of it (here a limit
// on the size of the tool's files, 150 KiB, past two of the 64 KiB pieces it copies), what the
// file took and the rest are held in memory, and every row is computed as from the file.
TEST(BatchProgramTest, StandardInputOnAFullDiskGivesEveryRow)
{
    std::string settings = Header;
    for (int k = 0; k < 16000; ++k) {
        settings += 'R';
        settings += std::to_string(k);
        settings += ",12,2.5,1,0," + std::to_string(40 + k % 111) + ",";
        settings += std::to_string(1 + k % 3);
        settings += '\n';
    }
    // The limit, in the shell's blocks of 512 bytes: less than the settings, more than two of
    // the pieces.
    constexpr int LimitBlocks = 300;
    ASSERT_GT(settings.size(), std::size_t{LimitBlocks} * 512);
    const std::string file = WriteScratchFile("full-disk.csv", settings);
    const ProgramRun expected = RunBatch({"--jobs", "3", file});
    ASSERT_EQ(expected.ExitStatus, 0) << expected.Err;
    // The limit and the signal it would send, ignored, for the tool alone: its results go
    // through cat to a file of any size.
    const std::string out = file + ".out";
    const std::string status = file + ".status";
    const std::string command = "(trap '' XFSZ; ulimit -f " + std::to_string(LimitBlocks) + "; '" +
                                std::string(KERMACF_BATCH_PROGRAM) + "' --jobs 3 -; echo $? > '" +
                                status + "') < '" + file + "' | cat > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream statusText(status);
    int exitStatus = -1;
    statusText >> exitStatus;
    EXPECT_EQ(exitStatus, 0);
    std::ifstream results(out, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(results)),
                          std::istreambuf_iterator<char>());
    EXPECT_EQ(got.size(), expected.Out.size());
    EXPECT_TRUE(got == expected.Out);
}
#endif

TEST(BatchProgramTest, HelpExplainsEveryOptionAndColumn)
{
    const ProgramRun help = RunBatch({"--help"});
    EXPECT_EQ(help.ExitStatus, 0);
    for (const char* word : {"--spectrum",
                             "--output",
                             "--encoding",
                             "cp932",
                             "--bom",
                             "--digits",
                             "--table",
                             "--jobs",
                             "--help",
                             "--version",
                             "target_angle_deg",
                             "inherent_filter_mm_al",
                             "added_al_mm",
                             "added_cu_mm",
                             "tube_voltage_kv",
                             "rectification",
                             "constant-potential",
                             "three-phase-12-peak",
                             "single-phase-full-wave",
                             "measured_hvl_mm_al",
                             "fitted_inherent_filter_mm_al",
                             "hvl_mm_al",
                             "effective_energy_kev",
                             "cf_water",
                             "cf_soft_tissue",
                             "cf_skin",
                             "ref_cf_water",
                             "ref_cf_soft_tissue",
                             "ref_cf_skin",
                             "hvl2_mm_al",
                             "homogeneity_coefficient",
                             "mean_energy_kev",
                             "error",
                             "energy_kev",
                             "tube_spectrum",
                             "kerma_weight",
                             "photon_fluence",
                             "Exit status"})
        EXPECT_NE(help.Out.find(word), std::string::npos) << word;
    // Every column by its caption in the calculator's copy, and the waveforms' captions.
    for (int c = 0; c < SheetColumnCount; ++c)
        EXPECT_NE(help.Out.find(SheetColumnCaption(static_cast<SheetColumn>(c))), std::string::npos)
            << SheetColumnName(static_cast<SheetColumn>(c));
    for (const char* word : {"定電圧・インバータ", "三相12ピーク", "単相全波", "tab-separated"})
        EXPECT_NE(help.Out.find(word), std::string::npos) << word;

    const ProgramRun version = RunBatch({"--version"});
    EXPECT_EQ(version.ExitStatus, 0);
    EXPECT_EQ(version.Out.rfind("kermacf-batch ", 0), 0u) << version.Out;
}

// Sets KERMACF_CODE_PATH for the programs the test starts, and unsets it again at the end.
class CodePathVariable
{
public:
    explicit CodePathVariable(const char* value) { Set(value); }
    ~CodePathVariable() { Set(nullptr); }
    CodePathVariable(const CodePathVariable&) = delete;
    CodePathVariable& operator=(const CodePathVariable&) = delete;

private:
    static void Set(const char* value)
    {
#ifdef _WIN32
        _putenv_s("KERMACF_CODE_PATH", value == nullptr ? "" : value);
#else
        if (value == nullptr)
            ::unsetenv("KERMACF_CODE_PATH");
        else
            ::setenv("KERMACF_CODE_PATH", value, 1);
#endif
    }
};

// A KERMACF_CODE_PATH that names no path is said on standard error, quoted as messages quote
// outside text, and the default path is taken; --version names the path in use.
TEST(BatchProgramTest, AnUnknownCodePathIsNamedAndVersionNamesThePathInUse)
{
    const ProgramRun plain = RunBatch({"--version"});
    EXPECT_EQ(plain.Err, "");
    EXPECT_NE(plain.Out.find("\ncode path: "), std::string::npos) << plain.Out;
    for (const auto& [value, quoted] :
         {std::pair{"BASELINE", "'BASELINE'"}, std::pair{"garbage", "'garbage'"},
          std::pair{"\x1B[2J", "'\\x1B[2J'"}}) {
        const CodePathVariable variable(value);
        const ProgramRun run = RunBatch({"--version"});
        EXPECT_EQ(run.ExitStatus, 0);
        EXPECT_EQ(run.Out, plain.Out) << "the default path";
        EXPECT_NE(run.Err.find(std::string("kermacf-batch: warning: KERMACF_CODE_PATH is ") +
                               quoted + ", which names no code path (baseline, avx2-fma, avx512)"),
                  std::string::npos)
            << run.Err;
    }
    // A path this CPU runs is taken silently; one it cannot run is named, with the path taken.
    for (const CodePath path : AllCodePaths) {
        const std::string name(NameOf(path));
        const CodePathVariable variable(name.c_str());
        const ProgramRun run = RunBatch({"--version"});
        EXPECT_EQ(run.ExitStatus, 0);
        if (CanRun(path)) {
            EXPECT_EQ(run.Err, "") << name;
            EXPECT_NE(run.Out.find("\ncode path: " + name + "\n"), std::string::npos) << run.Out;
        } else {
            EXPECT_NE(run.Err.find("kermacf-batch: warning: KERMACF_CODE_PATH is '" + name +
                                   "', which this CPU cannot run"),
                      std::string::npos)
                << run.Err;
        }
    }
}

// In Japanese the warning names the value and the known paths as in English.
TEST(BatchProgramTest, AnUnknownCodePathIsNamedInJapanese)
{
    const CodePathVariable variable("garbage");
    const ProgramRun run = RunBatch({"--language", "ja", "--version"});
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_NE(
        run.Err.find("kermacf-batch: 警告: KERMACF_CODE_PATH の 'garbage' は、どのコードパスの"
                     "名前でもありません (baseline, avx2-fma, avx512)。既定の "),
        std::string::npos)
        << run.Err;
}

TEST(BatchProgramTest, ExampleSettingsFilesCompute)
{
    const ProgramRun rqr = RunBatch({KERMACF_EXAMPLES_DIR "/rqr_qualities.csv"});
    EXPECT_EQ(rqr.ExitStatus, 0) << rqr.Out;
    const std::vector<Row> qualities = ReadRows(rqr.Out);
    EXPECT_EQ(qualities.size(), 9u);
    for (const Row& row : qualities) {
        EXPECT_EQ(row.at("error"), "") << row.at("quality");
        EXPECT_NEAR(Number(row.at("hvl_mm_al")), Number(row.at("measured_hvl_mm_al")), 0.0005);
    }

    const ProgramRun department = RunBatch({KERMACF_EXAMPLES_DIR "/department.csv"});
    EXPECT_EQ(department.ExitStatus, 0) << department.Out;
    const std::vector<Row> rooms = ReadRows(department.Out);
    ASSERT_EQ(rooms.size(), 5u);
    EXPECT_EQ(rooms[4].at("examination"), "barium swallow, \"high kV\"");
}

// The text of the first fenced block after the first line of `guide` that holds `marker`.
std::string BlockAfter(const std::string& guide, const std::string& marker)
{
    const std::size_t at = guide.find(marker);
    if (at == std::string::npos)
        return {};
    const std::size_t open = guide.find("```\n", at);
    if (open == std::string::npos)
        return {};
    const std::size_t start = open + 4;
    const std::size_t close = guide.find("```", start);
    return close == std::string::npos ? std::string() : guide.substr(start, close - start);
}

TEST(BatchProgramTest, GuideShowsWhatTheExamplesWrite)
{
    std::ifstream in(KERMACF_BATCH_GUIDE, std::ios::binary);
    ASSERT_TRUE(in) << KERMACF_BATCH_GUIDE;
    const std::string guide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* example : {"rqr_qualities.csv", "department.csv"}) {
        const std::string shown = BlockAfter(
            guide, std::string("`kermacf-batch --digits 3 examples/") + example + "` writes");
        ASSERT_FALSE(shown.empty()) << example;
        const ProgramRun run =
            RunBatch({"--digits", "3", std::string(KERMACF_EXAMPLES_DIR "/") + example});
        EXPECT_EQ(run.Out, shown) << example;
    }
    // The spectrum example shows the header and the first lines.
    const std::string shown =
        BlockAfter(guide, "`kermacf-batch --spectrum examples/department.csv` writes");
    ASSERT_FALSE(shown.empty());
    const ProgramRun run = RunBatch({"--spectrum", KERMACF_EXAMPLES_DIR "/department.csv"});
    EXPECT_EQ(run.Out.substr(0, shown.size()), shown);
}

} // namespace
} // namespace kermacf::batch::test
