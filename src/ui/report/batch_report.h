// SPDX-License-Identifier: MIT
// The report of the batch window's table for a quality-assurance file: A4 landscape pages with the
// facility, unit, person and comment, when and with what the rows were computed, and every row
// of the table (its setting, the three factors, the beam's descriptors and the conventional
// factors, or the reason it was refused), on as many pages as the rows need.
#pragma once

#include <vector>

#include <QDateTime>
#include <QPageLayout>
#include <QStringList>

#include "data/table_reader.h"
#include "report/file_write.h"
#include "report/report_notes.h"

class QPrinter;

namespace kermacf {

struct BatchReport
{
    // The header and rows as the batch window copies them (the label first when there is one).
    std::vector<QStringList> Records;
    bool HasLabel = false; // the records' first column is the label
    TableSource Table;
    ReportNotes Notes;
    QDateTime ComputedAt;
};

// A4 landscape with margins of 10 mm.
[[nodiscard]] QPageLayout BatchReportLayout();

// The narrowest printable width the pages are printed on, mm: 0.6 of A4 landscape's, the rows'
// text then 4.2 points. Narrower paper than A4 landscape gets its layout drawn smaller.
inline constexpr double NarrowestBatchReportWidthMm = 166.0;

// The number of pages the rows take.
[[nodiscard]] int BatchReportPageCount(const BatchReport& report);

[[nodiscard]] FileWriteResult WriteBatchReportPdf(const QString& path, const BatchReport& report);

// Sets up `printer` for the report (A4 landscape, the document's name) before the dialog.
void PrepareBatchReportPrinter(QPrinter& printer);

// Prints the pages on `printer`; paper narrower than NarrowestBatchReportWidthMm within its
// margins, a printer that cannot start or that fails is reported.
[[nodiscard]] FileWriteResult PrintBatchReport(QPrinter& printer, const BatchReport& report);

} // namespace kermacf
