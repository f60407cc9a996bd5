// SPDX-License-Identifier: MIT
#include "factors/factor_band.h"

namespace kermacf {

Status CheckFactorBand(const MaterialFactors& factors)
{
    const struct
    {
        double factor;
        Subject material;
    } materials[] = {{factors.Water, Subject::MuenWater},
                     {factors.SoftTissue, Subject::MuenSoftTissue},
                     {factors.Skin, Subject::MuenSkin}};
    for (const auto& m : materials)
        if (const RuleBand band = FactorBand(m.material);
            !(m.factor >= band.Low && m.factor <= band.High))
            return {Limit::FactorOutsideBand, m.factor, m.material, 0};
    return Completed();
}

} // namespace kermacf
