// SPDX-License-Identifier: MIT
#include "report/batch_report.h"

#include <algorithm>
#include <functional>

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include "look/fonts.h"
#include "plot/plot_output.h"
#include "quantities.h"
#include "report/pdf_page.h"
#include "text/language.h"
#include "text/program_identity.h"

namespace kermacf {
namespace {

// The pages are laid out in pixels of 1/96 inch, as the windows and the single report are.
constexpr double PixelsPerInch = 96.0;
constexpr double MillimetresPerInch = 25.4;
constexpr double MarginMm = 10.0;
// The width the pages are laid out in at least: A4 landscape's within its margins, mm. Narrower
// paper gets that layout drawn smaller, every column as wide in proportion, rather than columns
// too narrow for their numbers.
constexpr double A4LandscapeWidthMm = 297.0 - 2 * MarginMm;

QFont PageFont(double points)
{
    return PageTextFont(MakeFont(PageFace, points));
}

// The copy's columns in the order of the page, and each column's width in pixels before they are
// fitted to the page: the setting (voltage and waveform first, as a room's list names a beam),
// the factors, the descriptors and the conventional factors. The program stands once in the
// heading instead of on every row.
struct PageColumn
{
    Quantity Shown;
    double Width;
};
constexpr PageColumn PageColumns[] = {
    {Quantity::TubeVoltage, 38},
    {Quantity::Rectification, 86},
    {Quantity::TargetAngle, 44},
    {Quantity::InherentFilter, 50},
    {Quantity::AddedAl, 50},
    {Quantity::AddedCu, 50},
    {Quantity::MeasuredHvl, 50},
    {Quantity::WaterFactor, 50},
    {Quantity::SoftTissueFactor, 58},
    {Quantity::SkinFactor, 58},
    {Quantity::Hvl, 50},
    {Quantity::Hvl2, 50},
    {Quantity::Homogeneity, 44},
    {Quantity::EffectiveEnergy, 58},
    {Quantity::MeanEnergy, 58},
    {Quantity::ReferenceWaterFactor, 58},
    {Quantity::ReferenceSoftTissueFactor, 64},
    {Quantity::ReferenceSkinFactor, 64},
};
// The first column of results, where the reason of a refused row is written instead.
constexpr int FirstResultPageColumn = 7;
constexpr double LabelWidth = 96;

// Where the copy holds a quantity.
int CopyPlace(Quantity quantity)
{
    const std::vector<const QuantityRow*> copy = RowsShownIn(CopyColumn);
    for (std::size_t k = 0; k < copy.size(); ++k)
        if (copy[k]->Id == quantity)
            return static_cast<int>(k);
    return -1;
}

class Layout
{
public:
    Layout(const BatchReport& report, double width, double height)
        : report_(report), width_(width), height_(height), body_(PageFont(7)),
          heading_(PageFont(7)), rowHeight_(QFontMetricsF(body_).height() * 1.35),
          headerHeight_(QFontMetricsF(heading_).height() * 3.2)
    {
        hasLabel_ = report_.HasLabel;
        // The columns' widths in proportion, fitted to the page's width.
        double wide = hasLabel_ ? LabelWidth : 0.0;
        for (const PageColumn& column : PageColumns)
            wide += column.Width;
        scale_ = width_ / wide;
        for (const PageColumn& column : PageColumns)
            places_.push_back(CopyPlace(column.Shown));
    }

    // Rows that fit on page `page` (0-based) below its heading.
    [[nodiscard]] std::size_t RowsOn(int page) const
    {
        const double top = page == 0 ? FirstPageTop() : TitleHeight();
        const double room = height_ - top - headerHeight_ - FooterHeight();
        return static_cast<std::size_t>(std::max(1.0, room / rowHeight_));
    }

    [[nodiscard]] int PageCount() const
    {
        const std::size_t rows = report_.Records.empty() ? 0 : report_.Records.size() - 1;
        int pages = 1;
        for (std::size_t placed = RowsOn(0); placed < rows; ++pages)
            placed += RowsOn(pages);
        return pages;
    }

