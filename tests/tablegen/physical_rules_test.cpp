// SPDX-License-Identifier: MIT
// The physical rules of the table reader against the NIST data they stand for: every NIST value
// of a column's material from 1 to 150 keV lies inside the column's range with a factor of ten to
// spare each way, and the edges the rules allow are exactly those NIST lists for each element.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "column_recipes.h"
#include "data/table_rules.h"
#include "nist_table.h"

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

} // namespace
} // namespace kermacf::tablegen
