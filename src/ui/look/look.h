// SPDX-License-Identifier: MIT
// What every window of the calculator assumes of the application: the font stand-ins, the font
// of tooltips and message boxes, a widget style that draws buttons flat in their face colour, and
// Qt's own dialogs in Japanese.
#pragma once

namespace kermacf {

// Call once after the QApplication is made and before any window is built.
void PrepareApplicationLook();

} // namespace kermacf
