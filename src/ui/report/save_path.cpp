// SPDX-License-Identifier: MIT
#include "report/save_path.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace kermacf {

QString AskSavePath(QWidget* parent, const QString& title, const QString& proposed,
                    const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, proposed, filter);
}

QString SaveFolder::Folder() const
{
    if (!last_.isEmpty() && QFileInfo(last_).isDir())
        return last_;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString SaveFolder::ProposedPath(const QString& fileName) const
{
    return QDir(Folder()).filePath(fileName);
}

void SaveFolder::Remember(const QString& chosenPath)
{
    if (!chosenPath.isEmpty())
        last_ = QFileInfo(chosenPath).absolutePath();
}

SavePathChooser InSaveFolder(SavePathChooser ask, std::shared_ptr<SaveFolder> folder)
{
    return [ask = std::move(ask), folder = std::move(folder)](QWidget* parent, const QString& title,
                                                              const QString& proposed,
                                                              const QString& filter) {
        QString chosen = ask(parent, title, folder->ProposedPath(proposed), filter);
        folder->Remember(chosen);
        return chosen;
    };
}

} // namespace kermacf
