// SPDX-License-Identifier: MIT
// The text layer of a PDF that Qt's writer made, mended to give back the characters drawn. Qt
// maps each glyph of an embedded face to the lowest code point below U+10000 that the face
// draws with it: ～ (U+FF5E, which Japanese input methods type) comes back as 〜 (U+301C), ￢ as ¬,
// ￠ as ¢, and a character beyond U+FFFF (𠮷) not at all. The page is drawn a second time into a
// recorder that keeps the text of every run of one face, in the order the writer draws them; each
// run of the page's content is matched with its text, and the glyphs' map is appended to the
// document as an update of the faces' maps, the rest of the file left byte for byte. A map gives
// one text per glyph: where the face draws two characters with one glyph (～ and 〜, ― and —),
// each later glyph drawn for another character than the first is marked in the page's content
// with its own text (ActualText), which readers take in place of the map.
#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPainter;
class QPaintDevice;

namespace kermacf {

// The text of each run that the painting draws in one face, in order: `paint` draws on a device
// with the metrics of `like` (the PDF writer), so that it lays out the same lines.
[[nodiscard]] std::vector<QString> RecordTextRuns(const QPaintDevice& like,
                                                  const std::function<void(QPainter&)>& paint);

// `pdf` with its faces' glyph maps taken from `runs`, and the glyphs that stand for a second
// character marked with it; the document as it was when its runs do not pair off with the
// recorded ones (a run drawn as outlines, an unexpected file).
[[nodiscard]] QByteArray WithTextOfRuns(const QByteArray& pdf, const std::vector<QString>& runs);

// `pdf` with the name of a face that Qt made of its localized family ("IPAP????Regular": under a
// Japanese Windows, GDI gives the family as IPAPゴシック) given as `postScriptName`, the face's
// own ASCII name ("IPAPGothic").
[[nodiscard]] QByteArray WithAsciiFaceName(const QByteArray& pdf, const QByteArray& postScriptName);

// The PostScript name (name ID 6) in a face's name table; empty when it has none.
[[nodiscard]] QByteArray PostScriptNameOf(const QByteArray& nameTable);

} // namespace kermacf
