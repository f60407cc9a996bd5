// SPDX-License-Identifier: MIT
// The descriptors of the beam of a calculation as the windows, the copy and the report show
// them: first and second half-value layer (mm Al), homogeneity coefficient, effective and mean
// energy (keV), each with its name and unit, rounded as the windows round ("#0.000", "#00.00").
#pragma once

#include <vector>

#include <QString>

#include "quantities.h"
#include "windows/calculation_record.h"

namespace kermacf {

struct DescriptorText
{
    QString Name;  // "第2半価層 (HVL2)"
    QString Value; // "3.456"; "-" when it cannot be formed (a second HVL beyond the curve)
    QString Unit;  // "mm Al", "keV", or empty
    bool Known = true;
    Quantity Id = Quantity::Hvl; // the quantity of the row
};

// The descriptors in the order of the quantities' table: the rows of `part` (the report's
// descriptor section, or the table of every shown beam), those of a measured second HVL only
// `withMeasuredHvl2`.
[[nodiscard]] std::vector<DescriptorText> DescriptorTexts(const CalculationRecord& record,
                                                          Output part, bool withMeasuredHvl2);
// The report's descriptor section, with the measured second HVL where the record has one.
[[nodiscard]] std::vector<DescriptorText> DescriptorTexts(const CalculationRecord& record);

} // namespace kermacf
