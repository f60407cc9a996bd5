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
// The face of the text on PDF pages and printed reports. Its character map gives every glyph one
// code point, so that a reader's search and copy get the text back as written: faces that share
// one glyph between an ideograph and its Kangxi radical (水 and U+2F54; Noto Sans CJK, and
// possibly Meiryo) hand the radical to the PDF's text map. Debian's fonts-ipafont-gothic on
// Linux; the Windows edition ships the same file in its fonts folder.
inline constexpr const char* PageFace = "IPAPGothic";

// Maps the faces to their stand-ins (and, on Windows, registers the shipped page face). Must run
// before the first widget is built: without it the fallback depends on which other fonts are
// installed and can pick a monospaced face.
void InstallFontSubstitutions();

// A regular, upright font of the given face at a size in points (set as whole pixels).
[[nodiscard]] QFont MakeFont(const char* face, double points);

} // namespace kermacf
