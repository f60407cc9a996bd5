// SPDX-License-Identifier: MIT
#include "mixture.h"

namespace kermacf::tablegen {

double MixtureCurve::At(double energyKeV) const
{
    double sum = 0.0;
    for (const MixtureTerm& term : Terms)
        sum += term.MassFraction * term.Coefficient.At(energyKeV);
    return sum;
}

} // namespace kermacf::tablegen
