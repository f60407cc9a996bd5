// SPDX-License-Identifier: MIT
// Check of the mixture rule used for skin: the same rule applied to the ICRU-44 soft-tissue
// composition, against NIST's own mu_en/rho table of that tissue.
#pragma once

#include <filesystem>

#include "error_summary.h"

namespace kermacf::tablegen {

struct MixtureRuleCheck
{
    ErrorSummary AtTableEnergies; // NIST's soft-tissue energies, both sides of each edge
    ErrorSummary AtBinEnergies;   // 0.5 i keV, against the interpolated NIST table
};

// Deviation (mixture / NIST - 1) from lowKeV to highKeV.
[[nodiscard]] MixtureRuleCheck CheckMixtureRule(const std::filesystem::path& nistDir, double lowKeV,
                                                double highKeV);

} // namespace kermacf::tablegen
