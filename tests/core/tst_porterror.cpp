// Why a port cannot be opened, in the user's words, for every opener.
#include "device/serialline.h"
#include "line/connectinfo.h"
#include "line/linesettings.h"
#include "line/porterror.h"
#include "pseudoterminal.h"

#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

Q_DECLARE_METATYPE(QSerialPort::SerialPortError)

class TestPortError : public QObject
{
    Q_OBJECT

private slots:
    void wording_data();
    void wording();
    void missingPort();
    void busyPort();
    void leftSettings_data();
    void leftSettings();
    void location_data();
    void location();
};

void TestPortError::wording_data()
{
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::addColumn<QString>("errorString");
    QTest::addColumn<bool>("accessible");
    QTest::addColumn<QString>("reason");
    QTest::newRow("permission denied")
        << QSerialPort::PermissionError << "Permission denied" << false
        << "Permission denied. Join the group dialout (sudo usermod -aG dialout $USER) and log in again.";
    QTest::newRow("locked by another program")
        << QSerialPort::PermissionError << "Permission error while locking the device" << true
        << "Permission error while locking the device. Another program holds the port; close it and try again.";
    QTest::newRow("busy") << QSerialPort::PermissionError << "Device or resource busy" << true
                          << "Device or resource busy. Another program holds the port; close it and try again.";
    QTest::newRow("missing") << QSerialPort::DeviceNotFoundError << "No such file or directory" << false
                             << "No such file or directory. Is the adapter plugged in?";
    QTest::newRow("other") << QSerialPort::UnsupportedOperationError << "Inappropriate ioctl for device" << true
                           << "Inappropriate ioctl for device.";
    QTest::newRow("no text") << QSerialPort::UnknownError << QString() << true << "unknown error.";
}

void TestPortError::wording()
{
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(QString, errorString);
    QFETCH(bool, accessible);
    QFETCH(QString, reason);
    QCOMPARE(PortError::openFailure(error, errorString, accessible), reason);
    QCOMPARE(PortError::cantOpen("/dev/ttyUSB0", reason), "/dev/ttyUSB0 can't open: " + reason);
}

void TestPortError::missingPort()
{
    QTemporaryDir dir;
    SerialLine line;
    QVERIFY(!line.open(ConnectInfo{1, dir.filePath("ttyGone"), 0, 0}));
    QCOMPARE(PortError::openFailure(line.port()), QString("No such file or directory. Is the adapter plugged in?"));
}

void TestPortError::busyPort()
{
    PseudoTerminal pty;
    QString error;
    QVERIFY2(pty.open(&error), qPrintable(error));
    SerialLine holder;
    QVERIFY(holder.open(ConnectInfo{1, pty.serialPath(), 0, 0}));
    SerialLine second;
    QVERIFY(!second.open(ConnectInfo{1, pty.serialPath(), 0, 0}));
    QVERIFY2(PortError::openFailure(second.port()).endsWith("Another program holds the port; close it and try again."),
             qPrintable(PortError::openFailure(second.port())));
}

void TestPortError::leftSettings_data()
{
    QTest::addColumn<int>("dataFrame");
    for (int frame = 0; frame < 6; ++frame)
        QTest::newRow(qPrintable(LineSettings::frameName(frame))) << frame;
}

// A program killed while it held the port leaves the terminal as it set it (clocal ignpar); on
// a pseudo-terminal, which drops parity, an E or O frame at the same baud rate then changed
// nothing and was refused with "Invalid argument".
void TestPortError::leftSettings()
{
    QFETCH(int, dataFrame);
    PseudoTerminal pty;
    QString error;
    QVERIFY2(pty.open(&error), qPrintable(error));
    const ConnectInfo info{1, pty.serialPath(), 1, dataFrame};
    // What QSerialPort sets at that line, never restored.
    const int fd = ::open(QFile::encodeName(pty.serialPath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    termios left{};
    QCOMPARE(tcgetattr(fd, &left), 0);
    cfmakeraw(&left);
    cfsetspeed(&left, B19200);
    left.c_cflag |= CLOCAL | CREAD | (LineSettings::stopBitsOf(dataFrame) == QSerialPort::TwoStop ? CSTOPB : 0) |
                    (LineSettings::parityOf(dataFrame) == QSerialPort::OddParity ? PARODD : 0);
    left.c_iflag |= IGNPAR;
    QCOMPARE(tcsetattr(fd, TCSANOW, &left), 0);
    ::close(fd);

    SerialLine line;
    QVERIFY2(line.open(info), qPrintable(line.openFailure()));
    QCOMPARE(line.port().parity(), LineSettings::parityOf(dataFrame));
    QCOMPARE(line.port().baudRate(), 19200);
}

void TestPortError::location_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("ttyUSB0") << "ttyUSB0"
                             << "/dev/ttyUSB0";
    QTest::newRow("/dev/ttyACM0") << "/dev/ttyACM0"
                                  << "/dev/ttyACM0";
    QTest::newRow("by-id link") << "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"
                                << "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0";
    QTest::newRow("link elsewhere") << "/tmp/rs485"
                                    << "/tmp/rs485";
}

void TestPortError::location()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QSerialPort port;
    port.setPortName(name);
    QCOMPARE(PortError::location(port), path);
}

QTEST_GUILESS_MAIN(TestPortError)
#include "tst_porterror.moc"
