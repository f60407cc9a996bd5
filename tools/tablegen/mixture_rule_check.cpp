// SPDX-License-Identifier: MIT
#include "mixture_rule_check.h"

#include <cstddef>
#include <vector>

#include "column_curve.h"
#include "column_recipes.h"
#include "log_log_curve.h"
#include "nist_table.h"
#include "table_records.h"

namespace kermacf::tablegen {

MixtureRuleCheck CheckMixtureRule(const std::filesystem::path& nistDir, double lowKeV,
                                  double highKeV)
{
    const MixtureCurve mixture =
        LoadMixture(Icru44SoftTissueElements(), Coefficient::MassEnergyAbsorption, nistDir);
    const NistTable tissue = ReadNistTable(nistDir / "compounds/tissue.csv");
    const LogLogCurve tissueCurve(PointsOf(tissue, Coefficient::MassEnergyAbsorption));

    std::vector<RelativeError> atTable;
    for (std::size_t i = 0; i < tissue.Rows.size(); ++i) {
        const NistRow& row = tissue.Rows[i];
        if (row.EnergyKeV < lowKeV || row.EnergyKeV > highKeV)
            continue;
        // The row just below an edge is compared a hair below it, where the elements' curves
        // also give their below-edge values.
        const bool belowEdge =
            i + 1 < tissue.Rows.size() && tissue.Rows[i + 1].EnergyKeV == row.EnergyKeV;
        const double energyKeV = belowEdge ? row.EnergyKeV * (1.0 - 1e-7) : row.EnergyKeV;
        atTable.push_back({mixture.At(energyKeV) / row.MuEnRho - 1.0, row.EnergyKeV});
    }

    std::vector<RelativeError> atBins;
    for (int bin = 1; bin <= BinCount; ++bin) {
        const double energyKeV = BinEnergyKeV(bin);
        if (energyKeV >= lowKeV && energyKeV <= highKeV)
            atBins.push_back({mixture.At(energyKeV) / tissueCurve.At(energyKeV) - 1.0, energyKeV});
    }
    return {Summarise(atTable), Summarise(atBins)};
}

} // namespace kermacf::tablegen
