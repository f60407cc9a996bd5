// SPDX-License-Identifier: MIT
// Unicode compatibility normalisation (NFKC) of short UTF-8 texts such as the names in a
// spreadsheet's header row or the words in its cells, for comparing what people type with the
// names a program knows. Not the whole of NFKC: the characters a Japanese sheet plausibly holds.
#pragma once

#include <string>
#include <string_view>

namespace kermacf {

// The NFKC form of `text` for these characters, every other character kept as it is:
// - full-width ASCII (U+FF01 to U+FF5E: letters, digits, brackets, signs) to ASCII;
// - the ideographic space (U+3000), the no-break space (U+00A0) and the typographic spaces
//   (U+2000 to U+200A, U+202F, U+205F) to the space U+0020;
// - half-width katakana and their punctuation (U+FF61 to U+FF9F) to the full-width forms, a
//   following half-width sound mark joined to its kana (ｶﾞ to ガ, ﾊﾟ to パ);
// - a kana followed by a combining sound mark (U+3099, U+309A; as macOS writes file names) to
//   the one precomposed kana;
// - the squared units ㎜, ㎝, ㎸, ㎃ and ㎳ to mm, cm, kV, mA and ms.
// Bytes that are not valid UTF-8 are kept as they are.
[[nodiscard]] std::string CompatibilityForm(std::string_view text);

// The key under which two names are the same: CompatibilityForm, every space and tab removed,
// ASCII letters in lower case ("管電圧 (ｋＶ)" and "管電圧(kV)" give "管電圧(kv)").
[[nodiscard]] std::string NameKey(std::string_view text);

} // namespace kermacf
