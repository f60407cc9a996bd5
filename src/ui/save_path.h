// SPDX-License-Identifier: MIT
// How the windows ask where to save a file. The windows take the chooser as a value, so that
// tests can answer with a path instead of meeting a blocking dialog.
#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace kermacf {

// Returns the chosen path, or an empty text when the user cancels.
using SavePathChooser = std::function<QString(QWidget* parent, const QString& title,
                                              const QString& proposedName, const QString& filter)>;

// The desktop's save dialog, starting in the working folder with the proposed name.
[[nodiscard]] QString AskSavePath(QWidget* parent, const QString& title,
                                  const QString& proposedName, const QString& filter);

} // namespace kermacf
