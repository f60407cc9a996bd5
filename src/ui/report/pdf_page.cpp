// SPDX-License-Identifier: MIT
#include "report/pdf_page.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

#include "look/fonts.h"
#include "report/pdf_text_map.h"
#include "text/language.h"

namespace kermacf {

FileWriteResult WritePdfPage(const QString& path, const QString& title, const QString& creator,
                             const QPageLayout& layout, const PdfPagePainter& paint)
{
    return WritePdfPages(
        path, title, creator, layout,
        [&paint](QPainter& painter, const QRectF& page, int resolution,
                 const std::function<bool()>&) { paint(painter, page, resolution); });
}

FileWriteResult WritePdfPages(const QString& path, const QString& title, const QString& creator,
                              const QPageLayout& layout, const PdfPagesPainter& paint)
{
    // Drawn into memory first: Qt's PDF writer does not check what its device takes, so the
    // whole document goes through the one checked writer afterwards.
    QByteArray pdf;
    std::vector<QString> runs;
    {
        QBuffer buffer(&pdf);
        if (!buffer.open(QIODevice::WriteOnly))
            return {false, Tr("PdfPage", "PDF を書き始められません")};
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(creator);
        writer.setPageLayout(layout);
        const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
        // The recorder takes the runs of every page in drawing order, as the writer draws them.
        runs = RecordTextRuns(writer, [&](QPainter& painter) {
            paint(painter, page, writer.resolution(), [] { return true; });
        });
        QPainter painter;
        if (!painter.begin(&writer))
            return {false, Tr("PdfPage", "PDF を書き始められません")};
        paint(painter, page, writer.resolution(), [&writer] { return writer.newPage(); });
        if (!painter.end())
            return {false, Tr("PdfPage", "PDF を書き終えられません")};
    }
    // The text layer gives back the characters drawn, not Qt's guess from the glyphs, and the
    // page face is named by its own ASCII name whatever language Windows gives its family in.
    const QByteArray pageFace =
        PostScriptNameOf(QRawFont::fromFont(MakeFont(PageFace, 12)).fontTable("name"));
    return WriteFileBytes(path, WithAsciiFaceName(WithTextOfRuns(pdf, runs), pageFace));
}

} // namespace kermacf