    void Paint(QPainter& painter, const std::function<bool()>& newPage) const
    {
        const int pages = PageCount();
        std::size_t next = 1; // records[0] is the header
        for (int page = 0; page < pages; ++page) {
            if (page > 0 && !newPage())
                return;
            double y = Title(painter, page, pages);
            if (page == 0)
                y = Heading(painter, y);
            y = HeaderRow(painter, y);
            const std::size_t end = std::min(report_.Records.size(), next + RowsOn(page));
            for (; next < end; ++next, y += rowHeight_)
                Row(painter, report_.Records[next], y, (next % 2) == 0);
        }
    }

private:
    [[nodiscard]] double TitleHeight() const { return QFontMetricsF(PageFont(11)).height() + 6; }
    [[nodiscard]] double FooterHeight() const { return QFontMetricsF(body_).height() + 4; }
    [[nodiscard]] double FirstPageTop() const
    {
        // The notes and the provenance lines under the title.
        return TitleHeight() + 9 * QFontMetricsF(PageFont(9)).height() + 8;
    }

    double Title(QPainter& painter, int page, int pages) const
    {
        const QFont font = PageFont(11);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 255));
        painter.drawText(
            QRectF(0, 0, width_, TitleHeight()), Qt::AlignLeft | Qt::AlignTop,
            Tr("BatchReport", "一括計算レポート (空気カーマ → 物質吸収線量 変換係数)"));
        painter.setFont(body_);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, height_ - FooterHeight(), width_, FooterHeight()),
                         Qt::AlignRight | Qt::AlignBottom,
                         Tr("BatchReport", "%1 / %2 ページ").arg(page + 1).arg(pages));
        return TitleHeight();
    }

    double Heading(QPainter& painter, double y) const
    {
        const QFont font = PageFont(9);
        const double line = QFontMetricsF(font).height();
        painter.setFont(font);
        painter.setPen(Qt::black);
        const auto text = [&](const QString& s, const QColor& colour = Qt::black) {
            painter.setPen(colour);
            painter.drawText(QRectF(0, y, width_, line), Qt::AlignLeft | Qt::AlignVCenter, s);
            y += line;
        };
        for (const ReportNoteField& field : ReportNoteFields())
            text(QString::fromUtf8(field.Caption) + QStringLiteral(": ") +
                 NoteOnOneLine(report_.Notes.*field.Member));
        text(
            Tr("BatchReport", "計算日時: %1    レポート作成: %2")
                .arg(report_.ComputedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        text(Tr("BatchReport", "プログラム: %1    係数ファイル: %2")
                 .arg(ProgramNameAndVersionText(), TableFileText(report_.Table)));
        text(QStringLiteral("SHA-256: %1").arg(TableDigestText(report_.Table)));
        text(ForeignTableNote(report_.Table), QColor(192, 0, 0));
        text(Tr("BatchReport",
                "実測HVL のある行の固有フィルタは、その実測HVLに合わせて求めた値です。"
                "計算できない行は、その理由を結果の欄に示します。"));
        return y + 8;
    }

    [[nodiscard]] QString Cell(const QStringList& record, std::size_t pageColumn) const
    {
        return record.value(places_[pageColumn] + (hasLabel_ ? 1 : 0));
    }

    double HeaderRow(QPainter& painter, double y) const
    {
        const QStringList& header = report_.Records.front();
        painter.setFont(heading_);
        painter.setPen(Qt::black);
        painter.fillRect(QRectF(0, y, width_, headerHeight_), QColor(225, 230, 240));
        double x = 0;
        const auto cell = [&](const QString& text, double width) {
            painter.drawText(QRectF(x + 2, y, width - 4, headerHeight_),
                             Qt::AlignCenter | Qt::TextWordWrap, text);
            x += width;
        };
        if (hasLabel_)
            cell(header.value(0), LabelWidth * scale_);
        for (std::size_t c = 0; c < std::size(PageColumns); ++c)
            cell(Cell(header, c), PageColumns[c].Width * scale_);
        painter.drawLine(QLineF(0, y + headerHeight_, width_, y + headerHeight_));
        return y + headerHeight_;
    }

    void Row(QPainter& painter, const QStringList& record, double y, bool shaded) const
    {
        if (shaded)
            painter.fillRect(QRectF(0, y, width_, rowHeight_), QColor(245, 245, 245));
        painter.setFont(body_);
        const QFontMetricsF metrics(body_);
        const QString error = record.value(record.size() - 1);
        double x = 0;
        const auto cell = [&](const QString& text, double width, Qt::Alignment align) {
            painter.drawText(QRectF(x + 2, y, width - 4, rowHeight_),
                             static_cast<int>(align | Qt::AlignVCenter),
                             metrics.elidedText(text, Qt::ElideRight, width - 4));
            x += width;
        };
        painter.setPen(Qt::black);
        if (hasLabel_)
            cell(record.value(0), LabelWidth * scale_, Qt::AlignLeft);
        for (std::size_t c = 0; c < std::size(PageColumns); ++c) {
            if (c == FirstResultPageColumn && !error.isEmpty()) {
                painter.setPen(QColor(192, 0, 0));
                cell(error, width_ - x, Qt::AlignLeft);
                return;
            }
            cell(Cell(record, c), PageColumns[c].Width * scale_,
                 PageColumns[c].Shown == Quantity::Rectification ? Qt::AlignLeft : Qt::AlignRight);
        }
    }

    const BatchReport& report_;
    double width_;
    double height_;
    QFont body_;
    QFont heading_;
    double rowHeight_;
    double headerHeight_;
    bool hasLabel_ = false;
    double scale_ = 1.0;      // the columns' widths fitted to the page
    std::vector<int> places_; // where the copy holds each page column
};

void PaintPages(QPainter& painter, const QRectF& page, int resolution, const BatchReport& report,
                const std::function<bool()>& newPage)
{
    const double widthMm = page.width() / resolution * MillimetresPerInch;
    const double scale = resolution / PixelsPerInch * std::min(1.0, widthMm / A4LandscapeWidthMm);
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    Layout(report, page.width() / scale, page.height() / scale).Paint(painter, newPage);
    painter.restore();
}

// The page's area in the 1/96-inch pixels of the layout.
QSizeF LayoutPageSize()
{
    return BatchReportLayout().paintRect(QPageLayout::Inch).size() * PixelsPerInch;
}

} // namespace

