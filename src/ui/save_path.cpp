// SPDX-License-Identifier: MIT
#include "save_path.h"

#include <QDir>
#include <QFileDialog>

namespace kermacf {

QString AskSavePath(QWidget* parent, const QString& title, const QString& proposedName,
                    const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, QDir::current().filePath(proposedName),
                                        filter);
}

} // namespace kermacf
