// SPDX-License-Identifier: MIT
#include "model/table_derived.h"

#include <cstdint>

#include "kernels/vector_exp.h"
#include "portable_math.h"

namespace kermacf {
namespace {

// Whether bins first .. last of the two columns hold the same bits (so that a column of NaN
// matches itself).
bool SameBins(const BinArray& a, const BinArray& b, int first, int last)
{
    return last < first || SameBits(a.data() + first, b.data() + first, last - first + 1);
}

// Whether the two values hold the same bits.
bool SameValueBits(double a, double b)
{
    return __builtin_bit_cast(std::uint64_t, a) == __builtin_bit_cast(std::uint64_t, b);
}

} // namespace

const BinArray& StepTransmissionOf(CalculationState& state, int lastBin)
{
    TableDerivedValues& derived = state.FromTable;
    const BinArray& muAl = state.Table.MuAl;
    if (derived.HasStepTransmission &&
        SameBins(derived.StepTransmissionMuAl, muAl, 2, lastBin < BinCount ? lastBin : BinCount))
        return derived.StepTransmission;
    derived.StepTransmissionMuAl = muAl;
    for (int i = 2; i <= BinCount; ++i)
        derived.StepTransmission[i] = (-muAl[i]) * AluminiumStep;
    ExpOfEach(derived.StepTransmission.data() + 2, derived.StepTransmission.data() + 2,
              BinCount - 1);
    for (int i = 1; i <= BinCount; ++i)
        derived.MuAlLogs[i] = math::Log(muAl[i]);
    derived.HasStepTransmission = true;
    return derived.StepTransmission;
}

const BinArray (&MuenRatiosOf(CalculationState& state, int lastBin, int& zeroAirBin))[3]
{
    TableDerivedValues& derived = state.FromTable;
    const CoefficientTable& table = state.Table;
    const BinArray* const columns[4] = {&table.MuenAir, &table.MuenWater, &table.MuenSoftTissue,
                                        &table.MuenSkin};
    const int last = lastBin < BinCount ? lastBin : BinCount;
    bool same = derived.HasMuenRatios;
    for (int c = 0; c < 4 && same; ++c)
        same = SameBins(derived.MuenRatioColumns[c], *columns[c], FirstFactorBin, last);
    // The bins to lastBin are the ones the zero was sought in, so the first zero among them is
    // the one found then (the first of the whole column, if it lies in them).
    const auto zeroIn = [&derived, last] {
        return derived.FirstZeroMuenAirBin <= last ? derived.FirstZeroMuenAirBin : 0;
    };
    if (same) {
        zeroAirBin = zeroIn();
        return derived.MuenRatios;
    }
    for (int c = 0; c < 4; ++c)
        derived.MuenRatioColumns[c] = *columns[c];
    derived.FirstZeroMuenAirBin = BinCount + 1;
    for (int i = BinCount; i >= FirstFactorBin; --i)
        if (table.MuenAir[i] == 0.0)
            derived.FirstZeroMuenAirBin = i;
    for (int m = 0; m < 3; ++m)
        for (int i = FirstFactorBin; i <= BinCount; ++i)
            derived.MuenRatios[m][i] = (*columns[m + 1])[i] / table.MuenAir[i];
    for (int c = 0; c < 4; ++c)
        for (int i = 1; i <= BinCount; ++i)
            derived.MuenLogs[c][i] = math::Log((*columns[c])[i]);
    derived.HasMuenRatios = true;
    zeroAirBin = zeroIn();
    return derived.MuenRatios;
}

double LogOfMuAl(const CalculationState& state, int bin)
{
    const TableDerivedValues& derived = state.FromTable;
    const double value = state.Table.MuAl[bin];
    if (derived.HasStepTransmission && SameValueBits(derived.StepTransmissionMuAl[bin], value))
        return derived.MuAlLogs[bin];
    return math::Log(value);
}

double LogOfMuen(const CalculationState& state, MuenColumn column, int bin)
{
    const TableDerivedValues& derived = state.FromTable;
    const CoefficientTable& table = state.Table;
    const BinArray* const columns[4] = {&table.MuenAir, &table.MuenWater, &table.MuenSoftTissue,
                                        &table.MuenSkin};
    const int c = static_cast<int>(column);
    const double value = (*columns[c])[bin];
    if (derived.HasMuenRatios && SameValueBits(derived.MuenRatioColumns[c][bin], value))
        return derived.MuenLogs[c][bin];
    return math::Log(value);
}

} // namespace kermacf
