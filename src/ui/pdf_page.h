// SPDX-License-Identifier: MIT
// One page drawn with Qt's own PDF writer into a file: the report and the saved spectrum plot.
#pragma once

#include <functional>

#include <QPageLayout>
#include <QRectF>
#include <QString>

#include "file_write.h"

class QPainter;

namespace kermacf {

// Draws the page: `page` is the printable area in the writer's device pixels, `resolution` the
// writer's dots per inch.
using PdfPagePainter = std::function<void(QPainter& painter, const QRectF& page, int resolution)>;

// Opens `path` for writing, lays out one page and has `paint` draw it. A file that cannot be
// opened, a painter that cannot start and a write that fails on closing are each reported.
[[nodiscard]] FileWriteResult WritePdfPage(const QString& path, const QString& title,
                                           const QString& creator, const QPageLayout& layout,
                                           const PdfPagePainter& paint);

} // namespace kermacf
