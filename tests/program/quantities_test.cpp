// SPDX-License-Identifier: MIT
// The table of output quantities: the batch tool's result columns keep the order that sheets
// are built on, and every row holds what each output it is shown in reads.
#include "quantities.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setting_columns.h"

namespace kermacf {
namespace {

TEST(QuantitiesTest, BatchResultColumnsKeepTheirOrder)
{
    std::vector<std::string_view> names;
    for (const QuantityRow* row : RowsShownIn(CsvColumn))
        names.push_back(row->Csv);
    EXPECT_EQ(names,
              (std::vector<std::string_view>{
                  "fitted_inherent_filter_mm_al", "hvl_mm_al", "effective_energy_kev", "cf_water",
                  "cf_soft_tissue", "cf_skin", "ref_cf_water", "ref_cf_soft_tissue", "ref_cf_skin",
                  "hvl2_mm_al", "homogeneity_coefficient", "mean_energy_kev",
                  // Added at the end, so that sheets on the earlier columns keep working.
                  "hvl_mm_cu", "total_filtration_mm_al", "cu_al_equivalent_mm_al",
                  "hvl2_difference_percent", "hvl2_note"}));
}

TEST(QuantitiesTest, EveryRowHoldsWhatItsOutputsRead)
{
    std::set<int> csvPlaces;
    for (const QuantityRow& row : QuantityRows()) {
        SCOPED_TRACE(std::string(row.Japanese.empty() ? row.Csv : row.Japanese));
        const bool text = row.Pattern == Display::Setting || row.Pattern == Display::Waveform ||
                          row.Pattern == Display::Program ||
                          row.Pattern == Display::ComputedSetting ||
                          row.Pattern == Display::TableNote;
        EXPECT_EQ(row.Value == nullptr, text) << "a number is read by its accessor, a text not";
        if (row.Pattern == Display::Setting) {
            EXPECT_GE(row.Setting, 0);
            EXPECT_LT(row.Setting, static_cast<int>(SettingColumn::Rectification));
        }
        EXPECT_FALSE(row.English.empty());
        if ((row.Outputs & CsvColumn) != 0) {
            EXPECT_FALSE(row.Csv.empty());
            EXPECT_TRUE(csvPlaces.insert(row.CsvOrder).second) << "a second column at the place";
        }
        if ((row.Outputs & CopyColumn) != 0) {
            EXPECT_FALSE(CopyHeading(row).empty());
        }
        if ((row.Outputs & (Conditions | Factors | Conventional | Descriptors)) != 0) {
            EXPECT_FALSE(row.Japanese.empty());
        }
        const unsigned sections = row.Outputs & (Conditions | Factors | Conventional);
        EXPECT_EQ(sections & (sections - 1), 0U) << "a row stands in one part of the report";
    }
    // The places run from 1 without a gap.
    EXPECT_EQ(*csvPlaces.begin(), 1);
    EXPECT_EQ(*csvPlaces.rbegin(), static_cast<int>(csvPlaces.size()));
}

TEST(QuantitiesTest, TheHvl2ComparisonIsWrittenOnlyBesideAMeasuredHvl2)
{
    std::set<Quantity> rows;
    for (const QuantityRow* row : RowsShownIn(OnlyWithMeasuredHvl2))
        rows.insert(row->Id);
    EXPECT_EQ(rows, (std::set<Quantity>{Quantity::MeasuredHvl2, Quantity::Hvl2Difference,
                                        Quantity::Hvl2Note}));
}

// A caption names one quantity wherever it is shown: two rows under one caption (the factors in
// the report and beside every beam) are the same quantity, read alike.
TEST(QuantitiesTest, ACaptionNamesOneQuantity)
{
    std::map<std::string_view, const QuantityRow*> byCaption;
    for (const QuantityRow& row : QuantityRows()) {
        if (row.Japanese.empty())
            continue;
        const auto [first, added] = byCaption.emplace(row.Japanese, &row);
        if (added)
            continue;
        EXPECT_EQ(first->second->Id, row.Id) << row.Japanese;
        EXPECT_EQ(first->second->Value, row.Value) << row.Japanese;
        EXPECT_EQ(first->second->English, row.English) << row.Japanese;
    }
}

TEST(QuantitiesTest, TheFittedFiltrationIsWrittenOnlyBesideAMeasuredHvl)
{
    for (const QuantityRow* row : RowsShownIn(OnlyWithMeasuredHvl))
        EXPECT_EQ(row->Id, Quantity::FittedInherentFilter) << row->Csv;
}

} // namespace
} // namespace kermacf