QPageLayout BatchReportLayout()
{
    return {QPageSize(QPageSize::A4), QPageLayout::Landscape,
            QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter};
}

int BatchReportPageCount(const BatchReport& report)
{
    const QSizeF size = LayoutPageSize();
    return Layout(report, size.width(), size.height()).PageCount();
}

FileWriteResult WriteBatchReportPdf(const QString& path, const BatchReport& report)
{
    return WritePdfPages(path, Tr("BatchReport", "kermacf: 一括計算"), ProgramNameAndVersionText(),
                         BatchReportLayout(),
                         [&](QPainter& painter, const QRectF& page, int resolution,
                             const std::function<bool()>& newPage) {
                             PaintPages(painter, QRectF(QPointF(), page.size()), resolution, report,
                                        newPage);
                         });
}

void PrepareBatchReportPrinter(QPrinter& printer)
{
    printer.setPageLayout(BatchReportLayout());
    printer.setDocName(Tr("BatchReport", "kermacf_一括計算"));
    printer.setCreator(ProgramNameAndVersionText());
}

FileWriteResult PrintBatchReport(QPrinter& printer, const BatchReport& report)
{
    // Paper much narrower than A4 landscape would take the rows' text below a readable size:
    // refused, before anything is sent to the printer.
    const double widthMm = printer.pageLayout().paintRect(QPageLayout::Millimeter).width();
    // In whole millimetres rounded down, as the single report says it.
    if (widthMm < NarrowestBatchReportWidthMm)
        return {false, Tr("BatchReport",
                          "用紙の印刷できる幅が %1 mm で、一括計算のレポートには狭すぎます。印刷"
                          "できる幅が %2 mm 以上の用紙 (A4 横、A4 縦、A5 横など) を選んで下さい。")
                           .arg(QString::number(static_cast<int>(widthMm)),
                                QString::number(NarrowestBatchReportWidthMm))};
    QPainter painter;
    if (!painter.begin(&printer))
        return {false, Tr("BatchReport", "プリンターを使い始められません。")};
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    PaintPages(painter, QRectF(QPointF(), page.size()), printer.resolution(), report,
               [&printer] { return printer.newPage(); });
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return {false, Tr("BatchReport", "プリンターがエラーを返しました。")};
    return {true, {}};
}

} // namespace kermacf
