// SPDX-License-Identifier: MIT
// The mixture rule: a mass coefficient of a mixture is the mass-fraction-weighted sum of its
// constituents' coefficients. For mu_en/rho it neglects the change of the secondary electrons'
// radiative losses with composition, which is negligible below 150 keV in low-Z matter.
#pragma once

#include <utility>
#include <vector>

#include "log_log_curve.h"

namespace kermacf::tablegen {

struct MixtureTerm
{
    double MassFraction;
    LogLogCurve Coefficient; // cm2/g
};

class MixtureCurve
{
public:
    explicit MixtureCurve(std::vector<MixtureTerm> terms) : Terms(std::move(terms)) {}

    // Each constituent is interpolated within its own edge intervals before the sum, since the
    // constituents have their edges at different energies.
    [[nodiscard]] double At(double energyKeV) const;

private:
    std::vector<MixtureTerm> Terms;
};

} // namespace kermacf::tablegen
