// The journal's syncs on storage that takes seconds to sync: none on the window's thread, which
// must go on painting and opening menus, and each journal still synced, the last time at the end
// of its connection. fdatasync is this program's own here, slow and counting where it is called.
#include "recordkeeper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int slowSyncMs = 2000;
std::thread::id mainThread;
std::atomic<int> syncsOnMainThread{0};
std::atomic<int> syncsElsewhere{0};

bool isJournal(int fd)
{
    char path[4096] = {};
    const ssize_t length =
        ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path - 1);
    return length > 4 && QByteArray(path, int(length)).endsWith(".csv");
}

} // namespace

// Found before the C library's by every call in this program, Qt's too (QLockFile syncs the
// journal's lock file once, as it takes it: not the journal, and not counted).
extern "C" int fdatasync(int fd)
{
    if (isJournal(fd)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(slowSyncMs));
        ++(std::this_thread::get_id() == mainThread ? syncsOnMainThread : syncsElsewhere);
    }
    return int(::syscall(SYS_fdatasync, fd));
}

class TestJournalSync : public QObject
{
    Q_OBJECT

private slots:
    void slowSyncsHoldUpNothing();
};

void TestJournalSync::slowSyncsHoldUpNothing()
{
    mainThread = std::this_thread::get_id();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList failures;
    {
        RecordKeeper keeper;
        connect(&keeper, &RecordKeeper::journalFailed, this, [&](const QString &error) { failures << error; });
        keeper.setJournalFolder(dir.filePath("journal"));
        QElapsedTimer clock;
        clock.start();
        keeper.start(1, "RV1");
        QVERIFY(keeper.record().isJournaled());
        for (int i = 0; i < 30; ++i)
            keeper.addReading(1776700000000 + i * 1000, {21.5, 45}, 21.5, 45, {"Temp (T) [℃]", "RelHum (RH) [%]"});
        // Every row reached the operating system at once.
        QCOMPARE(keeper.record().rowCount(), 30);
        QFile journal(keeper.record().journalPath());
        QVERIFY(journal.open(QIODevice::ReadOnly));
        QCOMPARE(journal.readAll().count('\n'), 1 + 30);
        keeper.end();
        // A coarse bound: one slow sync on this thread would take it all.
        QVERIFY2(clock.elapsed() < slowSyncMs / 2, qPrintable(QString::number(clock.elapsed())));
        // The end of the connection's sync, on the sync thread.
        QTRY_VERIFY_WITH_TIMEOUT(syncsElsewhere >= 1, 5 * slowSyncMs);
    }
    QCOMPARE(syncsOnMainThread.load(), 0);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
}

QTEST_GUILESS_MAIN(TestJournalSync)
#include "tst_journalsync.moc"
