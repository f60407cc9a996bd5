// SPDX-License-Identifier: MIT
// The shipped table built into the programs: the committed numbers in any layout are that table,
// and wrong tables that keep every physical rule are not, so that they are flagged, not refused.
#include "shipped_table.h"

#include <memory>

#include <gtest/gtest.h>

#include "damaged_tables.h"
#include "data/table_reader.h"
#include "sha256.h"

namespace kermacf {
namespace {

TEST(ShippedTable, IsTheCommittedNumbersInEveryLayout)
{
    auto table = std::make_unique<CoefficientTable>();
    ASSERT_TRUE(ParseCoefficientTable(test::CommittedTableText(), *table).Ok);
    EXPECT_TRUE(MatchesShippedTable(*table));
    for (const test::SoundLayout& layout : test::SoundLayouts()) {
        ASSERT_TRUE(ParseCoefficientTable(layout.Text, *table).Ok) << layout.Name;
        EXPECT_TRUE(MatchesShippedTable(*table)) << layout.Name;
    }
}

TEST(ShippedTable, IsNoWrongTableThatKeepsEveryPhysicalRule)
{
    auto table = std::make_unique<CoefficientTable>();
    for (const test::ForeignTable& foreign : test::ForeignTables()) {
        const TableLoadResult result = ParseCoefficientTable(foreign.Text, *table);
        ASSERT_TRUE(result.Ok) << foreign.Name << ": " << Describe(result.Error, "text");
        EXPECT_FALSE(MatchesShippedTable(*table)) << foreign.Name;
    }
    // One number in its last digit is enough.
    std::string text = test::CommittedTableText();
    const std::size_t at = text.find("2.028403e+04");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 12, "2.028404e+04");
    ASSERT_TRUE(ParseCoefficientTable(text, *table).Ok);
    EXPECT_FALSE(MatchesShippedTable(*table));
}

TEST(ShippedTable, WarningNamesTheDigestOfAForeignFileOnly)
{
    TableSource source{"Att_coeff2023.dat", Sha256Hex("other numbers"), false};
    EXPECT_EQ(ForeignTableWarning(source), "");
    source.DiffersFromShipped = true;
    const std::string warning = ForeignTableWarning(source);
    EXPECT_NE(warning.find("differ from the table shipped"), std::string::npos) << warning;
    EXPECT_NE(warning.find(source.Sha256), std::string::npos) << warning;
}

} // namespace
} // namespace kermacf
