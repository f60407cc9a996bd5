// SPDX-License-Identifier: MIT
#include "report/file_write.h"

#include <QSaveFile>

#include "text/language.h"

namespace kermacf {
namespace {

// The file's own error text, or the count of bytes it took when it took fewer without one.
QString FailureReason(const QSaveFile& file, qint64 written, qint64 size)
{
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return Tr("FileWrite", "%2 バイトのうち %1 バイトしか書けませんでした").arg(written).arg(size);
}

} // namespace

FileWriteResult WriteFileBytes(QSaveFile& file, const QByteArray& bytes)
{
    // Unbuffered, so that each write reaches the file system and a refusal carries its errno.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    // A file system may take fewer bytes than offered without an error (the last blocks of a
    // full disk): write the rest until all is taken, and stop at the first write that takes
    // none, whose error is the reason (ENOSPC, EFBIG).
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 taken = file.write(bytes.constData() + written, bytes.size() - written);
        if (taken <= 0)
            break;
        written += taken;
    }
    if (written != bytes.size() || !file.flush()) {
        const QString reason = FailureReason(file, written, bytes.size());
        file.cancelWriting();
        // commit() after cancelWriting() removes the temporary file and leaves the name alone.
        static_cast<void>(file.commit());
        return {false, reason};
    }
    if (!file.commit())
        return {false, FailureReason(file, written, bytes.size())};
    return {true, {}};
}

FileWriteResult WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return WriteFileBytes(file, bytes);
}

} // namespace kermacf
