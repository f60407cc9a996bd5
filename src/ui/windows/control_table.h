// SPDX-License-Identifier: MIT
// A window's fixed layout as a table of controls, and the builder that makes the widgets from it.
// Positions and sizes are in twips relative to the client area (option buttons: to their frame),
// fonts in points, colours in red, green, blue.
#pragma once

#include <optional>
#include <span>

#include <QWidget>

namespace kermacf {

struct Rgb
{
    int Red = 0;
    int Green = 0;
    int Blue = 0;
};

// Left, top, width and height in twips.
struct TwipsBox
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

struct FontChoice
{
    const char* Face = nullptr;
    double Points = 0.0;
};

enum class ControlKind
{
    Label,
    TextBox,
    Frame,
    OptionButton,
    Button,
    Picture,
};

enum class TextAlignment
{
    Left,
    Centred,
};

struct ControlRow
{
    ControlKind Kind = ControlKind::Label;
    const char* Name = "";
    // Caption of a label, frame or button; start text of a text box; design text of a value label.
    const char* Text = "";
    TwipsBox Place{};
    std::optional<Rgb> Background{}; // none: the window shows through
    std::optional<Rgb> Foreground{}; // none: the default text colour
    FontChoice Font{};               // no face: the window font
    TextAlignment Alignment = TextAlignment::Left;
    bool Border = false;         // single-line border of a label
    bool SizesToText = false;    // the label takes the size of its text; the size above is a guide
    const char* Frame = nullptr; // the frame an option button stands in
    const char* ToolTip = nullptr;
    const char* Image = nullptr; // resource path of a picture's 32 x 32 image
};

// A straight line from (X1, Y1) to (X2, Y2) in twips.
struct LineRow
{
    const char* Name = "";
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    Rgb Colour{};
    int WidthPx = 1;
};

struct WindowSetting
{
    // The window's name, which groups its texts in the translation (QCoreApplication::translate).
    const char* Context = "";
    const char* Title = "";
    int ClientWidth = 0; // twips
    int ClientHeight = 0;
    FontChoice Font{};
    const char* Icon = ""; // resource path
};

// Title, fixed client size, window font and icon.
void ApplyWindowSetting(QWidget& window, const WindowSetting& row);

// Makes every control of the table as a child of `window`, each named after its row, and the
// lines above the labels whose edges they draw. Captions and tooltips are in the current
// language (translated in the window's context), each fitted to its control.
void BuildControls(QWidget& window, const WindowSetting& setting,
                   std::span<const ControlRow> controls, std::span<const LineRow> lines);

// Puts the title, the captions and the tooltips of the table into the window anew in the current
// language, each fitted to its control; what the window writes itself (the fields' texts, the
// values) stays.
void TranslateControls(QWidget& window, const WindowSetting& setting,
                       std::span<const ControlRow> controls);

// A caption of the table in the current language (the row's own text when the translation has
// none, and for texts that are no caption: start texts and design texts of value labels).
[[nodiscard]] QString CaptionOf(const WindowSetting& setting, const ControlRow& row);

// The row of a control by name, or nullptr.
[[nodiscard]] const ControlRow* FindControl(std::span<const ControlRow> controls, const char* name);

} // namespace kermacf
