// SPDX-License-Identifier: MIT
// The document's templates, validation.md.in and validation-summary.md.in, built into the
// generator (embed_templates.cmake makes their definitions from the files at build time).
#pragma once

namespace kermacf::validation {

extern const char ValidationDocumentTemplate[];
extern const char ValidationSummaryTemplate[];

} // namespace kermacf::validation
