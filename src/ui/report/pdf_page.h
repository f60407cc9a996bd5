// SPDX-License-Identifier: MIT
// One page drawn with Qt's own PDF writer into a file: the report and the saved spectrum plot.
#pragma once

#include <functional>

#include <QPageLayout>
#include <QRectF>
#include <QString>

#include "report/file_write.h"

class QPainter;

namespace kermacf {

// Draws the page: `page` is the printable area in the writer's device pixels, `resolution` the
// writer's dots per inch.
using PdfPagePainter = std::function<void(QPainter& painter, const QRectF& page, int resolution)>;

// Draws pages: as PdfPagePainter, with `newPage` to go on to the next one (false when the writer
// cannot start it).
using PdfPagesPainter = std::function<void(QPainter& painter, const QRectF& page, int resolution,
                                           const std::function<bool()>& newPage)>;

// The same for a document of as many pages as `paint` starts.
[[nodiscard]] FileWriteResult WritePdfPages(const QString& path, const QString& title,
                                            const QString& creator, const QPageLayout& layout,
                                            const PdfPagesPainter& paint);

// Lays out one page in memory, has `paint` draw it and writes the document to `path` through
// WriteFileBytes: a painter that cannot start and a file that cannot be written are reported.
[[nodiscard]] FileWriteResult WritePdfPage(const QString& path, const QString& title,
                                           const QString& creator, const QPageLayout& layout,
                                           const PdfPagePainter& paint);

} // namespace kermacf
