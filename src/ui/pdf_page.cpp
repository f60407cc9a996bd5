// SPDX-License-Identifier: MIT
#include "pdf_page.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace kermacf {

FileWriteResult WritePdfPage(const QString& path, const QString& title, const QString& creator,
                             const QPageLayout& layout, const PdfPagePainter& paint)
{
    // Through a temporary file renamed into place on success, as WriteFileBytes does.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(creator);
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer))
            return {false, QStringLiteral("the PDF cannot be started")};
        paint(painter, writer.pageLayout().paintRectPixels(writer.resolution()),
              writer.resolution());
        painter.end();
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace kermacf
