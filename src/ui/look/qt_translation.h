// SPDX-License-Identifier: MIT
// Qt's own texts in Japanese: the file dialogs, the print dialog and the standard buttons of the
// dialogs speak the language of the windows, whatever the system's language is.
#pragma once

namespace kermacf {

// Installs Qt's Japanese translation (qtbase_ja.qm: Qt's translations folder on Linux, built into
// the program on Windows); false when the file is missing or unreadable, and Qt's texts then
// stay English.
// Installing it again while it is installed changes nothing.
bool InstallQtTranslation();

// Takes Qt's Japanese translation out again (the English windows use Qt's own English texts).
void RemoveQtTranslation();

} // namespace kermacf
