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
        if (!(m.factor >= MinPlausibleFactor && m.factor <= MaxPlausibleFactor))
            return {Limit::FactorOutsideBand, m.factor, m.material, 0};
    return Completed();
}

} // namespace kermacf
