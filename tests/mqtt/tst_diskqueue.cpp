// The disk queue alone: order, the bound and its policy, a restart, damaged files, the lock.
#include "commalocale.h"
#include "diskqueue.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray topic(int n)
{
    return "ruvi/SN/reading/" + QByteArray::number(n);
}

QByteArray payload(int n)
{
    return "{\"n\":" + QByteArray::number(n) + ",\"value\":23.5}";
}

// Appends messages first .. last, failing the test on any error.
bool fill(DiskQueue &queue, int first, int last)
{
    for (int n = first; n <= last; ++n) {
        QString error;
        if (!queue.append(topic(n), payload(n), &error)) {
            qWarning("append %d: %s", n, qPrintable(error));
            return false;
        }
    }
    return true;
}

// The numbers of the messages takeNext() hands out until none waits.
QVector<int> drain(DiskQueue &queue, QStringList *problems = nullptr)
{
    QVector<int> numbers;
    QStringList seen;
    while (const auto message = queue.takeNext(&seen)) {
        if (message->payload != payload(message->topic.split('/').last().toInt()))
            qWarning("payload of %s is wrong", message->topic.constData());
        numbers.append(message->topic.split('/').last().toInt());
    }
    if (problems)
        *problems = seen;
    return numbers;
}

QStringList messageFiles(const QString &dir)
{
    return QDir(dir).entryList({"*.msg"}, QDir::Files, QDir::Name);
}

} // namespace

class TestDiskQueue : public QObject
{
    Q_OBJECT

private slots:
    void inOrderAndGoneOnlyWhenRemoved();
    void survivesRestart();
    void survivesRestartUnderCommaLocale();
    void fullDropsOldestWaiting();
    void fullWithAllHandedOutDropsNew();
    void putBackKeepsOrder();
    void damagedFileIsPutAside_data();
    void damagedFileIsPutAside();
    void unfinishedWriteIsDiscarded();
    void oneQueuePerDirectory();
    void directoryThatCannotBeMade();
};

void TestDiskQueue::inOrderAndGoneOnlyWhenRemoved()
{
    QTemporaryDir dir;
    DiskQueue queue(dir.filePath("q"), 100);
    QString error;
    QVERIFY2(queue.open(&error), qPrintable(error));
    QVERIFY(fill(queue, 1, 5));
    QCOMPARE(queue.size(), 5);

    QStringList problems;
    const auto first = queue.takeNext(&problems);
    QVERIFY(first);
    QCOMPARE(first->topic, topic(1));
    QCOMPARE(first->payload, payload(1));
    // Handed out but not acknowledged: still held, on disk.
    QCOMPARE(queue.size(), 5);
    QCOMPARE(queue.waitingCount(), 4);
    QCOMPARE(messageFiles(queue.directory()).size(), 5);
    QVERIFY(queue.remove(first->sequence, &error));
    QCOMPARE(queue.size(), 4);
    QCOMPARE(messageFiles(queue.directory()).size(), 4);
    QCOMPARE(drain(queue), (QVector<int>{2, 3, 4, 5}));
    QVERIFY(problems.isEmpty());
}

void TestDiskQueue::survivesRestart()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("q");
    QString error;
    {
        DiskQueue queue(path, 100);
        QVERIFY2(queue.open(&error), qPrintable(error));
        QVERIFY(fill(queue, 1, 4));
        QStringList problems;
        const auto sent = queue.takeNext(&problems);
        QVERIFY(queue.remove(sent->sequence, &error));
        // Handed out when the program ended, never acknowledged: it must go again.
        QVERIFY(queue.takeNext(&problems));
    }
    DiskQueue again(path, 100);
    QVERIFY2(again.open(&error), qPrintable(error));
    QCOMPARE(again.size(), 3);
    // New messages come after the old ones, not in their place.
    QVERIFY(fill(again, 5, 6));
    QCOMPARE(drain(again), (QVector<int>{2, 3, 4, 5, 6}));
}

