#pragma once

#include <QMetaType>
#include <QString>

// The line and device a connection uses, as the Device Scan dialog hands it over.
struct ConnectInfo
{
    int id = 0;             // device ID (DeviceId)
    QString portName;       // as the host names the port
    int baudRateIndex = 0;  // into Constant::baudRate
    int dataFrameIndex = 0; // into Constant::parity: "N, 8, 1" ... "O, 8, 2"

    // The same ID at the same baud rate and data frame, whatever the port's name.
    bool sameDevice(const ConnectInfo &other) const
    {
        return id == other.id && baudRateIndex == other.baudRateIndex && dataFrameIndex == other.dataFrameIndex;
    }
};
Q_DECLARE_METATYPE(ConnectInfo)
