// SPDX-License-Identifier: MIT
// Folders where a save meets the file system's own refusals once the first bytes of a file are
// written: a file-size limit (a short write, then EFBIG) and a tmpfs with only that much free (a
// short write, then ENOSPC), each holding an earlier file of the saved name that must stay as it
// was. Both are Linux constructs: elsewhere, and where tmpfs cannot be mounted (not root), the
// folder says why it is missing and the test skips.
#pragma once

#include <cerrno>
#include <cstring>
#include <functional>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#ifdef __linux__
#include <csignal>

#include <sys/mount.h>
#include <sys/resource.h>
#endif

namespace kermacf::test {

enum class FileSystemFault
{
    FileSizeLimit, // RLIMIT_FSIZE: the first bytes are taken, the next write fails
    FullDisk,      // a tmpfs with only the first bytes free
};

inline const char* FaultName(FileSystemFault fault)
{
    return fault == FileSystemFault::FileSizeLimit ? "file size limit" : "full tmpfs";
}

class FailingFolder
{
public:
    // The earlier file takes one block of the tmpfs.
    static constexpr qint64 BlockBytes = 4096;

    // A folder where a file takes `keptBytes` (a multiple of BlockBytes) and no more.
    FailingFolder(FileSystemFault fault, qint64 keptBytes) : fault_(fault), kept_(keptBytes)
    {
#ifdef __linux__
        if (fault_ == FileSystemFault::FullDisk) {
            const QByteArray options =
                "size=" + QByteArray::number(kept_ + BlockBytes) + ",mode=0700";
            if (::mount("kermacf-test", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                        MS_NOSUID | MS_NODEV, options.constData()) != 0)
                skip_ = QStringLiteral("full tmpfs: a tmpfs cannot be mounted here (%1)")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
            else
                mounted_ = true;
        }
#else
        skip_ = QStringLiteral("%1: a Linux construct").arg(QLatin1String(FaultName(fault_)));
#endif
    }

    ~FailingFolder()
    {
        Disarm();
#ifdef __linux__
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
#endif
    }

    FailingFolder(const FailingFolder&) = delete;
    FailingFolder& operator=(const FailingFolder&) = delete;

    // Empty when the fault can be made here; otherwise why the test skips.
    const QString& SkipReason() const
    {
        return skip_;
    }

    QString Path(const QString& name) const
    {
        return folder_.filePath(name);
    }

    // Writes the earlier file of `name` (one block) and arms the fault.
    bool Prepare(const QString& name)
    {
        name_ = name;
        QFile earlier(Path(name));
        if (!earlier.open(QIODevice::WriteOnly) || earlier.write(EarlierBytes()) != 64)
            return false;
        earlier.close();
#ifdef __linux__
        if (fault_ == FileSystemFault::FileSizeLimit) {
            // A write past the limit raises SIGXFSZ, which would end the test program.
            previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
            if (::getrlimit(RLIMIT_FSIZE, &previousLimit_) != 0)
                return false;
            rlimit limit = previousLimit_;
            limit.rlim_cur = static_cast<rlim_t>(kept_);
            armed_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            return armed_;
        }
#endif
        return true;
    }

    // Lifts the file-size limit, before the test reads or writes anything else.
    void Disarm()
    {
#ifdef __linux__
        if (armed_) {
            ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
            std::signal(SIGXFSZ, previousHandler_);
            armed_ = false;
        }
#endif
    }

    // The file system's reason, as the message must name it.
    // As Qt words it: its own text (in the translation the windows load) for the errno values it
    // knows, the C library's for the others.
    QString ExpectedReason() const
    {
        return qt_error_string(fault_ == FileSystemFault::FullDisk ? ENOSPC : EFBIG);
    }

    // Empty when the folder holds the earlier file alone and unchanged; otherwise what differs.
    QString Damage() const
    {
        const QStringList entries =
            QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (entries != QStringList{name_})
            return QStringLiteral("the folder holds: ") + entries.join(QStringLiteral(", "));
        QFile earlier(Path(name_));
        if (!earlier.open(QIODevice::ReadOnly) || earlier.readAll() != EarlierBytes())
            return QStringLiteral("the earlier file changed");
        return {};
    }

private:
    static QByteArray EarlierBytes()
    {
        return QByteArray(64, 'e');
    }

    FileSystemFault fault_;
    qint64 kept_;
    QTemporaryDir folder_;
    QString name_;
    QString skip_;
    bool mounted_ = false;
    bool armed_ = false;
#ifdef __linux__
    rlimit previousLimit_{};
    void (*previousHandler_)(int) = SIG_DFL;
#endif
};

// A save to `path` that returns the texts of the messages it presented.
using SaveAttempt = std::function<QStringList(const QString& path)>;

// Saves a file of `wholeBytes` into folders that take every block short of the whole, wherever
// the writer's chunks fall. Empty when every save was refused with one message naming the path
// and the file system's reason and left the earlier file alone; otherwise what went wrong, or
// with `skipped` set, why the fault cannot be made here.
inline QString SavesCutShort(FileSystemFault fault, qint64 wholeBytes, const SaveAttempt& save,
                             bool& skipped)
{
    skipped = false;
    const QString name = QStringLiteral("saved");
    for (qint64 kept = FailingFolder::BlockBytes; kept < wholeBytes;
         kept += FailingFolder::BlockBytes) {
        FailingFolder folder(fault, kept);
        if (!folder.SkipReason().isEmpty()) {
            skipped = true;
            return folder.SkipReason();
        }
        const QString where = QStringLiteral("%1 of %2 bytes taken: ").arg(kept).arg(wholeBytes);
        if (!folder.Prepare(name))
            return where + QStringLiteral("the folder cannot be prepared");
        const QStringList messages = save(folder.Path(name));
        folder.Disarm();
        if (messages.size() != 1)
            return where + QStringLiteral("%1 messages").arg(messages.size());
        if (!messages[0].contains(folder.Path(name)) ||
            !messages[0].contains(folder.ExpectedReason()))
            return where + messages[0];
        if (const QString damage = folder.Damage(); !damage.isEmpty())
            return where + damage;
    }
    return {};
}

} // namespace kermacf::test
