// SPDX-License-Identifier: MIT
// Result labels whose text can be selected with the mouse and copied with Ctrl+C, without
// becoming stops of the keyboard focus and without a context menu of their own.
#pragma once

class QLabel;
class QWidget;

namespace kermacf {

// The label's text can be selected with the mouse; it still never takes the focus, and a right
// click on it opens the window's menu.
void MakeSelectable(QLabel& label);

// Ctrl+C in `window` copies the text selected in one of its selectable labels (made so before
// this call), unless a field with the focus takes the keys itself (a field's Ctrl+C copies the
// field's selection as always). Selecting in one label ends the selection in the others.
void InstallLabelCopy(QWidget& window);

} // namespace kermacf
