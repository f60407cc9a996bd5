// SPDX-License-Identifier: MIT
#include "report/pdf_page.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace kermacf {

FileWriteResult WritePdfPage(const QString& path, const QString& title, const QString& creator,
                             const QPageLayout& layout, const PdfPagePainter& paint)
{
    // Drawn into memory first: Qt's PDF writer does not check what its device takes, so the
    // whole document goes through the one checked writer afterwards.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        if (!buffer.open(QIODevice::WriteOnly))
            return {false, QStringLiteral("the PDF cannot be started")};
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(creator);
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer))
            return {false, QStringLiteral("the PDF cannot be started")};
        paint(painter, writer.pageLayout().paintRectPixels(writer.resolution()),
              writer.resolution());
        if (!painter.end())
            return {false, QStringLiteral("the PDF cannot be completed")};
    }
    return WriteFileBytes(path, pdf);
}

} // namespace kermacf
