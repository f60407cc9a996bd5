// SPDX-License-Identifier: MIT
// Section 7 of the validation document: the uncertainty budget of the factors.
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "markdown.h"
#include "reference_values.h"
#include "sections.h"
#include "validation.h"

namespace kermacf::validation::section {
namespace {

struct UncertaintyBudget
{
    std::string_view Name;
    double DataPercent = 0.0;  // the coefficient data
    double TablePercent = 0.0; // the table's interpolation between NIST's energies
    double ModelPercent = 0.0; // the spectrum model's softness
    double CombinedPercent = 0.0;
};

// The leave-one-out median error of a column of section 1.2, per cent; 0 when absent.
double MedianLeaveOneOut(const std::vector<tablegen::ColumnLeaveOneOut>& columns,
                         std::string_view column)
{
    for (const tablegen::ColumnLeaveOneOut& c : columns)
        if (c.Column == column)
            return 100.0 * c.Error.MedianMagnitude;
    return 0.0;
}

std::vector<UncertaintyBudget> Budgets(const ValidationResults& results)
{
    const std::vector<MaterialDifference> shifts = SoftnessShifts(results.Ptb);
    const double air = MedianLeaveOneOut(results.LeaveOneOut, "MuenAir");
    const struct
    {
        std::string_view Name;
        std::string_view Column;
    } materials[] = {
        {"water", "MuenWater"}, {"soft tissue", "MuenSoftTissue"}, {"skin", "MuenSkin"}};
    std::vector<UncertaintyBudget> budgets;
    for (std::size_t k = 0; k < std::size(materials); ++k) {
        UncertaintyBudget b;
        b.Name = materials[k].Name;
        b.DataPercent = EnergyAbsorptionUncertaintyPercent;
        b.TablePercent =
            std::hypot(MedianLeaveOneOut(results.LeaveOneOut, materials[k].Column), air);
        // The largest change of section 6 as the half-width of a rectangular distribution.
        b.ModelPercent = LargestMagnitude(shifts[k].Percent) / std::sqrt(3.0);
        b.CombinedPercent =
            std::sqrt(b.DataPercent * b.DataPercent + b.TablePercent * b.TablePercent +
                      b.ModelPercent * b.ModelPercent);
        budgets.push_back(b);
    }
    return budgets;
}

double LargestCombined(const std::vector<UncertaintyBudget>& budgets)
{
    double largest = 0.0;
    for (const UncertaintyBudget& b : budgets)
        largest = std::max(largest, b.CombinedPercent);
    return largest;
}

// One decimal, rounded up, as an uncertainty is stated.
std::string RoundedUp(double percent)
{
    return Fixed(std::ceil(percent * 10.0 - 1e-9) / 10.0, 1);
}

} // namespace

void Uncertainty(TemplateValues& v, const ValidationResults& results)
{
    const std::vector<UncertaintyBudget> budgets = Budgets(results);
    MarkdownTable table({{"factor", Align::Left},
                         {"coefficient data (%)", Align::Right},
                         {"table (%)", Align::Right},
                         {"spectrum model (%)", Align::Right},
                         {"combined, k = 1 (%)", Align::Right},
                         {"expanded, k = 2 (%)", Align::Right}});
    for (const UncertaintyBudget& b : budgets)
        table.AddRow({std::string(b.Name), Fixed(b.DataPercent, 2), Fixed(b.TablePercent, 2),
                      Fixed(b.ModelPercent, 2), Fixed(b.CombinedPercent, 2),
                      Fixed(2.0 * b.CombinedPercent, 2)});
    v.Set("uncertainty_table", table.Text());

    const Extremes<double> tg61 = Tg61Differences(results.Tg61);
    v.SetFlag("uncertainty_tg61_any", tg61.Any);
    v.Set("uncertainty_tg61_span", Span(tg61.Low, tg61.High, 1));
    const double largest = LargestCombined(budgets);
    v.Set("combined_uncertainty", RoundedUp(largest));
    v.Set("expanded_uncertainty", RoundedUp(2.0 * largest));
}

} // namespace kermacf::validation::section
