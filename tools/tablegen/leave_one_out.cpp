// SPDX-License-Identifier: MIT
#include "leave_one_out.h"

#include <cstddef>
#include <optional>
#include <set>

#include "column_curve.h"
#include "column_recipes.h"
#include "log_log_curve.h"
#include "nist_table.h"

namespace kermacf::tablegen {
namespace {

struct LoadedConstituent
{
    double MassFraction;
    std::vector<TabulatedPoint> Points;
    LogLogCurve Full;
};

// Index of the point at energyKeV when it lies strictly inside an edge interval.
std::optional<std::size_t> InteriorIndex(const std::vector<TabulatedPoint>& points,
                                         double energyKeV)
{
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        if (points[i].EnergyKeV == energyKeV && points[i - 1].EnergyKeV < energyKeV &&
            energyKeV < points[i + 1].EnergyKeV)
            return i;
    }
    return std::nullopt;
}

ErrorSummary ColumnError(const ColumnRecipe& recipe, const std::filesystem::path& nistDir,
                         double lowKeV, double highKeV)
{
    std::vector<LoadedConstituent> constituents;
    std::set<double> candidates;
    for (const Constituent& c : recipe.Constituents) {
        std::vector<TabulatedPoint> points = PointsOf(ReadNistTable(nistDir / c.File), recipe.Kind);
        for (const TabulatedPoint& p : points) {
            if (p.EnergyKeV >= lowKeV && p.EnergyKeV <= highKeV &&
                InteriorIndex(points, p.EnergyKeV))
                candidates.insert(p.EnergyKeV);
        }
        LogLogCurve full(points);
        constituents.push_back({c.MassFraction, std::move(points), std::move(full)});
    }

    std::vector<RelativeError> errors;
    for (const double energyKeV : candidates) {
        double reference = 0.0;
        double interpolated = 0.0;
        for (const LoadedConstituent& c : constituents) {
            const std::optional<std::size_t> dropped = InteriorIndex(c.Points, energyKeV);
            if (!dropped) {
                // Not tabulated here: the same interpolation enters both sums.
                const double value = c.MassFraction * c.Full.At(energyKeV);
                reference += value;
                interpolated += value;
                continue;
            }
            std::vector<TabulatedPoint> rest = c.Points;
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(*dropped));
            reference += c.MassFraction * c.Points[*dropped].Value;
            interpolated += c.MassFraction * LogLogCurve(rest).At(energyKeV);
        }
        errors.push_back({interpolated / reference - 1.0, energyKeV});
    }
    return Summarise(errors);
}

} // namespace

std::vector<ColumnLeaveOneOut> LeaveOneOutErrors(const std::filesystem::path& nistDir,
                                                 double lowKeV, double highKeV)
{
    std::vector<ColumnLeaveOneOut> results;
    for (const ColumnRecipe& recipe : TableColumns())
        results.push_back({recipe.Name, ColumnError(recipe, nistDir, lowKeV, highKeV)});
    return results;
}

} // namespace kermacf::tablegen
