// SPDX-License-Identifier: MIT
// A plot with a title line above it, drawn into a PNG image or onto a vector PDF page.
#pragma once

#include <QString>
#include <QStringList>

#include "plot/plot.h"
#include "report/file_write.h"
#include "report/pdf_page.h"

namespace kermacf {

// The font for text on a PDF page or a printed one: `font`'s size in the page face (whose every
// glyph maps back to the character it was drawn for), set without shaping, since contextual
// forms (the "ff" ligature, digits after letters) otherwise reach the PDF as glyphs without a
// Unicode mapping, and a reader's search or copy loses them.
[[nodiscard]] QFont PageTextFont(QFont font);

// The most lines a title takes above its plot.
inline constexpr int MaxTitleLines = 3;

// `title` broken into lines no wider than `width` in `font`, at most `maxLines`: where the text
// needs more, the last line ends in an ellipsis, so that no part of a line lies outside.
[[nodiscard]] QStringList TitleLines(const QString& title, const QFont& font, double width,
                                     int maxLines = MaxTitleLines);

// Draws `title` at the top of `area`, wrapped within its width (TitleLines) and each line
// centred, and the plot below it.
void PaintTitledPlot(QPainter& painter, const QRectF& area, const QString& title,
                     const PlotData& data, const QFont& font);

// An image of 800 x 500 logical pixels at twice that resolution.
[[nodiscard]] FileWriteResult WritePlotPng(const QString& path, const QString& title,
                                           const PlotData& data, const QFont& font);

// One landscape A4 page, the plot in vector form.
[[nodiscard]] FileWriteResult WritePlotPdf(const QString& path, const QString& title,
                                           const PlotData& data, const QFont& font);

} // namespace kermacf
