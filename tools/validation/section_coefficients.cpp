// SPDX-License-Identifier: MIT
// Section 1 of the validation document: the coefficient table against the NIST tables.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "markdown.h"
#include "sections.h"

namespace kermacf::validation::section {
namespace {

std::string Scientific(double value, int decimals)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, decimals);
    return {buffer, end.ptr};
}

void AddErrorRow(MarkdownTable& table, const std::string& label, const tablegen::ErrorSummary& s)
{
    table.AddRow({label, std::to_string(s.Points), Signed(100.0 * s.Largest.Value, 2),
                  Energy(s.Largest.EnergyKeV), Fixed(100.0 * s.MedianMagnitude, 2)});
}

} // namespace

void NistPoints(TemplateValues& v, const std::vector<ColumnAtNistEnergies>& columns)
{
    std::string energies;
    if (!columns.empty()) {
        for (const NistPoint& p : columns.front().Points)
            energies += (energies.empty() ? "" : ", ") + Energy(p.EnergyKeV);
    }
    v.Set("nist_energies", energies);
    MarkdownTable table({{"column", Align::Left},
                         {"NIST table", Align::Left},
                         {"density (g/cm³)", Align::Right},
                         {"energies", Align::Right},
                         {"same digits", Align::Right},
                         {"largest abs(table / NIST − 1)", Align::Right},
                         {"NIST at " + Energy(ExampleKeV) + " keV", Align::Right},
                         {"table at " + Energy(ExampleKeV) + " keV", Align::Right}});
    for (const ColumnAtNistEnergies& c : columns) {
        int same = 0;
        double largest = 0.0;
        std::string nistExample = "-";
        std::string tableExample = "-";
        for (const NistPoint& p : c.Points) {
            same += HoldsNistValue(p) ? 1 : 0;
            largest = std::max(largest, std::abs(p.Table / p.Nist - 1.0));
            if (std::abs(p.EnergyKeV - ExampleKeV) < 1e-9) {
                nistExample = SevenDigits(p.Nist);
                tableExample = SevenDigits(p.Table);
            }
        }
        const bool mixture = c.Source.find(".csv") == std::string::npos;
        table.AddRow({"`" + c.Column + "`", mixture ? c.Source : "`" + c.Source + "`",
                      c.DensityGPerCm3 == 1.0 ? "-" : Fixed(c.DensityGPerCm3, 3),
                      std::to_string(c.Points.size()), std::to_string(same),
                      largest == 0.0 ? "0" : Scientific(largest, 1), nistExample, tableExample});
    }
    v.Set("nist_table", table.Text());

    int points = 0;
    int same = 0;
    for (const ColumnAtNistEnergies& c : columns) {
        for (const NistPoint& p : c.Points) {
            ++points;
            same += HoldsNistValue(p) ? 1 : 0;
        }
    }
    v.SetFlag("nist_all_same", same == points);
    v.Set("nist_points", std::to_string(points));
    v.Set("nist_same", std::to_string(same));
}

void LeaveOneOut(TemplateValues& v, const std::vector<tablegen::ColumnLeaveOneOut>& columns)
{
    MarkdownTable table({{"column", Align::Left},
                         {"points", Align::Right},
                         {"largest error (%)", Align::Right},
                         {"at (keV)", Align::Right},
                         {"median abs. error (%)", Align::Right}});
    double median = 0.0;
    for (const tablegen::ColumnLeaveOneOut& c : columns) {
        AddErrorRow(table, "`" + c.Column + "`", c.Error);
        median = std::max(median, 100.0 * c.Error.MedianMagnitude);
    }
    v.Set("leave_one_out_table", table.Text());
    v.Set("leave_one_out_median", Fixed(median, 2));
}

void MixtureRule(TemplateValues& v, const tablegen::MixtureRuleCheck& check)
{
    MarkdownTable table({{"compared at", Align::Left},
                         {"points", Align::Right},
                         {"largest deviation (%)", Align::Right},
                         {"at (keV)", Align::Right},
                         {"median abs. deviation (%)", Align::Right}});
    AddErrorRow(table, "NIST's soft-tissue energies", check.AtTableEnergies);
    AddErrorRow(table, "bin energies", check.AtBinEnergies);
    v.Set("mixture_rule_table", table.Text());
}

} // namespace kermacf::validation::section
