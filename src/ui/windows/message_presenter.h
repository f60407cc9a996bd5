// SPDX-License-Identifier: MIT
// How the windows put a message in front of the user. The windows take the presenter as a
// value, so that tests can collect the messages instead of meeting a blocking box.
#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace kermacf {

using MessagePresenter =
    std::function<void(QWidget* parent, const QString& title, const QString& text)>;

// A modal warning box over `parent`; the text also goes to standard error. Where no person can
// see a window (the offscreen and minimal platforms) only standard error gets it, since a modal
// box there would wait for ever.
void ShowMessageBox(QWidget* parent, const QString& title, const QString& text);

// An information box (the About box) over `parent`, shown under the same rule, with a button
// that opens Qt's own about box.
void ShowInformationBox(QWidget* parent, const QString& title, const QString& text);

// That button's caption, also the title of Qt's box: "Qt について".
[[nodiscard]] QString AboutQtButtonText();

} // namespace kermacf
