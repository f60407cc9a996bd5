// SPDX-License-Identifier: MIT
#include "model/copper_quality.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/beam_parameters.h"
#include "data/energy_grid.h"
#include "kernels/vector_exp.h"
#include "portable_math.h"

namespace kermacf {
namespace {

// The bins of the beam, 2 to floor(2 * TubeVoltage), clamped to the grid; 1 when there are none.
int LastBeamBin(const CalculationState& state)
{
    const double lastBin = 2 * state.Parameters.TubeVoltage;
    if (!(lastBin >= 2))
        return 1;
    return lastBin >= BinCount ? BinCount : static_cast<int>(lastBin);
}

// Bins side by side whose sums are taken apart (bin 2 + k in lane k mod 8, ascending within a
// lane) and then added pairwise: a sum in bin order waits on each addition in turn, and that chain
// was most of the time of the solve. The lanes are fixed, not the width of a register, so that
// every build adds the same numbers in the same order; they are held two to a vector of the
// baseline instruction set, which every build has.
using TwoLanes = double __attribute__((vector_size(2 * sizeof(double))));
constexpr int SumLanes = 8;
constexpr int LanePairs = SumLanes / 2;

TwoLanes LoadTwo(const double* at)
{
    TwoLanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

double AddLanes(const TwoLanes (&pairs)[LanePairs])
{
    return ((pairs[0][0] + pairs[0][1]) + (pairs[1][0] + pairs[1][1])) +
           ((pairs[2][0] + pairs[2][1]) + (pairs[3][0] + pairs[3][1]));
}

// The sums over bins 2..lastBin of the air kerma behind the material, weights[i] * transmitted[i]
// (S0), and of mu[i] times it (S1, minus the slope of S0 against the thickness).
struct TransmittedSums
{
    double S0 = 0.0;
    double S1 = 0.0;
};

TransmittedSums SumTransmitted(const BinArray& weights, const BinArray& mu,
                               const BinArray& transmitted, int lastBin)
{
    TwoLanes s0[LanePairs] = {};
    TwoLanes s1[LanePairs] = {};
    int i = 2;
    for (; i + SumLanes - 1 <= lastBin; i += SumLanes)
        for (int p = 0; p < LanePairs; ++p) {
            const int at = i + 2 * p;
            const TwoLanes w = LoadTwo(&weights[at]) * LoadTwo(&transmitted[at]);
            s0[p] = s0[p] + w;
            s1[p] = s1[p] + LoadTwo(&mu[at]) * w;
        }
    // The last bins, each in its own lane.
    for (int l = 0; i + l <= lastBin; ++l) {
        const double w = weights[i + l] * transmitted[i + l];
        s0[l / 2][l % 2] = s0[l / 2][l % 2] + w;
        s1[l / 2][l % 2] = s1[l / 2][l % 2] + mu[i + l] * w;
    }
    return {AddLanes(s0), AddLanes(s1)};
}

// The lowest argument that the vectorised exponential takes in its range.
constexpr double LowestExponent = -708.0;

// The thickness (cm) of a material with coefficients `mu` behind which the air kerma `weights`
// of bins 2..lastBin falls to exp(logTarget) of itself, searched for from `startCm` (0 for none).
// The logarithm of the transmission is convex and falls with the thickness, so Newton's step
// from a point before the root (as 0 is) lands short of it and one from a point beyond it lands
// before it. From a point before the root the step is lengthened, up to four times, to where the
// logarithm, taken as a power of the thickness through the point and its slope, reaches the
// target: the beam hardens as it goes, so that its logarithm falls like a power below one, and
// such a step comes nearer than Newton's, which bounds it from below. A start where the beam is
// gone begins again at 0. Absent beyond `mostCm`, or when a sum is not positive.
std::optional<double> ThicknessForTransmissionCm(const BinArray& weights, const BinArray& mu,
                                                 int lastBin, double logTarget, double mostCm,
                                                 double startCm)
{
    const int count = lastBin - 1;
    if (count < 1)
        return std::nullopt;
    // At no thickness every bin is transmitted whole (e^-0 = 1; a coefficient that is not a
    // number leaves NaN, as its exponential would), and S0 is the total itself.
    BinArray transmitted{};
    for (int i = 2; i <= lastBin; ++i)
        transmitted[i] = 1.0 + (-mu[i]) * 0.0;
    const TransmittedSums atZero = SumTransmitted(weights, mu, transmitted, lastBin);
    const double total = atZero.S0;
    if (!(total > 0.0) || !std::isfinite(total))
        return std::nullopt;
    constexpr int MostSteps = 100;
    constexpr double Converged = 1e-13; // cm
    constexpr double MostLengthening = 4.0;
    bool started = startCm > 0.0 && startCm <= mostCm;
    double x = started ? startCm : 0.0;
    for (int step = 0; step < MostSteps; ++step) {
        TransmittedSums sums = atZero;
        if (x > 0.0) {
            // A soft bin behind much copper is transmitted as nothing: its exponent is held at
            // the bottom of the vectorised exponential's range (e^-708, 3e-308 of the bin's
            // kerma, which no sum of the beam's kerma can show), where one below it would take
            // every bin of the pass again through the scalar exponential.
            for (int i = 2; i <= lastBin; ++i)
                transmitted[i] = std::max((-mu[i]) * x, LowestExponent);
            ExpOfEach(transmitted.data() + 2, transmitted.data() + 2, count);
            sums = SumTransmitted(weights, mu, transmitted, lastBin);
        }
        if (!(sums.S0 > 0.0) || !(sums.S1 > 0.0)) {
            if (!started || x == 0.0)
                return std::nullopt;
            started = false;
            x = 0.0;
            continue;
        }
        const double fall = math::Log(sums.S0 / total);
        const double g = fall - logTarget;
        const double mean = sums.S1 / sums.S0; // minus the slope of `fall`
        const double newton = g / mean;
        if (!std::isfinite(newton))
            return std::nullopt;
        double dx = newton;
        if (g > 1e-3 * -logTarget && x > 0.0 && fall < 0.0) {
            // fall = -c x^p through this point with this slope: p = x mean / -fall.
            const double power = x * mean / -fall;
            const double reach = x * math::Exp(math::Log(logTarget / fall) / power) - x;
            if (reach > newton && reach <= MostLengthening * newton && x + reach <= mostCm)
                dx = reach;
        }
        x = x + dx;
        if (!(x <= mostCm))
            return std::nullopt;
        if (std::fabs(dx) <= Converged + 1e-12 * x)
            return x;
        // Newton's step from beyond the root may land before 0; the search goes on from 0.
        x = std::max(x, 0.0);
    }
    return std::nullopt;
}

// Where the search for the copper HVL begins: the HVL in copper of a beam of the beam's effective
// energy (ln 2 over copper's coefficient there, between its bins), near which the hardening
// beam's lies; none without an effective energy within the beam's bins.
double CopperStartCm(const CalculationState& state, int lastBin)
{
    const double at = state.EffectiveEnergy / BinWidth; // in bins
    if (!(at >= 2.0 && at < lastBin))
        return 0.0;
    const int below = static_cast<int>(at);
    const double f = at - below;
    const BinArray& muCu = state.Table.MuCu;
    const double mu = muCu[below] * (1 - f) + muCu[below + 1] * f;
    constexpr double Ln2 = 0.6931471805599453;
    return mu > 0.0 ? Ln2 / mu : 0.0;
}

} // namespace

std::optional<double> CopperHalfValueLayerMm(const CalculationState& state)
{
    const int lastBin = LastBeamBin(state);
    const std::optional<double> cm =
        ThicknessForTransmissionCm(state.KermaWeights, state.Table.MuCu, lastBin, math::Log(0.5),
                                   MostCopperCm, CopperStartCm(state, lastBin));
    if (!cm)
        return std::nullopt;
    return *cm * CentimetresToMillimetres;
}

std::optional<double> CopperAluminiumEquivalentMm(const CalculationState& state)
{
    const BeamParameters& p = state.Parameters;
    if (p.AddedCu == 0.0)
        return 0.0;
    if (!(p.AddedCu > 0.0) || !std::isfinite(p.AddedCu))
        return std::nullopt;
    const int lastBin = LastBeamBin(state);
    const int count = lastBin - 1;
    if (count < 1)
        return std::nullopt;
    const CoefficientTable& table = state.Table;
    const double aluminium = p.InherentFilter + p.AddedAl; // cm

    // The air kerma per bin of the beam in front of the copper, and behind it.
    BinArray incident{};
    BinArray copper{};
    for (int i = 2; i <= lastBin; ++i) {
        incident[i] = (-table.MuAl[i]) * aluminium;
        copper[i] = (-table.MuCu[i]) * p.AddedCu;
    }
    ExpOfEach(incident.data() + 2, incident.data() + 2, count);
    ExpOfEach(copper.data() + 2, copper.data() + 2, count);
    double incidentSum = 0.0;
    double behindSum = 0.0;
    for (int i = 2; i <= lastBin; ++i) {
        incident[i] = (state.TubeSpectrum[i] * incident[i]) * table.MuenAir[i];
        incidentSum = incidentSum + incident[i];
        behindSum = behindSum + incident[i] * copper[i];
    }
    if (!(incidentSum > 0.0) || !std::isfinite(incidentSum) || !(behindSum > 0.0))
        return std::nullopt;
    // Any thickness of aluminium: the copper may be the equivalent of many centimetres.
    const std::optional<double> cm = ThicknessForTransmissionCm(
        incident, table.MuAl, lastBin, math::Log(behindSum / incidentSum), HUGE_VAL, 0.0);
    if (!cm)
        return std::nullopt;
    return *cm * CentimetresToMillimetres;
}

TotalFiltration TotalFiltrationOf(const CalculationState& state)
{
    const BeamParameters& p = state.Parameters;
    return {(p.InherentFilter + p.AddedAl) * CentimetresToMillimetres,
            CopperAluminiumEquivalentMm(state)};
}

} // namespace kermacf
