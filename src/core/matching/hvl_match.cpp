// SPDX-License-Identifier: MIT
#include "matching/hvl_match.h"

#include <cmath>
#include <optional>
#include <utility>

#include "data/beam_parameters.h"
#include "data/field_text.h"
#include "factors/all_factors.h"
#include "model/emission.h"
#include "model/spectrum.h"
#include "number_format.h"

namespace kermacf {
namespace {

// Bracket width (mm) below which a search that has not met the tolerance has found an edge of
// the accepted range rather than a root.
constexpr double EdgeWidthMm = 1e-9;
// Bracket width (mm) to which an edge of the accepted range is located for the message.
constexpr double EdgeReportWidthMm = 1e-4;
constexpr int MaxProbes = 200;

// Where one probed filtration lies against the measured HVL. A refusal at the soft end of the
// filtration range counts as an HVL too small, one at the hard end as an HVL too large, so that
// the search still brackets the accepted range.
enum class Side
{
    Below,
    Match,
    Above,
    Failed, // a refusal that more or less filtration does not cure
};

struct Probe
{
    double FilterMm = 0.0;
    Side Position = Side::Failed;
    bool Accepted = false;
    double HvlMm = 0.0; // when Accepted
    Status Refusal;     // when not Accepted
};

// Which end of the filtration range a refusal of the calculation belongs to.
Side SideOfRefusal(const Status& status)
{
    switch (status.Code) {
    case Limit::LowEnergyKermaShare: // too little filtration: soft photons below 2.5 keV,
        // unless the tube voltage is too low for any filtration to cure it
        return status.Subject == Subject::TubeVoltage ? Side::Failed : Side::Below;
    case Limit::HvlNotPositive:
        return Side::Below;
    case Limit::HvlBeyondCurve: // too much filtration: the beam is too hard for the curve
    case Limit::NoEnergyBracket:
    case Limit::NoAirKerma:
        return Side::Above;
    case Limit::EffectiveEnergyOutOfRange:
        // Refused below 0.5 keV (a beam too soft) or from 150 keV on (too hard).
        return status.Value < 0.5 ? Side::Below : Side::Above;
    default:
        return Side::Failed;
    }
}

class FilterSearch
{
public:
    FilterSearch(CalculationState& state, double measuredHvlMm)
        : state_(state), targetMm_(measuredHvlMm)
    {
    }

    HvlMatchResult Run()
    {
        HvlMatchResult result;
        // The emission does not depend on the filters: it is computed once, and each probe
        // runs the remaining steps of the calculation (filtration, beam quality, factors), the
        // transmission curve as far as the half-value layer. A match ends the search right after
        // its probe, so the state still holds its calculation.
        state_.Parameters.InherentFilter = 0.0;
        result.Error.Refusal = CheckBeamParameters(state_.Parameters);
        if (result.Error.Refusal.Ok())
            result.Error.Refusal = CalculateEmission(state_);
        if (!result.Error.Refusal.Ok())
            return result;

        const Probe lo = Evaluate(0.0);
        if (Done(lo, result))
            return result;
        const Probe hi = Evaluate(MaxFittedInherentFilterMm);
        if (Done(hi, result))
            return result;
        lo_ = lo;
        hi_ = hi;
        if (lo.Position == Side::Above || hi.Position == Side::Below) {
            if (!lo.Accepted && !hi.Accepted)
                return NothingAccepted(result, lo);
            return lo.Position == Side::Above ? OutOfReach(result, EndAt(lo, hi), Side::Below)
                                              : OutOfReach(result, EndAt(hi, lo), Side::Above);
        }

        // Illinois variant of regula falsi while both ends are accepted calculations,
        // bisection while an end is a refused one.
        Probe a = lo;
        Probe b = hi;
        int kept = 0; // which end was kept at the last regula falsi step: -1 a, +1 b, 0 none
        double fa = a.HvlMm - targetMm_;
        double fb = b.HvlMm - targetMm_;
        for (int n = 0; n < MaxProbes && b.FilterMm - a.FilterMm > EdgeWidthMm; ++n) {
            double m = 0.5 * (a.FilterMm + b.FilterMm);
            const bool interpolate = a.Accepted && b.Accepted;
            if (interpolate) {
                const double secant = (a.FilterMm * fb - b.FilterMm * fa) / (fb - fa);
                if (secant > a.FilterMm && secant < b.FilterMm)
                    m = secant;
            }
            const Probe p = Evaluate(m);
            if (Done(p, result))
                return result;
            if (p.Position == Side::Below) {
                a = p;
                fa = p.HvlMm - targetMm_;
                if (interpolate && kept == 1)
                    fb = 0.5 * fb;
                kept = interpolate ? 1 : 0;
            } else {
                b = p;
                fb = p.HvlMm - targetMm_;
                if (interpolate && kept == -1)
                    fa = 0.5 * fa;
                kept = interpolate ? -1 : 0;
            }
        }
        // The bracket closed on an edge of the accepted range (or on a step of the HVL).
        if (!a.Accepted && !b.Accepted)
            return NothingAccepted(result, a);
        // The refusal quoted is the one at the end of the filtration range, where its reason
        // is plainest (just beyond the edge it barely exceeds its limit).
        if (!a.Accepted)
            return OutOfReach(result, EndAt(lo, b), Side::Below);
        if (!b.Accepted)
            return OutOfReach(result, EndAt(hi, a), Side::Above);
        result.Error.Reason = "no inherent filtration gives a computed HVL within " +
                              FormatShortest(HvlMatchToleranceMm) + " mm of " + Mm(targetMm_) +
                              " mm: it steps from " + Mm(a.HvlMm) + " to " + Mm(b.HvlMm) +
                              " mm at " + Mm(a.FilterMm) + " mm";
        return result;
    }

private:
    static std::string Mm(double value) { return FormatFixed(value, 4, 1); }

