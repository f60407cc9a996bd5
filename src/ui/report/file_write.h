// SPDX-License-Identifier: MIT
// Writing a whole file the windows save (a report, a plot image, spectrum numbers): either every
// byte reaches the file system and the file takes its name, or nothing changes and the reason the
// file system gives is reported.
#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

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

// The same through a save file the caller made (a test's file that accepts only part of the
// bytes): opened here, written until every byte is taken, flushed, and committed only then;
// on any failure the temporary file is removed.
[[nodiscard]] FileWriteResult WriteFileBytes(QSaveFile& file, const QByteArray& bytes);

} // namespace kermacf
