// SPDX-License-Identifier: MIT
// The one-page A4 report of a calculation, written with Qt's own PDF writer or printed: the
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

// The document's title: "kermacf: " and the setting.
[[nodiscard]] QString ReportTitle(const CalculationRecord& record);

// Draws the page into `page` (the printable area in device pixels of `resolution` dots per
// inch), for the PDF writer and the printer alike. With pinned beams a second page compares
// them with the record: the plot with every curve and the table of every beam's setting,
// descriptors and factors (the first page is full with the record's own); on paper too short
// for the table, its rows go on under its header on further pages.
void PaintReportPage(QPainter& painter, const QRectF& page, int resolution,
                     const CalculationRecord& record, const TableSource& table,
                     const ReportNotes& notes, std::span<const PinnedCurve> pins = {});

[[nodiscard]] FileWriteResult WriteReportPdf(const QString& path, const CalculationRecord& record,
                                             const TableSource& table, const ReportNotes& notes,
                                             std::span<const PinnedCurve> pins = {});

} // namespace kermacf
