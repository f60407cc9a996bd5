// SPDX-License-Identifier: MIT
// The layout tables of the two windows (form1_layout.cpp, form4_layout.cpp).
#pragma once

#include <span>

#include "windows/control_table.h"

namespace kermacf {

[[nodiscard]] const WindowSetting& Form1Window();
[[nodiscard]] std::span<const ControlRow> Form1Controls();
[[nodiscard]] std::span<const LineRow> Form1Lines();

[[nodiscard]] const WindowSetting& Form4Window();
[[nodiscard]] std::span<const ControlRow> Form4Controls();
[[nodiscard]] std::span<const LineRow> Form4Lines();

} // namespace kermacf
