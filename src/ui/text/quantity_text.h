// SPDX-License-Identifier: MIT
// The quantities of a calculation as the windows write them: their values read from what the
// windows keep of the calculation, in the display patterns of the quantities' table.
#pragma once

#include <QString>

#include "quantities.h"
#include "text/setting_text.h"
#include "windows/calculation_record.h"

namespace kermacf {

[[nodiscard]] CalculatedValues ValuesOf(const CalculationRecord& record);

// A row's value as the windows show it ("#0.000", "#00.00", the setting's text, ...); a null
// QString when it cannot be formed (a second HVL beyond the curve, refused reference factors).
// The waveform's caption and the note of a measured second HVL are in the windows' language, or
// in Japanese for the copy (`language`).
[[nodiscard]] QString ValueText(const QuantityRow& row, const CalculatedValues& values,
                                CaptionLanguage language = CaptionLanguage::Current);

// The note of a measured second HVL more than 5 % from the model's, in the windows' language
// (or in Japanese for the copy), as a sentence begins.
[[nodiscard]] QString Hvl2NoteText(CaptionLanguage language = CaptionLanguage::Current);

// A caption or unit of the table.
[[nodiscard]] QString Utf8Text(std::string_view text);

// A row's caption in the windows' current language: its Japanese, or its English with a capital
// first letter, as a caption begins.
[[nodiscard]] QString CaptionText(const QuantityRow& row);

// A row's unit in the windows' current language (the target angle's 度 is "degrees" in English);
// empty for a row without one.
[[nodiscard]] QString UnitText(const QuantityRow& row);

} // namespace kermacf
