// The window's Export full record and ruvi-cli's read --csv head their files alike, byte for
// byte, for every product type and mode, whatever language the window speaks.
#include "clirig.h"
#include "liverig.h"
#include "model/constant.h"
#include "translations.h"

#include <QAction>
#include <QLocale>
#include <QtTest>

using namespace LiveRig;

class TestRecordColumns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameHeader_data();
    void sameHeader();
};

void TestRecordColumns::initTestCase()
{
    // The window's labels in German: a header that took their texts would differ from ruvi-cli's.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    installTranslations(*qApp);
}

void TestRecordColumns::sameHeader_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    // Only types 0 to 4 report their mode; the others have one of their own.
    for (int type = 0; type <= 14; ++type)
        for (int mode = 0; mode <= (type <= 4 ? 2 : 0); ++mode)
            QTest::addRow("type %d, mode %d", type, mode) << type << mode;
}

void TestRecordColumns::sameHeader()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    Connected rig(device(type, mode));
    QString error;
    QVERIFY2(rig.connect(&error), qPrintable(error));
    Main &window = rig.window();
    QTRY_VERIFY(window.connectionRecord().readingCount() >= 1);
    QTemporaryDir dir;
    FileQuery files;
    files.answer = dir.filePath("full.csv");
    window.setSaveFileQuery(files.query());
    child<QAction>(&window, "menuExport_full_record")->trigger();
    const QList<QByteArray> exported = linesOf(contents(files.answer));
    QVERIFY2(exported.size() > 3, exported.value(0).constData());
    child<QAction>(&window, "MenuDisconnect")->trigger();
    QVERIFY(!window.isConnected());

    const CliRig::Run run = CliRig::run({"read", "--port", rig.simulator().portPath(), "--id",
                                         QString::number(rig.id()), "--count", "1", "--interval", "0", "--csv"});
    QCOMPARE(run.status, 0);
    const QList<QByteArray> printed = linesOf(run.out.toUtf8());
    QVERIFY2(printed.size() > 3, qPrintable(run.out + run.err));
    QCOMPARE(exported.mid(0, 3), printed.mid(0, 3));
}

QTEST_MAIN(TestRecordColumns)
#include "tst_recordcolumns.moc"
