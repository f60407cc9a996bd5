// SPDX-License-Identifier: MIT
#include "accuracy_report.h"

#include <cstddef>
#include <iomanip>
#include <locale>
#include <set>
#include <sstream>
#include <vector>

#include "column_curve.h"
#include "column_recipes.h"
#include "leave_one_out.h"
#include "log_log_curve.h"
#include "mixture_rule_check.h"
#include "nist_table.h"
#include "table_records.h"

namespace kermacf::tablegen {
namespace {

// The range the calculator's beams use; bin 1 (0.5 keV) lies below the tables.
constexpr double LowKeV = 1.0;
constexpr double HighKeV = 150.0;

std::string Percent(double fraction)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::showpos << std::fixed << std::setprecision(3) << 100.0 * fraction << " %";
    return out.str();
}

void WriteSummary(std::ostream& out, const ErrorSummary& s)
{
    out << std::setw(4) << s.Points << "  largest " << std::setw(9) << Percent(s.Largest.Value)
        << " at " << std::setw(6) << s.Largest.EnergyKeV << " keV  median |error| "
        << Percent(s.MedianMagnitude).substr(1) << '\n';
}

void WriteLeaveOneOut(std::ostream& out, const std::filesystem::path& nistDir)
{
    out << "Leave-one-out interpolation error, " << LowKeV << "-" << HighKeV
        << " keV (interpolated / NIST - 1)\n";
    for (const ColumnLeaveOneOut& column : LeaveOneOutErrors(nistDir, LowKeV, HighKeV)) {
        out << "  " << std::left << std::setw(15) << column.Column << std::right;
        WriteSummary(out, column.Error);
    }
}

void WriteMixtureCheck(std::ostream& out, const std::filesystem::path& nistDir)
{
    const MixtureRuleCheck check = CheckMixtureRule(nistDir, LowKeV, HighKeV);
    out << "\nMixture rule on ICRU-44 soft tissue against NIST's soft-tissue mu_en/rho, " << LowKeV
        << "-" << HighKeV << " keV (mixture / NIST - 1)\n";
    out << "  table energies ";
    WriteSummary(out, check.AtTableEnergies);
    out << "  bin energies   ";
    WriteSummary(out, check.AtBinEnergies);
}

// Edges of each column's tables up to the top bin, and any bin energy that falls on one.
void WriteEdges(std::ostream& out, const std::filesystem::path& nistDir)
{
    out << "\nAbsorption edges up to " << BinEnergyKeV(BinCount) << " keV (keV)\n";
    int binsOnEdges = 0;
    for (const ColumnRecipe& recipe : TableColumns()) {
        std::set<double> edges;
        for (const Constituent& c : recipe.Constituents) {
            const LogLogCurve curve(PointsOf(ReadNistTable(nistDir / c.File), recipe.Kind));
            for (const double e : curve.EdgesKeV()) {
                if (e <= BinEnergyKeV(BinCount))
                    edges.insert(e);
            }
        }
        out << "  " << std::left << std::setw(15) << recipe.Name << std::right;
        for (const double e : edges) {
            out << ' ' << e;
            for (int bin = 1; bin <= BinCount; ++bin)
                binsOnEdges += SameEnergy(BinEnergyKeV(bin), e) ? 1 : 0;
        }
        out << '\n';
    }
    out << "  bin energies on an edge: " << binsOnEdges << '\n';
}

void WriteBinOne(std::ostream& out, const std::vector<TableRecord>& records)
{
    out << "\nBin 1 (" << records[0][0] << " keV, extrapolated) and bin 2 (" << records[1][0]
        << " keV, first tabulated energy)\n";
    const std::vector<ColumnRecipe> recipes = TableColumns();
    for (std::size_t c = 0; c < recipes.size(); ++c) {
        out << "  " << std::left << std::setw(15) << recipes[c].Name << std::right
            << std::setprecision(6) << std::setw(12) << records[0][c + 1] << std::setw(12)
            << records[1][c + 1] << '\n';
    }
}

} // namespace

std::string AccuracyReport(const std::filesystem::path& nistDir)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    WriteLeaveOneOut(out, nistDir);
    WriteMixtureCheck(out, nistDir);
    WriteEdges(out, nistDir);
    WriteBinOne(out, BuildTableRecords(nistDir));
    return out.str();
}

} // namespace kermacf::tablegen
