// SPDX-License-Identifier: MIT
// Reference curves for comparing beams in the spectrum window: the photon fluence of a calculated
// beam kept with its setting, drawn in a colour and line style of its own, and the comparison
// table that the window saves while reference curves are shown.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "data/energy_grid.h"
#include "plot/plot.h"
#include "windows/calculation_record.h"

namespace kermacf {

inline constexpr std::size_t MaxPinnedCurves = 4;

struct PinnedCurve
{
    QString Label;   // the setting in a few words, for the legend
    QString Setting; // the setting in full, for the table's header
    double TubeVoltage = 0.0;
    std::array<double, BinCount> PhotonFluence{}; // bin k + 1 at index k
    // The calculation itself, for its descriptors and factors beside those of the others.
    std::shared_ptr<const CalculationRecord> Record;
};

// The photon fluence of a record with a tabulated spectrum, as a reference curve.
[[nodiscard]] PinnedCurve PinCurve(const CalculationRecord& record);

// "80 kV 定電圧・インバータ, 固有 3 mm Al + Al 1 mm, Cu 0.1 mm, 12°" (with "(実測HVL …)" after a
// fit): every number with its unit.
[[nodiscard]] QString PinLabel(const CalculationRecord& record);

// Reference curve `index` (0..3) as plot data, named "比較1: " and its label: a colour and a
// line style of its own, apart from the window's own solid curves and from the other three.
[[nodiscard]] PlotCurve PinnedPlotCurve(const PinnedCurve& pin, std::size_t index);

// One shown curve of the comparison table: its header and its values, bin k + 1 at index k.
struct ComparisonColumn
{
    QString Header;
    std::array<double, BinCount> Values{};
};

// The table with one line per bin: energy_kev, then one column per curve, each number in
// shortest round-trip form, as CSV with a header line; for a table other than the shipped one
// (its SHA-256 given), a last column coefficient_table that says so.
[[nodiscard]] std::string ComparisonCsv(const std::vector<ComparisonColumn>& columns,
                                        std::string_view foreignTableSha256 = {});

} // namespace kermacf
