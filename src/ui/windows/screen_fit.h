// SPDX-License-Identifier: MIT
// Windows that fit the screen at any scale: the fixed layouts of the main and the reference data
// window are drawn at a smaller layout scale where the screen's free area (in Qt's logical
// pixels, after the system's text scale) could not hold them, and the other windows and dialogs
// are kept inside it, shrunk where they are larger.
#pragma once

#include <QRect>

class QWidget;

namespace kermacf {

// The layout scale at which both fixed windows, with a window frame around each, fit `available`
// (the screen's free area; `screen` its whole area, from whose corner the reference window is
// placed): 1 when they fit as they are, else the largest factor below 1 that makes them fit.
[[nodiscard]] double FittingLayoutScale(const QRect& available, const QRect& screen);

// Sets the layout scale for the primary screen, once per run, before the first window is built.
void ChooseLayoutScaleOnce();

// Moves `window` (and shrinks it where it is larger) so that it lies inside the free area of
// the screen it is on, or of the primary screen.
void KeepInsideScreen(QWidget& window);

// Moves `window` beside `main`: to the right of its frame where the free area has room there, else
// to the left, else below it, else over its right part; then kept inside the screen as
// KeepInsideScreen keeps it, so that it opens over none of the main window's fields where the
// screen allows.
void PlaceBeside(QWidget& window, const QWidget& main);

} // namespace kermacf
