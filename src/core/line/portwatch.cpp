#include "line/portwatch.h"

#include "line/linesettings.h"
#include "line/porterror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSerialPort>
#include <utility>

PortWatch::PortWatch(QSerialPort &port) : port(port)
{
    // Direct: the error comes on the thread that uses the port, inside its call.
    failures = QObject::connect(&port, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
        failed = failed || PortError::isFailure(error);
    });
}

PortWatch::~PortWatch()
{
    QObject::disconnect(failures);
}

void PortWatch::reset()
{
    failed = false;
    lost = false;
}

PortWatch::State PortWatch::check()
{
    if (port.isOpen() && !failed && QFileInfo::exists(PortError::location(port)))
        return {true, Change::None, {}};
    if (port.isOpen()) {
        const QString reason =
            failed ? port.errorString() + "." : QCoreApplication::translate("ReadThread", "The device is gone.");
        port.close();
        failed = false;
        return {false, std::exchange(lost, true) ? Change::None : Change::Lost, reason};
    }
    // Requests made meanwhile fail at once on the closed port, as they would on a silent line.
    if (!LineSettings::open(port))
        return {false, std::exchange(lost, true) ? Change::None : Change::Lost, PortError::openFailure(port)};
    failed = false;
    return {true, std::exchange(lost, false) ? Change::Back : Change::None, {}};
}
