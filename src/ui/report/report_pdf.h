// SPDX-License-Identifier: MIT
// The report of a calculation, one A4 page, written with Qt's own PDF writer or printed: the
// facility, unit, person and comment of the record, when and with what it was computed (program
// version, coefficient file and its SHA-256), the setting, the three spectrum-weighted factors,
// the values of the conventional method under their note, and the spectrum plot.
#pragma once

#include <span>

#include <QPageLayout>
#include <QString>

#include "plot/pinned_curves.h"
#include "report/pdf_page.h"
#include "report/report_notes.h"
#include "text/program_identity.h"
#include "windows/calculation_record.h"

class QPainter;

namespace kermacf {

// A4 portrait with margins of 15 mm.
[[nodiscard]] QPageLayout ReportPageLayout();

// How much smaller than on A4 the report is drawn on paper `printableWidthMm` wide within its
// margins: 1 for A4 (180 mm) and wider paper, 0.66 for A5 portrait (118 mm).
[[nodiscard]] double ReportScale(double printableWidthMm);
// The narrowest printable width the report is printed on, mm: 0.6 of A4's, its smallest text then
// 5.4 points.
inline constexpr double NarrowestReportWidthMm = 108.0;

// The document's title: "kermacf: " and the setting.
[[nodiscard]] QString ReportTitle(const CalculationRecord& record);

// Draws the page into `page` (the printable area in device pixels of `resolution` dots per
// inch), for the PDF writer and the printer alike. Paper narrower than A4 gets A4's layout drawn
// smaller (ReportScale); on paper too short for it, what does not fit goes on further pages
// (the plot whole on one). With pinned beams a further page compares them with the record: the
// plot with every curve and the table of every beam's setting, descriptors and factors; on paper
// too short for the table, its rows go on under its header on further pages.
void PaintReportPage(QPainter& painter, const QRectF& page, int resolution,
                     const CalculationRecord& record, const TableSource& table,
                     const ReportNotes& notes, std::span<const PinnedCurve> pins = {});

[[nodiscard]] FileWriteResult WriteReportPdf(const QString& path, const CalculationRecord& record,
                                             const TableSource& table, const ReportNotes& notes,
                                             std::span<const PinnedCurve> pins = {});

} // namespace kermacf