void TestDiskQueue::survivesRestartUnderCommaLocale()
{
    CommaLocale locale;
    QString error;
    QVERIFY2(locale.apply(&error), qPrintable(error));
    QTemporaryDir dir;
    {
        DiskQueue queue(dir.filePath("q"), 100);
        QVERIFY2(queue.open(&error), qPrintable(error));
        QVERIFY(fill(queue, 1, 12));
    }
    DiskQueue again(dir.filePath("q"), 100);
    QVERIFY2(again.open(&error), qPrintable(error));
    QStringList problems;
    QCOMPARE(drain(again, &problems), (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QCOMPARE(problems, QStringList());
}

void TestDiskQueue::fullDropsOldestWaiting()
{
    QTemporaryDir dir;
    DiskQueue queue(dir.filePath("q"), 3);
    QString error;
    QVERIFY2(queue.open(&error), qPrintable(error));
    QVERIFY(fill(queue, 1, 2));
    QStringList problems;
    // 1 is in flight: it is not what the bound drops.
    const auto inFlight = queue.takeNext(&problems);
    QVERIFY(fill(queue, 3, 6));
    QCOMPARE(queue.size(), 3);
    QCOMPARE(queue.dropped(), 3);
    QCOMPARE(messageFiles(queue.directory()).size(), 3);
    QCOMPARE(drain(queue), (QVector<int>{5, 6}));
    QVERIFY(queue.remove(inFlight->sequence, &error));

    DiskQueue again(dir.filePath("q2"), 3);
    QVERIFY2(again.open(&error), qPrintable(error));
    QVERIFY(fill(again, 1, 10));
    QCOMPARE(again.dropped(), 7);
    QCOMPARE(drain(again), (QVector<int>{8, 9, 10}));
}

void TestDiskQueue::fullWithAllHandedOutDropsNew()
{
    QTemporaryDir dir;
    DiskQueue queue(dir.filePath("q"), 2);
    QString error;
    QVERIFY2(queue.open(&error), qPrintable(error));
    QVERIFY(fill(queue, 1, 2));
    QCOMPARE(drain(queue), (QVector<int>{1, 2}));
    QVERIFY(!queue.append(topic(3), payload(3), &error));
    QVERIFY2(error.contains("full"), qPrintable(error));
    QCOMPARE(queue.dropped(), 1);
    QCOMPARE(queue.size(), 2);
    QCOMPARE(messageFiles(queue.directory()).size(), 2);
}

void TestDiskQueue::putBackKeepsOrder()
{
    QTemporaryDir dir;
    DiskQueue queue(dir.filePath("q"), 10);
    QString error;
    QVERIFY2(queue.open(&error), qPrintable(error));
    QVERIFY(fill(queue, 1, 4));
    QStringList problems;
    const auto one = queue.takeNext(&problems);
    const auto two = queue.takeNext(&problems);
    // Put back in the wrong order, as a failed send may do.
    queue.putBack(two->sequence);
    queue.putBack(one->sequence);
    QCOMPARE(drain(queue), (QVector<int>{1, 2, 3, 4}));
}

void TestDiskQueue::damagedFileIsPutAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    const QByteArray good = "ruvi-queue 1 5 7 " +
                            QCryptographicHash::hash("topicpayload", QCryptographicHash::Md5).toHex() +
                            "\ntopicpayload";
    QTest::newRow("torn in the body") << good.left(good.size() - 3);
    QTest::newRow("torn in the header") << good.left(10);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("bytes beyond the message") << good + "x";
    QTest::newRow("a byte changed") << QByteArray(good).replace("payload", "paylOad");
    QTest::newRow("header fields missing") << QByteArray("ruvi-queue 1 5\ntopicpayload");
    QTest::newRow("negative size") << QByteArray("ruvi-queue 1 -5 17 0\ntopicpayload");
    QTest::newRow("another format") << QByteArray(good).replace("ruvi-queue 1", "ruvi-queue 2");
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\x13\n\x01", 5);
}

void TestDiskQueue::damagedFileIsPutAside()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString path = dir.filePath("q");
    QString error;
    {
        DiskQueue queue(path, 10);
        QVERIFY2(queue.open(&error), qPrintable(error));
        QVERIFY(fill(queue, 1, 3));
    }
    const QString victim = QDir(path).filePath(messageFiles(path).at(1));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();

    QStringList problems;
    {
        DiskQueue queue(path, 10);
        QVERIFY2(queue.open(&error), qPrintable(error));
        QCOMPARE(drain(queue, &problems), (QVector<int>{1, 3}));
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(victim) && problems.first().contains("damaged"),
                 qPrintable(problems.first()));
        QVERIFY(QFile::exists(victim + ".damaged"));
        QVERIFY(!QFile::exists(victim));
    }

    // Not met again after a restart, and new messages do not take its name.
    DiskQueue again(path, 10);
    QVERIFY2(again.open(&error), qPrintable(error));
    QVERIFY(fill(again, 4, 4));
    QCOMPARE(drain(again, &problems), (QVector<int>{1, 3, 4}));
    QVERIFY(problems.isEmpty());
}

void TestDiskQueue::unfinishedWriteIsDiscarded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("q");
    QString error;
    {
        DiskQueue queue(path, 10);
        QVERIFY2(queue.open(&error), qPrintable(error));
        QVERIFY(fill(queue, 1, 1));
    }
    // What a kill in the middle of append() leaves.
    QFile unfinished(QDir(path).filePath("00000000000000000002.tmp"));
    QVERIFY(unfinished.open(QIODevice::WriteOnly));
    unfinished.write("ruvi-queue 1 5 7 ");
    unfinished.close();

    DiskQueue queue(path, 10);
    QVERIFY2(queue.open(&error), qPrintable(error));
    QVERIFY(!unfinished.exists());
    QStringList problems;
    QCOMPARE(drain(queue, &problems), QVector<int>{1});
    QVERIFY(problems.isEmpty());
}

void TestDiskQueue::oneQueuePerDirectory()
{
    QTemporaryDir dir;
    DiskQueue first(dir.filePath("q"), 10);
    QString error;
    QVERIFY2(first.open(&error), qPrintable(error));
    DiskQueue second(dir.filePath("q"), 10);
    QVERIFY(!second.open(&error));
    QVERIFY2(error.contains("in use") && error.contains(QString::number(QCoreApplication::applicationPid())),
             qPrintable(error));
}

void TestDiskQueue::directoryThatCannotBeMade()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    DiskQueue queue(dir.filePath("plain/q"), 10);
    QString error;
    QVERIFY(!queue.open(&error));
    QVERIFY2(error.contains(dir.filePath("plain/q")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestDiskQueue)
#include "tst_diskqueue.moc"
