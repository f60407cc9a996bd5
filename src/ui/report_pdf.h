// SPDX-License-Identifier: MIT
// The one-page A4 report of a calculation, written with Qt's own PDF writer: when and with what
// it was computed (program version, coefficient file and its SHA-256), the setting, the three
// spectrum-weighted factors, the values of the conventional method under their note, and the
// spectrum plot.
#pragma once

#include <QString>

#include "calculation_record.h"
#include "pdf_page.h"
#include "program_identity.h"

namespace kermacf {

[[nodiscard]] FileWriteResult WriteReportPdf(const QString& path, const CalculationRecord& record,
                                             const TableSource& table);

} // namespace kermacf
