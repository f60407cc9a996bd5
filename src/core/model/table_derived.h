// SPDX-License-Identifier: MIT
// Values that depend on the coefficient table alone, derived once per table rather than once per
// calculation, and derived afresh when the columns they come from changed (TableDerivedValues).
#pragma once

#include "data/calculation_state.h"

namespace kermacf {

// exp(-MuAl[i] AluminiumStep) for bins 2 .. lastBin (at most BinCount) of state.Table: the
// transmission of one step of the aluminium curve, through ExpOfEach.
[[nodiscard]] const BinArray& StepTransmissionOf(CalculationState& state, int lastBin);

// MuenWater[i] / MuenAir[i], MuenSoftTissue[i] / MuenAir[i] and MuenSkin[i] / MuenAir[i] for bins
// FirstFactorBin .. lastBin (at most BinCount) of state.Table, in that order; zeroAirBin is set to
// the first of those bins where MuenAir is 0 (whose ratios are then not numbers), 0 for none.
[[nodiscard]] const BinArray (&MuenRatiosOf(CalculationState& state, int lastBin,
                                            int& zeroAirBin))[3];

// The four columns of MuenRatiosOf's ratios and of LogOfMuen, in this order.
enum class MuenColumn
{
    Air,
    Water,
    SoftTissue,
    Skin,
};

// math::Log(state.Table.MuAl[bin]) and math::Log of a bin of a Muen column, for a bin from 1 to
// BinCount: the value derived with the table's other values where the bin is still the one they
// were derived from (bit for bit), computed here otherwise.
[[nodiscard]] double LogOfMuAl(const CalculationState& state, int bin);
[[nodiscard]] double LogOfMuen(const CalculationState& state, MuenColumn column, int bin);

} // namespace kermacf
