// SPDX-License-Identifier: MIT
#include "literal_model.h"

#include <cmath>

namespace kermacf::literal {

void PhaseContinuum(const CoefficientTable& table, double V, double cot, BinArray& binEmission)
{
    // Thomson-Whiddington constant, each coefficient times its power of V, summed left to right.
    const double C = 141766 + 12157 * V - 111.046 * (V * V) + 0.552536 * (V * V * V) -
                     0.000970158 * (V * V * V * V);
    // Bins from 1 keV while i <= 2 V, the end a real number.
    for (int i = 2; i <= 2 * V && i <= BinCount; ++i) {
        const double E = 0.5 * i;
        double sum = 0;
        // Electron energies from E up to V (V itself included), 0.5 keV apart.
        for (double T = E; T <= V; T = T + 0.5) {
            const double x = E / T;
            const double F =
                (0.03658 + 0.000029 * E) *
                (1 - 5.049 * x + 10.847 * (x * x) - 10.516 * (x * x * x) + 3.842 * (x * x * x * x));
            const double S = 1036.1 * std::exp(-0.04695 * T) + 202.41;
            const double d = ((V * V - T * T) / (19.3 * C)) * cot;
            const double A = std::exp(-table.MuW[i] * d);
            sum = sum + (((1 + 511 / T) * F) / S) * A;
        }
        binEmission[i] = sum;
    }
}

void AddCharacteristicLines(double V, BinArray& binEmission)
{
    if (!(V > 70))
        return;
    const double k = (std::sqrt(8.79856 * V - 595.149) - 4.55528) / 4.39928;
    double continuumSum = 0;
    for (int i = 2; i <= 2 * V && i <= BinCount; ++i)
        continuumSum = continuumSum + binEmission[i];
    const double P = continuumSum * k * 0.01;
    // K alpha 1, K alpha 2, K beta 1, K beta 2, in this order.
    binEmission[119] = binEmission[119] + 0.5048 * P;
    binEmission[116] = binEmission[116] + 0.2908 * P;
    binEmission[134] = binEmission[134] + 0.162 * P;
    binEmission[138] = binEmission[138] + 0.0424 * P;
}

void Emission(const CoefficientTable& table, const BeamParameters& parameters,
              BinArray& tubeSpectrum)
{
    for (int i = 1; i <= BinCount; ++i)
        tubeSpectrum[i] = 0;

    const double cot = 1 / std::tan((3.14159 * parameters.TargetAngle) / 180);

    int first = 90;
    int last = 90;
    int step = 1;
    if (parameters.Rectification == Rectification::ThreePhase12Peak) {
        first = 75;
    } else if (parameters.Rectification == Rectification::SinglePhaseFullWave) {
        first = 2;
        step = 2;
    }

    for (int a = first; a <= last; a = a + step) {
        const double V = parameters.TubeVoltage * std::sin((3.14159 * a) / 180);
        double w = 1.0;
        if (parameters.Rectification == Rectification::SinglePhaseFullWave) {
            double s = std::sin((3.14159 * a) / 180) / 0.75;
            if (s > 1.0)
                s = 1.0;
            w = std::pow(s, 1.5);
        }
        BinArray binEmission{};
        PhaseContinuum(table, V, cot, binEmission);
        AddCharacteristicLines(V, binEmission);
        for (int i = 2; i <= 2 * V && i <= BinCount; ++i)
            tubeSpectrum[i] = tubeSpectrum[i] + binEmission[i] * w;
    }
}

KermaSums KermaWeights(const CoefficientTable& table, const BeamParameters& parameters,
                       const BinArray& tubeSpectrum, BinArray& kermaSpectrum,
                       BinArray& kermaWeights)
{
    const double last = 2 * parameters.TubeVoltage;
    for (int i = 2; i <= last && i <= BinCount; ++i) {
        const double A =
            std::exp((-table.MuAl[i]) * (parameters.InherentFilter + parameters.AddedAl) -
                     table.MuCu[i] * parameters.AddedCu);
        kermaSpectrum[i] = (tubeSpectrum[i] * A) * table.MuenAir[i];
    }
    KermaSums sums;
    for (int i = 2; i <= last && i <= BinCount; ++i)
        sums.KermaTotal = sums.KermaTotal + kermaSpectrum[i];
    for (int i = 2; i <= last && i <= BinCount; ++i) {
        kermaSpectrum[i] = kermaSpectrum[i] / sums.KermaTotal;
        sums.UnattenuatedKerma = sums.UnattenuatedKerma + kermaSpectrum[i];
        kermaWeights[i] = kermaSpectrum[i];
    }
    return sums;
}

BeamQualityResult BeamQuality(const CoefficientTable& table, double tubeVoltage,
                              double unattenuatedKerma, BinArray& kermaSpectrum)
{
    BeamQualityResult r;
    const double last = 2 * tubeVoltage;
    // 0.01 cm of aluminium more at every step, multiplied into the spectrum in place.
    for (int k = 1; k <= 300; ++k) {
        for (int i = 2; i <= last && i <= BinCount; ++i)
            kermaSpectrum[i] = kermaSpectrum[i] * std::exp((-table.MuAl[i]) * 0.01);
        double S = 0.0;
        for (int i = 2; i <= last && i <= BinCount; ++i)
            S = S + kermaSpectrum[i];
        r.Transmission[k] = (S / unattenuatedKerma) * 100;
    }

    // First entry from 2 on below 50 % (an entry of exactly 50 does not stop it).
    int i = 2;
    while (i <= 300 && r.Transmission[i] >= 50)
        i = i + 1;
    if (i > 300)
        return r;
    r.HalfValueStep = i;
    const double f = (std::log(50.0) - std::log(r.Transmission[i - 1])) /
                     (std::log(r.Transmission[i]) - std::log(r.Transmission[i - 1]));
    r.Hvl = ((i - 1) + f) * 0.01;

    r.EffectiveMu = 0.693147 / r.Hvl;

    // First bin from 2 on whose MuAl is below EffectiveMu (equal does not stop it).
    int j = 2;
    while (j <= 300 && r.EffectiveMu <= table.MuAl[j])
        j = j + 1;
    if (j > 300)
        return r;
    r.EnergyBin = j;
    const double q = (std::log(table.MuAl[j]) - std::log(r.EffectiveMu)) /
                     (std::log(table.MuAl[j]) - std::log(table.MuAl[j - 1]));
    r.EffectiveEnergy =
        std::exp(std::log(0.5 * j) - q * (std::log(0.5 * j) - std::log(0.5 * (j - 1))));
    return r;
}

MaterialFactors SpectrumFactors(const CoefficientTable& table, double tubeVoltage,
                                const BinArray& kermaWeights)
{
    double water = 0.0;
    double softTissue = 0.0;
    double skin = 0.0;
    const double last = 2 * tubeVoltage;
    for (int i = 5; i <= last && i <= BinCount; ++i) {
        water = water + (kermaWeights[i] * table.MuenWater[i]) / table.MuenAir[i];
        softTissue = softTissue + (kermaWeights[i] * table.MuenSoftTissue[i]) / table.MuenAir[i];
        skin = skin + (kermaWeights[i] * table.MuenSkin[i]) / table.MuenAir[i];
    }
    return {water, softTissue, skin};
}

double InterpolateLogLog(const BinArray& column, double E)
{
    // Bins n - 1 and n exist only for 1 <= 2 E < 300.
    if (!(2.0 * E >= 1.0 && 2.0 * E < 300.0))
        return 0.0;
    const int n = static_cast<int>(std::floor(2.0 * E)) + 1;
    const double Elo = 0.5 * (n - 1);
    const double Ehi = 0.5 * n;
    const double t = (std::log(E) - std::log(Elo)) / (std::log(Ehi) - std::log(Elo));
    const double L = std::log(column[n - 1]) + t * (std::log(column[n]) - std::log(column[n - 1]));
    return std::exp(L);
}

MaterialFactors ReferenceFactors(const CoefficientTable& table, double effectiveEnergy)
{
    const double air = InterpolateLogLog(table.MuenAir, effectiveEnergy);
    const double water = InterpolateLogLog(table.MuenWater, effectiveEnergy);
    const double softTissue = InterpolateLogLog(table.MuenSoftTissue, effectiveEnergy);
    const double skin = InterpolateLogLog(table.MuenSkin, effectiveEnergy);
    return {water / air, softTissue / air, skin / air};
}

Result Evaluate(const CoefficientTable& table, const BeamParameters& p)
{
    Result r;
    auto refuse = [&r](Limit limit) {
        r.Refusal = limit;
        return r;
    };

    // The limits of the data model, in the order the calculate road meets them.
    for (const double value :
         {p.TargetAngle, p.InherentFilter, p.AddedAl, p.AddedCu, p.TubeVoltage})
        if (!std::isfinite(value))
            return refuse(Limit::ParameterNotFinite);
    if (p.TubeVoltage > 150)
        return refuse(Limit::TubeVoltageAboveGrid);
    if (p.TubeVoltage < 2.5)
        return refuse(Limit::TubeVoltageBelowFactorRange);
    if (!std::isfinite(1 / std::tan((3.14159 * p.TargetAngle) / 180)))
        return refuse(Limit::TargetAngleTangentZero);

    Emission(table, p, r.TubeSpectrum);
    // Nothing leaves the target: its self-absorption took every bin (a target angle near 0).
    bool emits = false;
    for (int i = 2; i <= 2 * p.TubeVoltage; ++i)
        emits = emits || r.TubeSpectrum[i] > 0;
    if (!emits && 2 * p.TubeVoltage > 2)
        return refuse(Limit::TargetAbsorbsBeam);
    BinArray kermaSpectrum{};
    r.Sums = KermaWeights(table, p, r.TubeSpectrum, kermaSpectrum, r.KermaWeights);
    if (!std::isfinite(r.Sums.KermaTotal))
        return refuse(Limit::AirKermaNotFinite);
    if (!(r.Sums.KermaTotal > 0))
        return refuse(Limit::NoAirKerma);
    // Bins 1 to 4 lie below the first bin of the factor sum.
    double lowShare = 0.0;
    for (int i = 1; i <= 4; ++i)
        lowShare = lowShare + r.KermaWeights[i];
    if (lowShare > 0.001)
        return refuse(Limit::LowEnergyKermaShare);

    r.Quality = BeamQuality(table, p.TubeVoltage, r.Sums.UnattenuatedKerma, kermaSpectrum);
    const BeamQualityResult& q = r.Quality;
    if (q.HalfValueStep == 0)
        return refuse(Limit::HvlBeyondCurve);
    if (!(q.Transmission[q.HalfValueStep - 1] > 0 && q.Transmission[q.HalfValueStep] > 0))
        return refuse(Limit::NonPositiveCoefficient);
    if (!(q.Hvl > 0 && std::isfinite(q.Hvl)))
        return refuse(Limit::HvlNotPositive);
    if (q.EnergyBin == 0)
        return refuse(Limit::NoEnergyBracket);
    if (!(table.MuAl[q.EnergyBin - 1] > 0 && table.MuAl[q.EnergyBin] > 0))
        return refuse(Limit::NonPositiveCoefficient);
    if (!(q.EffectiveEnergy >= 0.5 && q.EffectiveEnergy < 150))
        return refuse(Limit::EffectiveEnergyOutOfRange);

    for (int i = 5; i <= 2 * p.TubeVoltage; ++i)
        if (table.MuenAir[i] == 0)
            return refuse(Limit::ZeroAirCoefficient);
    r.SpectrumFactors = SpectrumFactors(table, p.TubeVoltage, r.KermaWeights);

    const int n = static_cast<int>(std::floor(2.0 * q.EffectiveEnergy)) + 1;
    for (const BinArray* column :
         {&table.MuenAir, &table.MuenWater, &table.MuenSoftTissue, &table.MuenSkin})
        if (!((*column)[n - 1] > 0 && (*column)[n] > 0))
            return refuse(Limit::NonPositiveCoefficient);
    r.ReferenceFactors = ReferenceFactors(table, q.EffectiveEnergy);
    return r;
}

} // namespace kermacf::literal
