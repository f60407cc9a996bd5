// SPDX-License-Identifier: MIT
// The font faces the windows name and the faces that stand in for them where they are missing:
// "メイリオ" becomes Noto Sans CJK JP, "HG丸ｺﾞｼｯｸM-PRO" the rounded MotoyaLMaru for kana and kanji
// with the proportional Liberation Sans for Latin text (else Noto Sans CJK JP) and "Times New
// Roman" Liberation Serif. On Windows, where メイリオ and Times New Roman come with the system and
// HG丸ｺﾞｼｯｸM-PRO with Office, a missing face falls back to a Japanese face Windows has (Meiryo by
// its English name, Yu Gothic, MS Gothic), never to one without Japanese glyphs.
#pragma once

#include <QFont>

namespace kermacf {

inline constexpr const char* GothicFace = "メイリオ";
inline constexpr const char* RoundedGothicFace = "HG丸ｺﾞｼｯｸM-PRO";
inline constexpr const char* SerifFace = "Times New Roman";

// Maps the three faces to their stand-ins. Must run before the first widget is built: without
// it the fallback depends on which other fonts are installed and can pick a monospaced face.
void InstallFontSubstitutions();

// A regular, upright font of the given face at a size in points (set as whole pixels).
[[nodiscard]] QFont MakeFont(const char* face, double points);

} // namespace kermacf