    // The remaining steps of the calculation at one inherent filtration, in the order the
    // calculator runs them, the filter stored as its field stores it.
    Probe Evaluate(double filterMm)
    {
        Probe p;
        p.FilterMm = filterMm;
        state_.Parameters.InherentFilter = FilterCmFromMm(filterMm);
        const Status status = CalculateAllFactorsOfFilters(state_, CurveExtent::ToHalfValue);
        if (!status.Ok()) {
            p.Refusal = status;
            p.Position = SideOfRefusal(status);
            return p;
        }
        p.Accepted = true;
        p.HvlMm = state_.Hvl * CentimetresToMillimetres;
        if (std::fabs(p.HvlMm - targetMm_) <= HvlMatchToleranceMm)
            p.Position = Side::Match;
        else
            p.Position = p.HvlMm < targetMm_ ? Side::Below : Side::Above;
        return p;
    }

    static bool Done(const Probe& p, HvlMatchResult& result)
    {
        if (p.Position == Side::Match) {
            result.Ok = true;
            result.InherentFilterMm = p.FilterMm;
            return true;
        }
        if (p.Position == Side::Failed) {
            result.Error.Refusal = p.Refusal;
            return true;
        }
        return false;
    }

    // One end of the reachable range: the accepted calculation nearest that end of the
    // filtration range, and a refused one beyond it when the range ends before 0 or 30 mm.
    struct RangeEnd
    {
        Probe Accepted;
        std::optional<Probe> RefusedBeyond;
    };

    // Narrows an edge of the accepted range between an accepted and a refused probe; returns
    // the accepted probe nearest the edge. The search runs on a fixed grid of filtrations
    // EdgeReportWidthMm apart, so that it ends on the same grid point (the first accepted one)
    // from wherever it starts: two rows with the same settings report the same bound.
    Probe LocateEdge(Probe accepted, Probe refused)
    {
        const auto gridPoint = [](double filterMm) { return filterMm / EdgeReportWidthMm; };
        const bool edgeBelow = refused.FilterMm < accepted.FilterMm;
        // The grid point just beyond the accepted probe, away from the edge: accepted as well,
        // since acceptance changes only at the edge.
        auto in = static_cast<long long>(edgeBelow ? std::ceil(gridPoint(accepted.FilterMm))
                                                   : std::floor(gridPoint(accepted.FilterMm)));
        auto out = static_cast<long long>(edgeBelow ? std::floor(gridPoint(refused.FilterMm))
                                                    : std::ceil(gridPoint(refused.FilterMm)));
        Probe inside = Evaluate(static_cast<double>(in) * EdgeReportWidthMm);
        if (!inside.Accepted)
            return accepted;
        while (in - out > 1 || out - in > 1) {
            const long long middle = out + (in - out) / 2;
            const Probe p = Evaluate(static_cast<double>(middle) * EdgeReportWidthMm);
            if (p.Accepted) {
                in = middle;
                inside = p;
            } else if (p.Position != Side::Failed) {
                out = middle;
            } else {
                break;
            }
        }
        return inside;
    }

