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

// Whether the print dialog has a printer to offer: on Windows, which opens no dialog without one,
// an installed printer; elsewhere always (the dialog offers printing to a PDF file). The main
// window asks it first, before the notes, and tests set their own.
using PrinterPresence = std::function<bool()>;
[[nodiscard]] bool PrinterInstalled();
// The message when there is none: its title and its text, which says how to add one.
[[nodiscard]] QString NoPrinterTitle();
[[nodiscard]] QString NoPrinterText();

// Sets up `printer` for the report (A4 portrait, the document's name) before the dialog.
void PrepareReportPrinter(QPrinter& printer, const CalculationRecord& record);

// Prints the page on `printer`; paper narrower than NarrowestReportWidthMm within its margins, a
// printer that cannot start or that fails is reported.
[[nodiscard]] FileWriteResult PrintReportPage(QPrinter& printer, const CalculationRecord& record,
                                              const TableSource& table, const ReportNotes& notes,
                                              std::span<const PinnedCurve> pins = {});

} // namespace kermacf
