// Where the broker password comes from: a file's first line or the environment, never shown.
#include "credentials.h"

#include <QTemporaryDir>
#include <QtTest>

class TestCredentials : public QObject
{
    Q_OBJECT

private slots:
    void fromFile_data();
    void fromFile();
    void missingFile();
    void fromEnvironment();
};

void TestCredentials::fromFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("password"); // empty: refused
    QTest::newRow("line end") << QByteArray("s3cret\n") << QByteArray("s3cret");
    QTest::newRow("CR LF") << QByteArray("s3cret\r\n") << QByteArray("s3cret");
    QTest::newRow("no line end") << QByteArray("s3cret") << QByteArray("s3cret");
    QTest::newRow("first line only") << QByteArray("s3cret\nnot this\n") << QByteArray("s3cret");
    QTest::newRow("spaces are the password's") << QByteArray(" s3 cret \n") << QByteArray(" s3 cret ");
    QTest::newRow("empty first line") << QByteArray("\ns3cret\n") << QByteArray();
    QTest::newRow("empty file") << QByteArray() << QByteArray();
}

void TestCredentials::fromFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, password);
    QTemporaryDir dir;
    QFile file(dir.filePath("password"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    QString error;
    const auto read = Mqtt::passwordFromFile(file.fileName(), &error);
    QCOMPARE(read.value_or(QByteArray()), password);
    if (!read) {
        QVERIFY2(error.contains(file.fileName()), qPrintable(error));
        QVERIFY2(!error.contains("s3cret"), qPrintable(error));
    }
}

void TestCredentials::missingFile()
{
    QString error;
    QVERIFY(!Mqtt::passwordFromFile("/nonexistent/ruvi-password", &error));
    QVERIFY2(error.contains("/nonexistent/ruvi-password") && error.contains("No such file"), qPrintable(error));
}

void TestCredentials::fromEnvironment()
{
    QString error = "stale";
    qunsetenv(Mqtt::passwordVariable);
    QVERIFY(!Mqtt::passwordFromEnvironment(&error));
    QVERIFY(error.isEmpty());

    qputenv(Mqtt::passwordVariable, "from-the-environment");
    QCOMPARE(Mqtt::passwordFromEnvironment(&error).value_or(QByteArray()), QByteArray("from-the-environment"));
    QVERIFY(error.isEmpty());

    qputenv(Mqtt::passwordVariable, "");
    QVERIFY(!Mqtt::passwordFromEnvironment(&error));
    QVERIFY2(error.contains(Mqtt::passwordVariable), qPrintable(error));
    qunsetenv(Mqtt::passwordVariable);
}

QTEST_GUILESS_MAIN(TestCredentials)
#include "tst_credentials.moc"
