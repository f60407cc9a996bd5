// SPDX-License-Identifier: MIT
// The filtered beam of a calculation as plot data: the relative photon fluence and the air-kerma
// weights per 0.5 keV bin against photon energy, the tungsten K lines named over their peaks,
// and markers at the effective and the mean energy.
#pragma once

#include "plot/plot.h"
#include "windows/calculation_record.h"

namespace kermacf {

// The curves in this order.
inline constexpr std::size_t PhotonFluenceCurve = 0;
inline constexpr std::size_t KermaWeightCurve = 1;

[[nodiscard]] QString PhotonFluenceName();
[[nodiscard]] QString KermaWeightName();

// The plot of a record; without a record (none yet, or the last calculation was refused) the
// axes alone with a word that there is nothing to show.
[[nodiscard]] PlotData SpectrumPlot(const CalculationRecord* record);

} // namespace kermacf
