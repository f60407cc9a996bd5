// SPDX-License-Identifier: MIT
// Section 2: the homogeneity coefficients of the RQR qualities against IEC 61267's, and how much
// the results change with the other reading of the bremsstrahlung constant A0.
#include <cmath>
#include <string>

#include "markdown.h"
#include "model/emission_kernel.h"
#include "number_format.h"
#include "reference_values.h"
#include "sections.h"
#include "shape_constant.h"

namespace kermacf::validation::section {

void RqrHomogeneity(TemplateValues& v, const std::vector<RqrComparison>& rows)
{
    MarkdownTable table({{"quality", Align::Left},
                         {"kV", Align::Right},
                         {"h, IEC 61267", Align::Right},
                         {"program h", Align::Right},
                         {"difference", Align::Right},
                         {"difference (%)", Align::Right}});
    Extremes<std::string> difference;
    for (const RqrComparison& r : rows) {
        const BeamResult& b = r.At12Deg;
        if (!b.Ok || !b.HomogeneityCoefficient) {
            table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv),
                          Fixed(r.Quality.Homogeneity, 2), "-", "-", "-"});
            continue;
        }
        const double h = *b.HomogeneityCoefficient;
        difference.Add(h - r.Quality.Homogeneity, Quality(r));
        table.AddRow({Quality(r), Energy(r.Quality.TubeVoltageKv), Fixed(r.Quality.Homogeneity, 2),
                      Fixed(h, 3), Signed(h - r.Quality.Homogeneity, 3),
                      PercentDifference(h, r.Quality.Homogeneity)});
    }
    v.Set("rqr_homogeneity_table", table.Text());
    v.SetFlag("rqr_homogeneity_any", difference.Any);
    v.Set("rqr_homogeneity_span", Span(difference.Low, difference.High, 3));
    v.Set("rqr_homogeneity_low_at", difference.AtLow);
    v.Set("rqr_homogeneity_high_at", difference.AtHigh);
    v.Set("rqr_homogeneity_largest",
          Fixed(std::max(std::fabs(difference.Low), std::fabs(difference.High)), 3));
}

void ShapeConstant(TemplateValues& v, const std::vector<ShapeConstantChange>& changes)
{
    MarkdownTable table({{"result", Align::Left},
                         {"largest change (%)", Align::Right},
                         {"at", Align::Left},
                         {"smallest change (%)", Align::Right}});
    double largest = 0.0;
    int settings = 0;
    for (const ShapeConstantChange& c : changes) {
        table.AddRow(
            {c.Quantity, Signed(c.LargestPercent, 4), c.LargestAt, Signed(c.SmallestPercent, 4)});
        largest = std::max(largest, std::fabs(c.LargestPercent));
        settings = c.Settings;
    }
    v.Set("shape_table", table.Text());
    v.Set("shape_model_a0", FormatShortest(BremsstrahlungShapeConstant));
    v.Set("shape_other_a0", FormatShortest(OtherShapeConstant));
    v.Set("shape_settings", std::to_string(settings));
    v.Set("shape_largest", Fixed(largest, 3));
    v.Set("shape_lowest_kv", Energy(ShapeGridLowestKv));
    v.Set("shape_highest_kv", Energy(ShapeGridHighestKv));
    v.Set("shape_step_kv", Energy(ShapeGridStepKv));
    v.Set("shape_inherent_mm", FormatShortest(ShapeGridInherentMm));
}

} // namespace kermacf::validation::section
