// SPDX-License-Identifier: MIT
#include "report/report_pdf.h"

#include <functional>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>

#include "look/fonts.h"
#include "matching/hvl_match.h"
#include "number_format.h"
#include "plot/plot.h"
#include "plot/plot_output.h"
#include "plot/spectrum_plot.h"
#include "text/beam_descriptor_text.h"
#include "text/language.h"
#include "text/quantity_text.h"
#include "text/setting_text.h"
#include "windows/twips.h"
#include "windows/window_layouts.h"

namespace kermacf {
namespace {

// The page is laid out in pixels of 1/96 inch, as the windows are.
constexpr double PixelsPerInch = 96.0;
constexpr double MillimetresPerInch = 25.4;
constexpr double MarginMm = 15.0;
// The width the page is laid out in at least: A4 portrait's within its margins, in those pixels.
// Narrower paper gets the same layout drawn smaller, every line where it stands on A4.
constexpr double A4LayoutWidth = (210.0 - 2 * MarginMm) / MillimetresPerInch * PixelsPerInch;
// The plot's least height; where less is left under the descriptors, it goes on a page of its
// own. It is never taller than wide.
constexpr double MinimumPlotHeight = 200.0;
// The least part of its size a record's page is drawn at to keep it on one page: A4's fullest
// page (the longest notes, a fit and a measured second HVL) stays on A4 and on Letter.
constexpr double SmallestFit = 0.85;

// Every text of the page in the one page face, whose glyphs all map back to their characters.
QFont PageFont(double points)
{
    return PageTextFont(MakeFont(PageFace, points));
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// A caption of a window's layout table in the language the windows speak (`context` is the
// window's, as its own captions are translated).
QString Caption(std::span<const ControlRow> controls, const char* context, const char* name)
{
    return Tr(context, FindControl(controls, name)->Text);
}

// The note of the reference data window, its six lines as one sentence (in English the lines'
// words apart).
QString ConventionalNote()
{
    const bool english = CurrentLanguage() == Language::English;
    QStringList lines;
    for (const char* label : {"Label9", "Label10", "Label11", "Label12", "Label13", "Label14"}) {
        const QString line = Caption(Form4Controls(), "Form4", label);
        lines << (english ? line.trimmed() : line);
    }
    return lines.join(english ? QStringLiteral(" ") : QString());
}

// The columns of the page's rows, in its pixels: the values start at ValueLeft, or further right
// where a name in the page's language is longer (the English ones), up to a part of the page.
constexpr double NameLeft = 16.0;
constexpr double ValueLeft = 270.0;
constexpr double MostValueLeftShare = 0.6;

// The lines of a page from its top down. Given its height and how to start a further page, a
// line that would run past the page's foot goes on at the top of the next one; without them, the
// page runs on as far as it is written. A page that only measures draws nothing: its lines take
// the room they would take.
class Page
{
public:
    Page(QPainter& painter, double width, double height = 0.0, std::function<bool()> nextPage = {},
         bool drawing = true)
        : painter_(painter), width_(width), height_(height), nextPage_(std::move(nextPage)),
          drawing_(drawing)
    {
    }

    // Moves the values' column right of the longest of `names`.
    void FitNames(const QStringList& names)
    {
        const QFontMetricsF metrics(PageFont(10.5));
        double widest = 0.0;
        for (const QString& name : names)
            widest = std::max(widest, metrics.horizontalAdvance(name));
        valueLeft_ = std::clamp(NameLeft + widest + 12, ValueLeft,
                                std::max(ValueLeft, MostValueLeftShare * width_));
    }

    // Goes on to a further page when `needed` pixels do not fit under what the page holds.
    void Room(double needed)
    {
        if (y_ > 0.0 && y_ + needed > height_ && nextPage_ && nextPage_())
            y_ = 0.0;
    }

    // A heading, kept on one page with the `rows` lines of its section after it where they fit
    // on one.
    void Heading(const QString& text, double points, std::size_t rows = 1)
    {
        const QFont font = PageFont(points);
        Room(0.4 * LineGap + QFontMetricsF(font).height() +
             static_cast<double>(rows) * QFontMetricsF(PageFont(10.5)).height());
        Gap(0.4);
        Line(text, font, QColor(0, 0, 255));
    }

    // A line of text made smaller, down to `smallest` points, until it fits the page's width
    // on one line; one that still does not fit wraps.
    void FittedLine(const QString& text, double points, double smallest, const QColor& colour)
    {
        QFont font = PageFont(points);
        const double wide = QFontMetricsF(font).horizontalAdvance(text);
        if (wide > width_) {
            // Pixel sizes are whole: one pixel less than the proportion, so that it fits.
            const int fitted = static_cast<int>(font.pixelSize() * width_ / wide) - 1;
            font.setPixelSize(std::max(fitted, PointsToPixels(smallest)));
        }
        Line(text, font, colour);
    }

    void Line(const QString& text, const QFont& font, const QColor& colour = Qt::black)
    {
        const QFontMetricsF metrics(font);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        painter_.setFont(font);
        painter_.setPen(colour);
        Room(painter_.boundingRect(QRectF(0, 0, width_, 4 * metrics.height()), flags, text)
                 .height());
        const QRectF box(0, y_, width_, 4 * metrics.height());
        QRectF used = painter_.boundingRect(box, flags, text);
        if (drawing_)
            painter_.drawText(box, flags, text, &used);
        y_ += used.height();
    }

    // A name and its value, with the unit after it: every value of the page starts in one
    // column, numbers and words alike.
    void Row(const QString& name, const QString& value, const QString& unit = QString())
    {
        const QFont font = PageFont(10.5);
        const QFontMetricsF metrics(font);
        Room(metrics.height());
        if (drawing_) {
            painter_.setFont(font);
            painter_.setPen(Qt::black);
            painter_.drawText(QRectF(NameLeft, y_, valueLeft_ - NameLeft - 8, metrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, name);
            const QString shown = unit.isEmpty() ? value : value + u' ' + unit;
            painter_.drawText(QRectF(valueLeft_, y_, width_ - valueLeft_, metrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, shown);
        }
        y_ += metrics.height();
    }

    // A name and a text that may run over several lines in the value column; an empty text
    // leaves a line to write on by hand on the printed page.
    void NoteRow(const QString& name, const QString& text)
    {
        const QFont font = PageFont(10.5);
        const QFontMetricsF metrics(font);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        Room(std::max(
            metrics.height(),
            painter_
                .boundingRect(QRectF(0, 0, width_ - valueLeft_, 4 * metrics.height()), flags, text)
                .height()));
        const QRectF box(valueLeft_, y_, width_ - valueLeft_, 4 * metrics.height());
        QRectF used(valueLeft_, y_, 0, metrics.height());
        if (!text.isEmpty())
            used = painter_.boundingRect(box, flags, text);
        if (drawing_) {
            painter_.drawText(QRectF(NameLeft, y_, valueLeft_ - NameLeft - 8, metrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, name);
            if (!text.isEmpty())
                painter_.drawText(box, flags, text, &used);
            else
                painter_.drawLine(QLineF(valueLeft_, y_ + metrics.ascent() + 2, width_,
                                         y_ + metrics.ascent() + 2));
        }
        y_ += std::max(used.height(), metrics.height());
    }

    // Space between lines; none at the top of a page.
    void Gap(double lines)
    {
        if (y_ > 0.0)
            y_ += lines * LineGap;
    }

    [[nodiscard]] double Y() const { return y_; }
    [[nodiscard]] double Height() const { return height_; }
    void MoveTo(double y) { y_ = y; }

private:
    static constexpr double LineGap = 16.0;

    QPainter& painter_;
    double width_;
    double height_;
    std::function<bool()> nextPage_;
    bool drawing_;
    double valueLeft_ = ValueLeft;
    double y_ = 0.0;
};

// Under the conditions, when the inherent filtration was fitted to a measured HVL.
void FitNoteLine(Page& page, const CalculationRecord& record, const QFont& font)
{
    if (!record.MeasuredHvlMm)
        return;
    page.Line(Tr("Report", "    %1: 同じ条件で計算した半価層が実測HVLと %2 mm 以内で一致する値")
                  .arg(FittedFilterNote(record.State.Parameters, *record.MeasuredHvlMm),
                       Text(FormatFixed(HvlMatchToleranceMm, 4, 1))),
              font);
}

// The rows of one part of the page; `missing` stands for a value that could not be formed.
void PaintQuantities(Page& page, const CalculatedValues& values, Output part,
                     const QString& missing)
{
    for (const QuantityRow* row : RowsShownIn(part)) {
        const QString value = ValueText(*row, values);
        page.Row(CaptionText(*row), value.isNull() ? missing : value, UnitText(*row));
    }
}

// The beam's descriptors, as the spectrum window's table shows them.
void DescriptorRows(Page& page, const CalculationRecord& record)
{
    const std::vector<DescriptorText> descriptors = DescriptorTexts(record);
    // The note of a measured second HVL takes a few lines.
    page.Heading(Tr("Report", "線質"), 12, descriptors.size() + 2);
    for (const DescriptorText& d : descriptors) {
        // The note of a measured second HVL stands only when it applies, wrapped in its column.
        if (d.Id == Quantity::Hvl2Note) {
            if (d.Known)
                page.NoteRow(d.Name, d.Value);
            continue;
        }
        page.Row(d.Name, d.Value, d.Unit);
    }
}

// The facility, unit, person and comment of a quality-assurance record, under the heading.
void PaintNotes(Page& page, const ReportNotes& notes)
{
    page.Gap(0.3);
    for (const ReportNoteField& field : ReportNoteFields())
        page.NoteRow(Tr("ReportNotes", field.Caption), NoteOnOneLine(notes.*field.Member));
    page.Gap(0.3);
}

// The names of the page's rows: the notes', the quantities' and the descriptors'.
QStringList RowNames(const CalculationRecord& record)
{
    QStringList names;
    for (const ReportNoteField& field : ReportNoteFields())
        names << Tr("ReportNotes", field.Caption);
    for (const Output part : {Conditions, Factors, Conventional})
        for (const QuantityRow* row : RowsShownIn(part))
            names << CaptionText(*row);
    for (const DescriptorText& d : DescriptorTexts(record))
        names << d.Name;
    return names;
}

// Draws the record's page; with `drawing` false draws nothing and gives the height it needs, the
// plot at its least.
double PaintReport(QPainter& painter, double width, double height, const CalculationRecord& record,
                   const TableSource& table, const ReportNotes& notes,
                   const std::function<bool()>& nextPage, bool drawing = true)
{
    const QFont body = PageFont(10.5);
    const QFont small = PageFont(9);

    Page page(painter, width, height, drawing ? nextPage : std::function<bool()>(), drawing);
    page.FitNames(RowNames(record));
    // The main window's heading, on one line of the page.
    page.FittedLine(Caption(Form1Controls(), "Form1", "Label21"), 14, 10, QColor(0, 0, 255));
    page.Line(Tr("Report", "計算レポート ") + Caption(Form1Controls(), "Form1", "Label6"), body);
    PaintNotes(page, notes);
    page.Gap(0.3);
    page.Line(
        Tr("Report", "計算日時: %1    レポート作成: %2")
            .arg(record.CalculatedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
        small);
    page.Line(Tr("Report", "プログラム: %1").arg(ProgramNameAndVersionText()), small);
    page.Line(Tr("Report", "係数ファイル: %1").arg(TableFileText(table)), small);
    page.Line(QStringLiteral("SHA-256: %1").arg(TableDigestText(table)), small);
    // A table that is not the shipped one, in a block of its own under the digest of its file.
    if (const QString note = ForeignTableNote(table); !note.isEmpty()) {
        page.Gap(0.2);
        page.Line(note, small, QColor(192, 0, 0));
    }

    const CalculatedValues values = ValuesOf(record);
    page.Heading(Tr("Report", "条件"), 12,
                 RowsShownIn(Conditions).size() + (record.MeasuredHvlMm ? 2 : 0));
    PaintQuantities(page, values, Conditions, {});
    FitNoteLine(page, record, small);

    page.Heading(
        Tr("Report", "空気カーマ → 物質吸収線量 変換係数 (Ｘ線スペクトルを基にした計算法)"), 12,
        RowsShownIn(Factors).size());
    PaintQuantities(page, values, Factors, {});

    // With the note under the values, on three lines.
    page.Heading(Tr("Report", "参考 (従来法) データ"), 12, RowsShownIn(Conventional).size() + 3);
    PaintQuantities(page, values, Conventional, Tr("Report", "(計算できません)"));
    page.Gap(0.2);
    page.Line(Tr("Report", "注: ") + ConventionalNote(), small);

    DescriptorRows(page, record);

    // The beam as it leaves every filter: the tube's own (inherent) and the added ones, the plot
    // under its heading on one page with the reference after it.
    const double footer = 3 * QFontMetricsF(small).height();
    page.Room(0.6 * 16 + QFontMetricsF(PageFont(12)).height() + MinimumPlotHeight + footer);
    page.Heading(Tr("Report", "Ｘ線スペクトル (固有フィルタと付加フィルタを透過した後)"), 12);
    page.Gap(0.2);
    if (!drawing)
        return page.Y() + MinimumPlotHeight + footer;
    const QRectF plotArea(0, page.Y(), width,
                          std::max(MinimumPlotHeight, std::min(width, height - page.Y() - footer)));
    PaintPlot(painter, plotArea, SpectrumPlot(&record), small);
    page.MoveTo(plotArea.bottom() + 6);
    page.Line(Tr("Report", "計算方法の文献: ") + LiteratureReference(), small);
    return page.Y();
}

// The comparison page: the record's beam and every pinned one, their curves in one plot and one
// column each in a table of their settings, descriptors and factors. Every cell wraps within its
// column, so that no text runs past the page.
// What the comparison page tabulates: the beams' names, the rows' names and, per beam, its
// column of values.
struct ComparisonTable
{
    std::vector<QString> Heads;
    std::vector<QString> Names;
    std::vector<std::vector<QString>> Cells;
};

// The comparison table: a column per beam (the current one, then each pinned one with a
// record), a row per setting, measured HVL, descriptor and factor.
ComparisonTable CompareBeams(const CalculationRecord& record, std::span<const PinnedCurve> pins)
{
    ComparisonTable table;
    std::vector<std::pair<QString, const CalculationRecord*>> beams{
        {Tr("Report", "現在"), &record}};
    for (std::size_t k = 0; k < pins.size(); ++k)
        if (pins[k].Record)
            beams.emplace_back(Tr("Report", "比較%1").arg(k + 1), pins[k].Record.get());
    bool withHvl2 = false;
    for (const auto& beam : beams)
        withHvl2 = withHvl2 || beam.second->MeasuredHvl2Mm.has_value();

    // The rows: the setting, then the descriptors and factors; a column per beam.
    table.Cells.resize(beams.size());
    for (const QuantityRow* row : RowsShownIn(Conditions)) {
        table.Names.push_back(
            CaptionText(*row) +
            (row->Unit.empty() ? QString() : QStringLiteral(" (") + UnitText(*row) + u')'));
        for (std::size_t b = 0; b < beams.size(); ++b)
            table.Cells[b].push_back(ValueText(*row, ValuesOf(*beams[b].second)));
    }
    table.Names.push_back(Tr("Report", "実測HVL (mm Al)"));
    for (std::size_t b = 0; b < beams.size(); ++b) {
        const std::optional<double> measured = beams[b].second->MeasuredHvlMm;
        table.Cells[b].push_back(measured ? QString::fromStdString(FormatShortest(*measured))
                                          : QStringLiteral("-"));
    }
    for (const DescriptorText& d : DescriptorTexts(CalculationRecord{}, Comparison, withHvl2))
        table.Names.push_back(d.Unit.isEmpty() ? d.Name
                                               : d.Name + QStringLiteral(" (") + d.Unit + u')');
    for (std::size_t b = 0; b < beams.size(); ++b)
        for (const DescriptorText& d : DescriptorTexts(*beams[b].second, Comparison, withHvl2))
            table.Cells[b].push_back(d.Value);

    for (const auto& beam : beams)
        table.Heads.push_back(beam.first);
    return table;
}

// The comparison table from `top` down, each row as tall as its longest cell wraps. A row that
// does not fit above the page's `height` goes on a further page, which `nextPage` starts (false
// when the device has no further page), under the beams' names again: no row is ever dropped.
void PaintComparisonTable(QPainter& painter, double width, double height, double top,
                          const ComparisonTable& table, const std::function<bool()>& nextPage)
{
    const QFont font = PageFont(9);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double nameWidth = 190;
    const double columnWidth = (width - nameWidth) / static_cast<double>(table.Heads.size());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
    const auto cellBox = [&](std::size_t b, double y, double h) {
        return QRectF(nameWidth + columnWidth * static_cast<double>(b), y, columnWidth - 6, h);
    };
    const auto rowHeightOf = [&](const QString& name, const std::vector<QString>& values,
                                 bool bold) {
        QFont rowFont = font;
        rowFont.setBold(bold);
        painter.setFont(rowFont);
        const double most = 10 * metrics.height();
        double rowHeight =
            std::max(metrics.height(),
                     painter.boundingRect(QRectF(0, 0, nameWidth - 6, most), flags, name).height());
        for (std::size_t b = 0; b < values.size(); ++b)
            rowHeight = std::max(
                rowHeight, painter.boundingRect(cellBox(b, 0, most), flags, values[b]).height());
        return rowHeight;
    };
    double y = top;
    const auto drawRow = [&](const QString& name, const std::vector<QString>& values, bool bold,
                             double rowHeight) {
        QFont rowFont = font;
        rowFont.setBold(bold);
        painter.setFont(rowFont);
        painter.drawText(QRectF(0, y, nameWidth - 6, rowHeight), flags, name);
        for (std::size_t b = 0; b < values.size(); ++b)
            painter.drawText(cellBox(b, y, rowHeight), flags, values[b]);
        y += rowHeight + 2;
        painter.setPen(QColor(200, 200, 200));
        painter.drawLine(QLineF(0, y - 1, width, y - 1));
        painter.setPen(Qt::black);
    };
    const double headHeight = rowHeightOf(QString(), table.Heads, true);
    drawRow(QString(), table.Heads, true, headHeight);
    bool rowsOnPage = false;
    for (std::size_t r = 0; r < table.Names.size(); ++r) {
        std::vector<QString> values;
        for (const std::vector<QString>& column : table.Cells)
            values.push_back(r < column.size() ? column[r] : QString());
        const double rowHeight = rowHeightOf(table.Names[r], values, false);
        // A row taller than a whole page stands alone on one, cut at its foot.
        if (y + rowHeight > height && rowsOnPage) {
            if (!nextPage())
                return;
            y = 0.0;
            drawRow(QString(), table.Heads, true, headHeight);
            rowsOnPage = false;
        }
        drawRow(table.Names[r], values, false, rowHeight);
        rowsOnPage = true;
    }
}

void PaintComparison(QPainter& painter, double width, double height,
                     const CalculationRecord& record, std::span<const PinnedCurve> pins,
                     const std::function<bool()>& nextPage)
{
    const QFont small = PageFont(9);
    Page page(painter, width);
    page.FittedLine(Tr("Report", "ビームの比較: 今の計算と比較用に固定したビーム"), 14, 10,
                    QColor(0, 0, 255));
    page.Line(ReportTitle(record), small);
    page.Gap(0.3);

    PlotData data = SpectrumPlot(&record);
    double xHigh = data.XHigh;
    for (std::size_t k = 0; k < pins.size(); ++k) {
        data.Curves.push_back(PinnedPlotCurve(pins[k], k));
        xHigh = std::max(xHigh, pins[k].TubeVoltage);
    }
    data.XHigh = xHigh;
    QRectF plotArea(0, page.Y(), width, std::min(360.0, height * 0.38));
    // The long names of four pinned beams put the legend above the frame: the plot keeps its
    // height below it.
    if (const PlotGeometry g = LayOutPlot(plotArea, small, data);
        g.Legend.bottom() <= g.Frame.top())
        plotArea.setHeight(plotArea.height() + g.Legend.height());
    PaintPlot(painter, plotArea, data, small);
    page.MoveTo(plotArea.bottom() + 10);

    PaintComparisonTable(painter, width, height, page.Y(), CompareBeams(record, pins), nextPage);
}

} // namespace

double ReportScale(double printableWidthMm)
{
    return std::min(1.0, printableWidthMm / (A4LayoutWidth / PixelsPerInch * MillimetresPerInch));
}

QPageLayout ReportPageLayout()
{
    return {QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter};
}

QString ReportTitle(const CalculationRecord& record)
{
    return QStringLiteral("kermacf: ") +
           SettingSummary(record.State.Parameters, record.MeasuredHvlMm);
}

void PaintReportPage(QPainter& painter, const QRectF& page, int resolution,
                     const CalculationRecord& record, const TableSource& table,
                     const ReportNotes& notes, std::span<const PinnedCurve> pins)
{
    // Laid out at least as wide as on A4 and drawn to the paper's width.
    const double widthMm = page.width() / resolution * MillimetresPerInch;
    const double widthScale = resolution / PixelsPerInch * ReportScale(widthMm);
    double scale = widthScale;
    auto* paged = dynamic_cast<QPagedPaintDevice*>(painter.device());
    const auto begin = [&] {
        painter.save();
        painter.translate(page.topLeft());
        painter.scale(scale, scale);
    };
    // What does not fit on a page goes on further pages, scaled and placed alike.
    const auto nextPage = [&] {
        painter.restore();
        const bool started = paged != nullptr && paged->newPage();
        begin();
        return started;
    };
    // A record's page a little taller than the paper is drawn smaller still to keep it on one;
    // one much taller goes on over further pages.
    begin();
    const double needed = PaintReport(painter, page.width() / scale, page.height() / scale, record,
                                      table, notes, nextPage, false);
    painter.restore();
    if (const double fit = page.height() / scale / needed; fit < 1.0 && fit >= SmallestFit)
        scale *= fit;
    begin();
    PaintReport(painter, page.width() / scale, page.height() / scale, record, table, notes,
                nextPage);
    painter.restore();
    if (pins.empty() || paged == nullptr || !paged->newPage())
        return;
    scale = widthScale;
    begin();
    PaintComparison(painter, page.width() / scale, page.height() / scale, record, pins, nextPage);
    painter.restore();
}

FileWriteResult WriteReportPdf(const QString& path, const CalculationRecord& record,
                               const TableSource& table, const ReportNotes& notes,
                               std::span<const PinnedCurve> pins)
{
    return WritePdfPage(path, ReportTitle(record), ProgramNameAndVersionText(), ReportPageLayout(),
                        [&](QPainter& painter, const QRectF& page, int resolution) {
                            PaintReportPage(painter, QRectF(QPointF(), page.size()), resolution,
                                            record, table, notes, pins);
                        });
}

} // namespace kermacf