    // `end` is the probe at one end of the filtration range, `other` one at the other end; at
    // least one of them is accepted.
    RangeEnd EndAt(const Probe& end, const Probe& other)
    {
        if (end.Accepted)
            return {end, std::nullopt};
        return {LocateEdge(other, end), end};
    }

    HvlMatchResult& NothingAccepted(HvlMatchResult& result, const Probe& refused) const
    {
        result.Error.Reason =
            "no inherent filtration from 0 to " + FormatShortest(MaxFittedInherentFilterMm) +
            " mm Al gives an accepted calculation (" + Describe(refused.Refusal) + ")";
        return result;
    }

    // The measured HVL lies below the smallest or above the largest HVL that the accepted
    // filtrations reach; `end` is that end of the range. Only that side is worded: a hint about
    // the other end of the range would not apply.
    HvlMatchResult& OutOfReach(HvlMatchResult& result, const RangeEnd& end, Side side)
    {
        result.Error.Reach = ReachFrom(end.Accepted);
        const bool below = side == Side::Below;
        result.Error.Reason = "the measured HVL " + FormatShortest(targetMm_) + " mm is " +
                              (below ? "below the smallest" : "above the largest") +
                              " HVL that the other settings of the row reach, " +
                              Mm(end.Accepted.HvlMm) + " mm Al at an inherent filtration of " +
                              Mm(end.Accepted.FilterMm) + " mm Al";
        if (const std::optional<Probe>& refused = end.RefusedBeyond)
            result.Error.Reason += std::string("; with ") + (below ? "less" : "more") +
                                   " inherent filtration the calculation is refused (at " +
                                   Mm(refused->FilterMm) + " mm: " + Describe(refused->Refusal) +
                                   ")";
        else if (!below)
            result.Error.Reason += ", the most that is fitted";
        return result;
    }

    // Both ends of the accepted range, from any accepted probe: the ends of the filtration
    // range where they are accepted, the located edges where they are not.
    HvlReach ReachFrom(const Probe& accepted)
    {
        const Probe low = lo_.Accepted ? lo_ : LocateEdge(accepted, lo_);
        const Probe high = hi_.Accepted ? hi_ : LocateEdge(accepted, hi_);
        return {low.HvlMm, low.FilterMm, high.HvlMm, high.FilterMm};
    }

    CalculationState& state_;
    double targetMm_;
    Probe lo_; // the probes at 0 and at 30 mm
    Probe hi_;
};

constexpr int MaxResolvedDecimals = 6;

} // namespace

std::string ResolvedFilterText(CalculationState& state, double measuredHvlMm, double fittedMm)
{
    // The emission in the state is the match's; each candidate runs the steps after it.
    for (int decimals = 0; decimals <= MaxResolvedDecimals; ++decimals) {
        std::string text = FormatFixed(fittedMm, decimals, 1);
        state.Parameters.InherentFilter = FilterCmFromMm(ParseLeadingNumber(text));
        if (CalculateAllFactorsOfFilters(state, CurveExtent::Whole).Ok() &&
            std::fabs(state.Hvl * CentimetresToMillimetres - measuredHvlMm) <= HvlMatchToleranceMm)
            return text;
    }
    state.Parameters.InherentFilter = FilterCmFromMm(fittedMm);
    static_cast<void>(CalculateAllFactorsOfFilters(state, CurveExtent::Whole));
    return FormatShortest(fittedMm);
}

HvlMatchResult MatchInherentFilter(CalculationState& state, double measuredHvlMm)
{
    HvlMatchResult result = FilterSearch(state, measuredHvlMm).Run();
    // The probes run the transmission curve only as far as the half-value layer; the match is
    // the row's calculation, whose curve the descriptors read further (the second HVL): it is
    // run on as far as a calculation of the row would run it.
    if (result.Ok)
        CompleteTransmissionCurve(state, CurveExtent::ToQuarterValue);
    return result;
}

} // namespace kermacf
