// SPDX-License-Identifier: MIT
// The physical rules of the table reader against the NIST data they stand for: every NIST value
// of a column's material from 1 to 150 keV lies inside the column's range with a factor of ten to
// spare each way, the edges the rules allow are exactly those NIST lists for each element, the
// ratio bands hold NIST's own ratios, and the same data interpolated otherwise keep every rule.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "column_recipes.h"
#include "data/shipped_table.h"
#include "data/table_reader.h"
#include "data/table_rules.h"
#include "nist_table.h"
#include "table_records.h"
#include "table_writer.h"

namespace kermacf::tablegen {
namespace {

constexpr double GridEndKeV = 150.0;

NistTable Read(const std::string& file)
{
    return ReadNistTable(std::string(KERMACF_NIST_DIR) + "/" + file);
}

TEST(PhysicalRules, HoldEveryNistValueOfTheColumnsMaterialsWithAFactorOfTenToSpare)
{
    const std::vector<ColumnRecipe> columns = TableColumns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const ColumnRecipe& column = columns[c];
        const CoefficientRange range = PhysicalRange(static_cast<int>(c) + 2);
        // Skin is a mixture: its elements' own values are no bound on it, the shipped table is.
        if (column.Constituents.size() != 1)
            continue;
        SCOPED_TRACE(column.Name);
        for (const NistRow& row : Read(column.Constituents[0].File).Rows) {
            if (row.EnergyKeV > GridEndKeV)
                break;
            const double value =
                column.DensityGPerCm3 *
                (column.Kind == Coefficient::MassAttenuation ? row.MuRho : row.MuEnRho);
            EXPECT_GE(value, 10.0 * range.Low) << row.EnergyKeV << " keV";
            EXPECT_LE(value, range.High / 10.0) << row.EnergyKeV << " keV";
        }
    }
}

TEST(PhysicalRules, AllowARiseAcrossExactlyTheEdgesNistListsForTheElement)
{
    const std::vector<ColumnRecipe> columns = TableColumns();
    for (int item = 2; item <= 4; ++item) {
        const ColumnRecipe& column = columns[static_cast<std::size_t>(item) - 2];
        SCOPED_TRACE(column.Name);
        // An edge is two rows of one energy.
        std::vector<double> edges;
        const NistTable table = Read(column.Constituents[0].File);
        for (std::size_t k = 1; k < table.Rows.size(); ++k)
            if (table.Rows[k].EnergyKeV == table.Rows[k - 1].EnergyKeV &&
                table.Rows[k].EnergyKeV <= GridEndKeV)
                edges.push_back(table.Rows[k].EnergyKeV);
        const std::span<const double> named = AbsorptionEdgesKeV(item);
        ASSERT_EQ(named.size(), edges.size());
        for (std::size_t k = 0; k < edges.size(); ++k)
            EXPECT_NEAR(named[k], edges[k], 1e-9) << "edge " << k;
    }
}

// NIST's own ratios of water and soft tissue to dry air, at every energy it tabulates from 1 to
// 150 keV, lie inside their bands with 5 % to spare: the bands are no tighter than the physics.
TEST(PhysicalRules, RatioBandsHoldNistsRatiosToAirWithFivePercentToSpare)
{
    const NistTable air = Read("compounds/air.csv");
    for (const auto& [file, item] :
         {std::pair{"compounds/water.csv", 8}, std::pair{"compounds/tissue.csv", 6}}) {
        SCOPED_TRACE(file);
        const RuleBand band = RatioToAirBand(item);
        int compared = 0;
        // At the energies both tables list (each lists its own edges besides).
        for (const NistRow& row : Read(file).Rows)
            for (const NistRow& a : air.Rows)
                if (a.EnergyKeV == row.EnergyKeV && row.EnergyKeV <= GridEndKeV) {
                    const double ratio = row.MuEnRho / a.MuEnRho;
                    EXPECT_GE(ratio, band.Low * 1.05) << row.EnergyKeV << " keV";
                    EXPECT_LE(ratio, band.High / 1.05) << row.EnergyKeV << " keV";
                    ++compared;
                }
        EXPECT_GE(compared, 15);
    }
}

struct ReEvaluation
{
    const char* Name;
    Interpolation Joining;
    double LargestDifference; // from the shipped table, relative, as measured
};

void PrintTo(const ReEvaluation& c, std::ostream* out)
{
    *out << c.Name;
}

class ReEvaluatedTable : public testing::TestWithParam<ReEvaluation>
{
};

// The NIST data joined by straight lines instead of the monotone cubic: the table another maker
// could have made of the same data. It keeps every rule and is read with only the note that it
// is not the shipped table.
TEST_P(ReEvaluatedTable, KeepsEveryRuleAndIsNoShippedTable)
{
    const std::string text = FormatTable(BuildTableRecords(KERMACF_NIST_DIR, GetParam().Joining));
    auto table = std::make_unique<CoefficientTable>();
    const TableLoadResult result = ParseCoefficientTable(text, *table);
    ASSERT_TRUE(result.Ok) << Describe(result.Error, GetParam().Name);
    EXPECT_FALSE(MatchesShippedTable(*table));
    double largest = 0.0;
    for (int record = 2; record <= BinCount; ++record)
        for (int item = 2; item <= 8; ++item)
            largest = std::max(
                largest, std::fabs((table.get()
                                        ->*CoefficientColumns[static_cast<std::size_t>(item - 2)]
                                        .Values)[record] /
                                       ShippedCoefficient(record, item) -
                                   1.0));
    // Close to the measured difference, and well inside the band of the rule.
    EXPECT_NEAR(largest, GetParam().LargestDifference, 0.002);
    EXPECT_LT(largest, MaxRelativeDifferenceFromNist - 0.02);
}

const ReEvaluation ReEvaluations[] = {
    {"straight_lines_in_log_log", Interpolation::LinearLogLog, 0.038},
    {"straight_lines_of_the_logarithm_against_energy", Interpolation::LinearLogValue, 0.078},
};

INSTANTIATE_TEST_SUITE_P(PhysicalRules, ReEvaluatedTable, testing::ValuesIn(ReEvaluations),
                         test::CaseName());

} // namespace
} // namespace kermacf::tablegen
