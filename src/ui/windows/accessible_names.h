// SPDX-License-Identifier: MIT
// What a screen reader says of the fixed windows' fields and results. Their captions are labels
// of their own beside them, which a reader does not connect to them: each field is named after
// its caption and unit (「管電圧 (kV)」, "Tube voltage (kV)"), and each result after its caption,
// announcing its value with it, in the current language.
#pragma once

#include <span>

class QWidget;

namespace kermacf {

struct WindowSetting;
struct ControlRow;

// A field or a result, the labels of its caption and its unit (nullptr: none) and the Japanese
// of its description (translated in the window's context).
struct AccessibleControl
{
    const char* Control;
    const char* Caption;
    const char* Unit;
    const char* Description;
};

// Names the controls of `window` for a screen reader from the captions as they now stand (call
// it again after the language changed). A result label (a QLabel) announces its value after its
// name: "水吸収線量 CF 1.064".
void NameForScreenReaders(QWidget& window, const WindowSetting& setting,
                          std::span<const ControlRow> rows,
                          std::span<const AccessibleControl> controls);

// Puts each result's value into what a screen reader says of it; the window calls it whenever
// it has shown new results or emptied them (a label tells no one when its text changes).
void AnnounceValues(QWidget& window);

} // namespace kermacf
