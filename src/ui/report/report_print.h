// SPDX-License-Identifier: MIT
// Printing the report: the same page as the PDF, through the system's print dialog.
#pragma once

#include <functional>
#include <span>

#include "data/table_reader.h"
#include "plot/pinned_curves.h"
#include "report/file_write.h"
#include "report/report_notes.h"
#include "windows/calculation_record.h"

class QPrinter;
class QWidget;

namespace kermacf {

// Shows the print dialog for `printer` over `parent`; true when the user chose to print. The
// main window takes it as a value, so that tests can print to a file instead.
using PrintDialogRunner = std::function<bool(QWidget* parent, QPrinter& printer)>;
[[nodiscard]] bool AskToPrint(QWidget* parent, QPrinter& printer);

// Sets up `printer` for the report (A4 portrait, the document's name) before the dialog.
void PrepareReportPrinter(QPrinter& printer, const CalculationRecord& record);

// Prints the page on `printer`; a printer that cannot start or that fails is reported.
[[nodiscard]] FileWriteResult PrintReportPage(QPrinter& printer, const CalculationRecord& record,
                                              const TableSource& table, const ReportNotes& notes,
                                              std::span<const PinnedCurve> pins = {});

} // namespace kermacf
