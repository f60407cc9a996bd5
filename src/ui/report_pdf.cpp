// SPDX-License-Identifier: MIT
#include "report_pdf.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QStringList>

#include "beam_descriptor_text.h"
#include "factors/display_format.h"
#include "fonts.h"
#include "matching/hvl_match.h"
#include "number_format.h"
#include "plot.h"
#include "plot_output.h"
#include "setting_columns.h"
#include "setting_text.h"
#include "spectrum_plot.h"
#include "window_layouts.h"

namespace kermacf {
namespace {

// The page is laid out in pixels of 1/96 inch, as the windows are.
constexpr double PixelsPerInch = 96.0;
constexpr double MarginMm = 15.0;

QFont PageFont(const char* face, double points)
{
    return WithoutShaping(MakeFont(face, points));
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Caption(std::span<const ControlRow> controls, const char* name)
{
    return QString::fromUtf8(FindControl(controls, name)->Text);
}

// The note of the reference data window, its six lines as one sentence.
QString ConventionalNote()
{
    QString note;
    for (const char* label : {"Label9", "Label10", "Label11", "Label12", "Label13", "Label14"})
        note += Caption(Form4Controls(), label);
    return note;
}

class Page
{
public:
    Page(QPainter& painter, double width) : painter_(painter), width_(width) {}

    void Heading(const QString& text, double points)
    {
        Gap(0.4);
        Line(text, PageFont(GothicFace, points), QColor(0, 0, 255));
    }

    void Line(const QString& text, const QFont& font, const QColor& colour = Qt::black)
    {
        const QFontMetricsF metrics(font);
        const QRectF box(0, y_, width_, 4 * metrics.height());
        painter_.setFont(font);
        painter_.setPen(colour);
        QRectF used;
        painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
        y_ += used.height();
    }

    // A name and its value in two columns.
    void Row(const QString& name, const QString& value, const QString& unit = QString())
    {
        const QFont font = PageFont(GothicFace, 10.5);
        const QFontMetricsF metrics(font);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        painter_.drawText(QRectF(16, y_, 250, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          name);
        painter_.drawText(QRectF(270, y_, 90, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                          value);
        painter_.drawText(QRectF(368, y_, 200, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          unit);
        y_ += metrics.height();
    }

    void Gap(double lines) { y_ += lines * 16; }

    [[nodiscard]] double Y() const { return y_; }
    void MoveTo(double y) { y_ = y; }

private:
    QPainter& painter_;
    double width_;
    double y_ = 0.0;
};

// Under the conditions, when the inherent filtration was fitted to a measured HVL.
void FitNoteLine(Page& page, const CalculationRecord& record, const QFont& font)
{
    if (!record.MeasuredHvlMm)
        return;
    page.Line(QStringLiteral("    %1: 同じ条件で計算した半価層が実測HVLと %2 mm 以内で一致する値")
                  .arg(FittedFilterNote(record.State.Parameters, *record.MeasuredHvlMm),
                       Text(FormatFixed(HvlMatchToleranceMm, 4, 1))),
              font);
}

// The beam's descriptors, as the spectrum window's table shows them.
void DescriptorRows(Page& page, const CalculationRecord& record)
{
    page.Heading(QStringLiteral("線質"), 12);
    for (const DescriptorText& d : DescriptorTexts(record))
        page.Row(d.Name, d.Value, d.Unit);
}

void PaintReport(QPainter& painter, double width, double height, const CalculationRecord& record,
                 const TableSource& table)
{
    const CalculationState& s = record.State;
    const auto setting = SettingTexts(s.Parameters);
    const auto column = [&setting](SettingColumn c) { return Text(setting[static_cast<int>(c)]); };
    const QFont body = PageFont(GothicFace, 10.5);
    const QFont small = PageFont(GothicFace, 9);

    Page page(painter, width);
    page.Line(Caption(Form1Controls(), "Label21"), PageFont(RoundedGothicFace, 14),
              QColor(0, 0, 255));
    page.Line(QStringLiteral("計算レポート ") + Caption(Form1Controls(), "Label6"), body);
    page.Gap(0.3);
    page.Line(
        QStringLiteral("計算日時: %1    レポート作成: %2")
            .arg(record.CalculatedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
        small);
    page.Line(QStringLiteral("プログラム: %1").arg(ProgramNameAndVersionText()), small);
    page.Line(QStringLiteral("係数ファイル: %1").arg(TableFileText(table)), small);
    page.Line(QStringLiteral("SHA-256: %1").arg(TableDigestText(table)), small);
    // A table that is not the shipped one, in a block of its own under the digest of its file.
    if (const QString note = ForeignTableNote(table); !note.isEmpty()) {
        page.Gap(0.2);
        page.Line(note, small, QColor(192, 0, 0));
    }

    page.Heading(QStringLiteral("条件"), 12);
    page.Row(QStringLiteral("Ｘ線管ターゲット角度"), column(SettingColumn::TargetAngle),
             QStringLiteral("度"));
    page.Row(QStringLiteral("固有フィルタ (Al当量)"), column(SettingColumn::InherentFilter),
             QStringLiteral("mm"));
    page.Row(QStringLiteral("付加フィルタ (アルミ)"), column(SettingColumn::AddedAl),
             QStringLiteral("mm"));
    page.Row(QStringLiteral("付加フィルタ (銅)"), column(SettingColumn::AddedCu),
             QStringLiteral("mm"));
    page.Row(QStringLiteral("Ｘ線管電圧"), column(SettingColumn::TubeVoltage),
             QStringLiteral("kV"));
    page.Row(QStringLiteral("高電圧整流方式"), QString(),
             RectificationCaption(s.Parameters.Rectification));
    FitNoteLine(page, record, small);

    page.Heading(
        QStringLiteral("空気カーマ → 物質吸収線量 変換係数 (Ｘ線スペクトルを基にした計算法)"), 12);
    page.Row(QStringLiteral("水吸収線量 CF"), Text(FormatFactor(s.SpectrumFactors.Water)));
    page.Row(QStringLiteral("軟部組織吸収線量 CF"),
             Text(FormatFactor(s.SpectrumFactors.SoftTissue)));
    page.Row(QStringLiteral("皮膚組織吸収線量 CF"), Text(FormatFactor(s.SpectrumFactors.Skin)));

    page.Heading(QStringLiteral("参考 (従来法) データ"), 12);
    page.Row(QStringLiteral("半価層 (アルミニウム)"), Text(FormatFactor(10 * s.Hvl)),
             QStringLiteral("mm"));
    page.Row(QStringLiteral("実効エネルギー"), Text(FormatEnergy(s.EffectiveEnergy)),
             QStringLiteral("keV"));
    const auto reference = [&record](double MaterialFactors::*factor) {
        return record.ReferenceFactors ? Text(FormatFactor((*record.ReferenceFactors).*factor))
                                       : QStringLiteral("(計算できません)");
    };
    page.Row(QStringLiteral("水吸収線量 CF (従来法)"), reference(&MaterialFactors::Water));
    page.Row(QStringLiteral("軟部組織吸収線量 CF (従来法)"),
             reference(&MaterialFactors::SoftTissue));
    page.Row(QStringLiteral("皮膚組織吸収線量 CF (従来法)"), reference(&MaterialFactors::Skin));
    page.Gap(0.2);
    page.Line(QStringLiteral("注: ") + ConventionalNote(), small);

    DescriptorRows(page, record);

    page.Heading(QStringLiteral("Ｘ線スペクトル (付加フィルタ透過後)"), 12);
    page.Gap(0.2);
    const double footer = 3 * QFontMetricsF(small).height();
    const QRectF plotArea(0, page.Y(), width, std::max(200.0, height - page.Y() - footer));
    PaintPlot(painter, plotArea, SpectrumPlot(&record), small);
    page.MoveTo(plotArea.bottom() + 6);
    page.Line(QStringLiteral("計算方法の文献: ") + LiteratureReference(), small);
}

} // namespace

FileWriteResult WriteReportPdf(const QString& path, const CalculationRecord& record,
                               const TableSource& table)
{
    const QPageLayout portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                               QPageLayout::Millimeter);
    return WritePdfPage(
        path,
        QStringLiteral("kermacf: ") + SettingSummary(record.State.Parameters, record.MeasuredHvlMm),
        ProgramNameAndVersionText(), portrait,
        [&](QPainter& painter, const QRectF& page, int resolution) {
            const double scale = resolution / PixelsPerInch;
            painter.scale(scale, scale);
            PaintReport(painter, page.width() / scale, page.height() / scale, record, table);
        });
}

} // namespace kermacf
