#include "line/portlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPortList : public QObject
{
    Q_OBJECT

private slots:
    void stableNamesByDevice();
};

void TestPortList::stableNamesByDevice()
{
    // A stand-in for /dev: two devices, the first with two links (as an adapter with two
    // names would have), the second with one given relative, and a link to a device unplugged.
    QTemporaryDir dev;
    for (const char *device : {"ttyUSB0", "ttyACM3"}) {
        QFile file(dev.filePath(device));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dev.path()).mkpath("serial/by-id"));
    const QString byId = dev.filePath("serial/by-id");
    QVERIFY(QFile::link(dev.filePath("ttyUSB0"), byId + "/usb-FTDI_FT232R_A10K-if00-port0"));
    QVERIFY(QFile::link(dev.filePath("ttyUSB0"), byId + "/usb-FTDI_FT232R_A10K-if00-port1"));
    QVERIFY(QFile::link("../../ttyACM3", byId + "/usb-Kestro_RS485-if00"));
    QVERIFY(QFile::link(dev.filePath("ttyUSB9"), byId + "/usb-gone-if00"));

    const QHash<QString, QString> names = PortList::stableNames(byId);
    QCOMPARE(names.size(), 2);
    const QString usb0 = QFileInfo(dev.filePath("ttyUSB0")).canonicalFilePath();
    const QString acm3 = QFileInfo(dev.filePath("ttyACM3")).canonicalFilePath();
    QCOMPARE(names.value(usb0), byId + "/usb-FTDI_FT232R_A10K-if00-port0");
    QCOMPARE(names.value(acm3), byId + "/usb-Kestro_RS485-if00");

    QVERIFY(PortList::stableNames(dev.filePath("no-such-directory")).isEmpty());
}

QTEST_GUILESS_MAIN(TestPortList)
#include "tst_portlist.moc"
