// SPDX-License-Identifier: MIT
// The one checked writer of every save: through save files that take only part of what they are
// given, it keeps writing what is left, and refuses when a write takes nothing or the flush
// fails, leaving no temporary file and any earlier file of the name as it was.
#include "report/file_write.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include "text/language.h"
#include "ui/failing_file_systems.h"

using namespace kermacf;
using namespace kermacf::test;

namespace {

// A save file that takes at most `chunk` bytes per write and `total` bytes in all, after which
// each write takes none (a device that accepts only part of a file).
class PartialSaveFile : public QSaveFile
{
public:
    PartialSaveFile(const QString& path, qint64 chunk, qint64 total)
        : QSaveFile(path), chunk_(chunk), left_(total)
    {
    }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 offered = std::min({size, chunk_, left_});
        if (offered == 0)
            return 0;
        const qint64 taken = QSaveFile::writeData(data, offered);
        if (taken > 0)
            left_ -= taken;
        return taken;
    }

private:
    qint64 chunk_;
    qint64 left_;
};

QByteArray Content()
{
    QByteArray bytes;
    for (int n = 0; n < 100000; ++n)
        bytes.append(static_cast<char>(n % 251));
    return bytes;
}

QStringList Entries(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class FileWriteTest : public QObject
{
    Q_OBJECT

private slots:
    void partialWrites_data()
    {
        QTest::addColumn<qint64>("chunk");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("written");
        QTest::newRow("every write whole") << qint64{1 << 30} << qint64{1 << 30} << true;
        QTest::newRow("1000 bytes a write, all taken in the end")
            << qint64{1000} << qint64{1 << 30} << true;
        QTest::newRow("the device stops after 40960 bytes")
            << qint64{20000} << qint64{40960} << false;
        QTest::newRow("the device takes nothing") << qint64{1 << 30} << qint64{0} << false;
    }

    // Over an earlier file of the same name: replaced only by the whole content.
    void partialWrites()
    {
        QFETCH(qint64, chunk);
        QFETCH(qint64, total);
        QFETCH(bool, written);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("saved.pdf"));
        QVERIFY(WriteFileBytes(path, "earlier").Ok);
        PartialSaveFile file(path, chunk, total);
        const FileWriteResult result = WriteFileBytes(file, Content());
        QCOMPARE(result.Ok, written);
        QCOMPARE(Read(path), written ? Content() : QByteArray("earlier"));
        // The reason in the windows' language: Japanese, or English when asked for.
        if (!written) {
            QVERIFY2(result.Reason.contains(QStringLiteral("100000 バイトのうち")),
                     qPrintable(result.Reason));
            SetLanguage(Language::English);
            PartialSaveFile again(path, chunk, total);
            const QString english = WriteFileBytes(again, Content()).Reason;
            SetLanguage(Language::Japanese);
            QVERIFY2(english.contains(QStringLiteral("of 100000 bytes")), qPrintable(english));
        }
        QCOMPARE(Entries(folder), QStringList{QStringLiteral("saved.pdf")});
    }

    // The operating system's own short write: the reason is its errno text.
    void fileSizeLimit()
    {
        FailingFolder folder(FileSystemFault::FileSizeLimit, 40960);
        if (!folder.SkipReason().isEmpty())
            QSKIP(qPrintable(folder.SkipReason()));
        const QString path = folder.Path(QStringLiteral("saved.csv"));
        QVERIFY(folder.Prepare(QStringLiteral("saved.csv")));
        const FileWriteResult result = WriteFileBytes(path, Content());
        folder.Disarm();
        QVERIFY(!result.Ok);
        QVERIFY2(result.Reason.contains(folder.ExpectedReason()), qPrintable(result.Reason));
        QVERIFY2(folder.Damage().isEmpty(), qPrintable(folder.Damage()));
    }

    void folderThatDoesNotExist()
    {
        QTemporaryDir folder;
        const FileWriteResult result =
            WriteFileBytes(folder.filePath(QStringLiteral("none/saved.csv")), Content());
        QVERIFY(!result.Ok);
        QVERIFY(!result.Reason.isEmpty());
        QVERIFY(Entries(folder).isEmpty());
    }
};

QTEST_GUILESS_MAIN(FileWriteTest)
#include "file_write_test.moc"
