// SPDX-License-Identifier: MIT
// The reference evaluation linked on its own, so that the build fails the moment it calls code of
// the core it checks. Run, it evaluates the starting setting on a smooth table whose three
// materials absorb exactly as air does, where every conversion factor must come out as 1.
#include <cmath>
#include <cstdio>

#include "literal_model.h"

int main()
{
    using namespace kermacf;
    CoefficientTable table;
    for (int i = 1; i <= BinCount; ++i) {
        const double E = BinWidth * i; // keV
        table.MuW[i] = 70 * std::pow(60 / E, 2.7);
        table.MuAl[i] = 3 * std::pow(30 / E, 2.8) + 0.35;
        table.MuCu[i] = 100 * std::pow(30 / E, 2.8) + 1;
        table.MuenAir[i] = 0.15 * std::pow(30 / E, 3) + 0.023;
    }
    table.MuenWater = table.MuenSoftTissue = table.MuenSkin = table.MuenAir;
    BeamParameters p;
    p.TargetAngle = 12.0;
    p.InherentFilter = 0.25; // cm Al
    p.AddedAl = 0.1;         // cm Al
    p.TubeVoltage = 75.0;    // kV
    const literal::Result r = literal::Evaluate(table, p);
    // Each factor is a weighted mean of ratios that are all 1; the weights of the bins below the
    // factors' first bin are left out, and an accepted beam puts at most 0.1 % of its air kerma
    // there, so the factor lies within 1e-3 of 1.
    const double water = r.SpectrumFactors.Water;
    std::printf("refusal %d, water factor %.17g\n", static_cast<int>(r.Refusal), water);
    return r.Refusal == Limit::None && std::fabs(water - 1.0) < 1e-3 ? 0 : 1;
}
