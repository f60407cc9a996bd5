// SPDX-License-Identifier: MIT
// The language the windows speak: Japanese, their own, unless English is asked for with
// --language en, with KERMACF_LANGUAGE=en or from the right-click menu (表示言語) while the
// program runs. English comes from the translation built into the program (Qt's own machinery:
// every text the windows show goes through QCoreApplication::translate, and the English of each
// stands in src/ui/translations/kermacf_en.ts). Nothing is stored: every start is Japanese unless
// asked otherwise.
#pragma once

#include <QString>

// Language: the one list of the languages the programs speak, shared with the batch tool.
#include "message_table.h"

namespace kermacf {

// Switches every window to `language` at once: the program's own translation in or out, and Qt's
// own dialogs (file, print, standard buttons) in the same language. Widgets receive
// QEvent::LanguageChange and put their texts anew.
void SetLanguage(Language language);

[[nodiscard]] Language CurrentLanguage();

// A text of the windows in the current language: `japanese` itself, or its English from the
// translation. `context` groups the texts of one window or dialog in the translation.
[[nodiscard]] QString Tr(const char* context, const char* japanese);

} // namespace kermacf
