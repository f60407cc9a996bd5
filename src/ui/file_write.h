// SPDX-License-Identifier: MIT
// Writing a whole file the windows save (a plot image, spectrum numbers), with the reason the
// file system gives when it cannot be written.
#pragma once

#include <QByteArray>
#include <QString>

namespace kermacf {

// Whether a file was written; when it was not, the reason the file system gives.
struct FileWriteResult
{
    bool Ok = false;
    QString Reason; // when !Ok
};

// Writes `bytes` to `path` through a temporary file renamed into place, so that a write that
// fails part-way (a full disk) leaves any earlier file of that name as it was.
[[nodiscard]] FileWriteResult WriteFileBytes(const QString& path, const QByteArray& bytes);

} // namespace kermacf
