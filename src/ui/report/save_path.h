// SPDX-License-Identifier: MIT
// How the windows ask where to save a file, and which folder they propose. The windows take the
// chooser as a value, so that tests can answer with a path instead of meeting a blocking dialog.
#pragma once

#include <functional>
#include <memory>

#include <QString>

class QWidget;

namespace kermacf {

// Returns the chosen path, or an empty text when the user cancels. `proposed` is the file name
// the dialog starts with, or a whole path (a folder and a name) when SaveFolder has placed it.
using SavePathChooser = std::function<QString(QWidget* parent, const QString& title,
                                              const QString& proposed, const QString& filter)>;

// The desktop's save dialog, starting at `proposed`.
[[nodiscard]] QString AskSavePath(QWidget* parent, const QString& title, const QString& proposed,
                                  const QString& filter);

// The folder a save dialog starts in: the user's documents folder (the home folder when there is
// none) until a file has been chosen, then the folder of the last file chosen while the program
// runs. Never the working folder, which for a program started from a menu is its install folder.
// Kept in memory only: the program saves no settings.
class SaveFolder
{
public:
    [[nodiscard]] QString Folder() const;
    // The path the dialog proposes for `fileName`.
    [[nodiscard]] QString ProposedPath(const QString& fileName) const;
    // Remembers the folder of a chosen path.
    void Remember(const QString& chosenPath);

private:
    QString last_;
};

// A chooser that places a bare proposed name in `folder` and remembers the folder of every path
// `ask` answers with.
[[nodiscard]] SavePathChooser InSaveFolder(SavePathChooser ask, std::shared_ptr<SaveFolder> folder);

} // namespace kermacf
