// SPDX-License-Identifier: MIT
#include "pdf_page.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace kermacf {

FileWriteResult WritePdfPage(const QString& path, const QString& title, const QString& creator,
                             const QPageLayout& layout, const PdfPagePainter& paint)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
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
    file.close();
    if (file.error() != QFileDevice::NoError)
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace kermacf
