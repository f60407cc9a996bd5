// SPDX-License-Identifier: MIT
// The fixed layout of the reference data window Form4: the half-value layer and effective energy,
// the heading block of the factors with its two grey lines, the three factors at the effective
// energy, the six-line note and the Close button.
#include <QtGlobal>

#include "look/fonts.h"
#include "windows/window_layouts.h"

namespace kermacf {
namespace {

constexpr Rgb Blue{0, 0, 255};
constexpr Rgb Grey{128, 128, 128};
constexpr Rgb LightCyan{192, 255, 255};
constexpr Rgb LightGreen{192, 255, 192};
constexpr Rgb LightYellow{255, 255, 192};
constexpr Rgb White{255, 255, 255};

constexpr WindowSetting Window{
    .Context = "Form4",
    .Title = QT_TRANSLATE_NOOP("Form4", "参考データ"),
    .ClientWidth = 7440,
    .ClientHeight = 7980,
    .Font = {GothicFace, 12},
    .Icon = ":/kermacf/icons/form4.png",
};

// The five value labels carry their own names until the first filling replaces them. The note is
// one sentence over six labels (Label9 to Label14).
constexpr ControlRow Controls[] = {
    {.Kind = ControlKind::Label,
     .Name = "Label5",
     .Text = QT_TRANSLATE_NOOP("Form4", "参考データ"),
     .Place = {480, 240, 1425, 420},
     .Foreground = Blue,
     .Font = {GothicFace, 14.25},
     .SizesToText = true},
    {.Kind = ControlKind::Label,
     .Name = "Label4",
     .Text = QT_TRANSLATE_NOOP("Form4", "実効エネルギーから算出した変換係数（従来法）"),
     .Place = {600, 720, 6270, 420},
     .Foreground = Blue,
     .Font = {GothicFace, 14.25},
     .SizesToText = true},
    {.Kind = ControlKind::Label,
     .Name = "Label7",
     .Text = QT_TRANSLATE_NOOP("Form4", "半価層（アルミニウム）"),
     .Place = {480, 1320, 3855, 375},
     .Background = LightGreen,
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label6",
     .Text = "Label6",
     .Place = {4320, 1320, 1575, 375},
     .Background = White,
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label40",
     .Text = "mm",
     .Place = {5880, 1320, 975, 375},
     .Background = LightGreen,
     .Font = {GothicFace, 11.25},
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label1",
     .Text = QT_TRANSLATE_NOOP("Form4", "実効エネルギー"),
     .Place = {480, 1680, 3855, 375},
     .Background = LightGreen,
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label2",
     .Text = "Label2",
     .Place = {4320, 1680, 1575, 375},
     .Background = White,
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label3",
     .Text = "keV",
     .Place = {5880, 1680, 975, 375},
     .Background = LightGreen,
     .Font = {GothicFace, 11.25},
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label8",
     .Text = QT_TRANSLATE_NOOP("Form4", "空気カーマ → 物質吸収線量 変換係数"),
     .Place = {480, 2400, 6375, 495},
     .Background = LightCyan,
     .Font = {GothicFace, 14.25},
     .Alignment = TextAlignment::Centred},
    {.Kind = ControlKind::Label,
     .Name = "Label28",
     .Text = "Conversion Factor, CF",
     .Place = {480, 2880, 6375, 495},
     .Background = LightCyan,
     .Font = {GothicFace, 14.25},
     .Alignment = TextAlignment::Centred},
    {.Kind = ControlKind::Label,
     .Name = "Label39",
     .Text = QT_TRANSLATE_NOOP("Form4", "水吸収線量 CF"),
     .Place = {480, 3480, 4575, 495},
     .Background = LightCyan,
     .Font = {GothicFace, 14.25},
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label68",
     .Text = "Label68",
     .Place = {5040, 3480, 1815, 495},
     .Background = White,
     .Font = {GothicFace, 14.25},
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label54",
     .Text = QT_TRANSLATE_NOOP("Form4", "軟部組織吸収線量 CF"),
     .Place = {480, 3960, 4575, 495},
     .Background = LightCyan,
     .Font = {GothicFace, 14.25},
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label69",
     .Text = "Label69",
     .Place = {5040, 3960, 1815, 495},
     .Background = White,
     .Font = {GothicFace, 14.25},
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label58",
     .Text = QT_TRANSLATE_NOOP("Form4", "皮膚組織吸収線量 CF"),
     .Place = {480, 4440, 4575, 495},
     .Background = LightCyan,
     .Font = {GothicFace, 14.25},
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label70",
     .Text = "Label70",
     .Place = {5040, 4440, 1815, 495},
     .Background = White,
     .Font = {GothicFace, 14.25},
     .Alignment = TextAlignment::Centred,
     .Border = true},
    {.Kind = ControlKind::Label,
     .Name = "Label9",
     .Text = QT_TRANSLATE_NOOP("Form4", "この変換係数値は、幅広いエネルギースペクトルを持つ"),
     .Place = {480, 5280, 6000, 360},
     .SizesToText = true},
    {.Kind = ControlKind::Label,
     .Name = "Label10",
     .Text = QT_TRANSLATE_NOOP("Form4", "Ｘ線を \"実効エネルギー\" という単一エネルギーで表し、"),
     .Place = {480, 5640, 6120, 360},
     .SizesToText = true},
    {.Kind = ControlKind::Label,
     .Name = "Label11",
     .Text = QT_TRANSLATE_NOOP("Form4", "その単一光子エネルギーに対応する 空気, 水, 軟部組織, "),
     .Place = {480, 6000, 6090, 360},
     .SizesToText = true},
    {.Kind = ControlKind::Label,
     .Name = "Label12",
     .Text = QT_TRANSLATE_NOOP("Form4", "皮膚組織の質量エネルギー吸収係数値を使って算出された"),
     .Place = {480, 6360, 6240, 360},
     .SizesToText = true},
    {.Kind = ControlKind::Label,
     .Name = "Label13",
     .Text = QT_TRANSLATE_NOOP("Form4", "ものである。したがってＸ線スペクトルを基にした計算値"),
     .Place = {480, 6720, 6240, 360},
     .SizesToText = true},
    {.Kind = ControlKind::Label,
     .Name = "Label14",
     .Text = QT_TRANSLATE_NOOP("Form4", "に比べて大きな (理論的) 誤差を含んでいる。"),
     .Place = {480, 7080, 4920, 360},
     .SizesToText = true},
    {.Kind = ControlKind::Button,
     .Name = "Command1",
     .Text = "Close",
     .Place = {5880, 7320, 1215, 495},
     .Background = LightYellow,
     .Alignment = TextAlignment::Centred},
};

constexpr LineRow Lines[] = {
    {.Name = "Line1", .X1 = 480, .Y1 = 2400, .X2 = 6840, .Y2 = 2400, .Colour = Grey, .WidthPx = 2},
    {.Name = "Line2", .X1 = 480, .Y1 = 3360, .X2 = 480, .Y2 = 2400, .Colour = Grey, .WidthPx = 2},
};

} // namespace

const WindowSetting& Form4Window()
{
    return Window;
}

std::span<const ControlRow> Form4Controls()
{
    return Controls;
}

std::span<const LineRow> Form4Lines()
{
    return Lines;
}

} // namespace kermacf
