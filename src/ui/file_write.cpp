// SPDX-License-Identifier: MIT
#include "file_write.h"

#include <QSaveFile>

namespace kermacf {

FileWriteResult WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    if (file.write(bytes) != bytes.size() || !file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace kermacf
