// SPDX-License-Identifier: MIT
// Matching a measured first half-value layer: the inherent filtration (mm Al) at which the
// computed HVL equals the measured one, with every other parameter of the setting kept. The HVL
// grows monotonically with the filtration, so a bracketing root finder converges.
#pragma once

#include <optional>
#include <string>

#include "data/calculation_state.h"
#include "data/status.h"

namespace kermacf {

inline constexpr double HvlMatchToleranceMm = 0.0005;     // mm Al, on the computed HVL
inline constexpr double MaxFittedInherentFilterMm = 30.0; // mm Al; the search runs from 0

// Why no inherent filtration matches: either a refusal of the calculation that no filtration
// changes (Refusal not Ok, for instance a tube voltage above 150 kV), or a measured HVL that the
// accepted filtrations do not reach (Refusal Ok, Reason says in English which range is
// reachable and why).
// The first HVLs (mm Al) that the accepted inherent filtrations reach with the other settings of
// a row, at the two ends of the accepted range of filtrations (0 and 30 mm Al, or where the
// calculation starts or stops being accepted within them).
struct HvlReach
{
    double LowestHvlMm = 0.0;
    double LowestAtFilterMm = 0.0;
    double HighestHvlMm = 0.0;
    double HighestAtFilterMm = 0.0;
};

struct HvlMatchError
{
    Status Refusal;
    std::string Reason;
    // When the measured HVL lies outside what the accepted filtrations reach (Refusal Ok).
    std::optional<HvlReach> Reach;
};

struct HvlMatchResult
{
    bool Ok = false;
    double InherentFilterMm = 0.0; // mm Al: the filtration found, when Ok
    HvlMatchError Error;           // when !Ok
};

// Reads the parameters of `state` other than InherentFilter and the coefficient table; uses `state`
// as its working space. The emission is computed once; each filtration probed runs the steps after
// it. When a filtration matches, `state` is left holding its whole calculation, with InherentFilter
// set to FilterCmFromMm(InherentFilterMm): the same, to the last bit, as CalculateAllFactors leaves
// it for those parameters (of the transmission curve, its entries 1 .. TransmissionStepsDone).
// Otherwise its working spectra and results are left in an unspecified calculation. The inherent
// filtration is sought from 0 to 30 mm Al; where the calculation is refused at the soft end (a
// practically unfiltered beam), the reachable range starts where it is accepted, and likewise at
// the hard end. The result is the first filtration probed whose computed HVL lies within 0.0005 mm
// of the measured one.
[[nodiscard]] HvlMatchResult MatchInherentFilter(CalculationState& state, double measuredHvlMm);

// The fitted filtration `fittedMm` of a match as the shortest decimal text, with at most 6
// decimals, that still matches: read back as a field reads it, its calculation gives an HVL
// within the tolerance of `measuredHvlMm`. So a field that shows it stores a filtration the fit
// resolves, no more digits. `state` holds the match (MatchInherentFilter returned Ok); it is used
// as working space and left holding the calculation of the filtration returned. When no such
// text exists, the shortest round-trip text of `fittedMm`.
[[nodiscard]] std::string ResolvedFilterText(CalculationState& state, double measuredHvlMm,
                                             double fittedMm);

} // namespace kermacf
