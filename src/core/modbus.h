#pragma once

#include "connectinfo.h"
#include "transaction.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QVector>
#include <optional>

// The transactions of the connection sequence, on the caller's (GUI) thread: open the port a
// ConnectInfo names, unlock the transmitter, read words, texts and floats, close the port.
class Modbus : public QObject
{
    Q_OBJECT

public:
    struct Timings
    {
        Timing word{10, 65, 70};    // read, readInt, readString, multipleWrite, unlock
        Timing floats{10, 100, 80}; // readFloat
    };

    explicit Modbus(quint16 accessCode, QObject *parent = nullptr);

    bool openSerial(const ConnectInfo &info);
    void closeSerial();
    // The connection's port, for the reason an open failed and for its settings.
    const QSerialPort &port() const { return serialConnect; }

    // Function 3 for count words; the valid reply, or nothing.
    std::optional<QByteArray> read(int id, int reg, int count);
    // Function 16 with the count words of data; true on the device's valid echo.
    bool multipleWrite(int id, int reg, int count, const QVector<quint16> &data);
    static void getCRC(QByteArray &message);

    // Sends the command word 0x0101 with the access code to mainFunction.
    bool unlock(int id);
    std::optional<QString> readString(int id, int reg);
    // count words (one word when count is 1), or nothing on a failed read.
    std::optional<QVector<quint16>> readInt(int id, int reg, int count);
    // count floats into buffer[0 .. count - 1] (CDAB when swap); false, with "readFloat Error",
    // when not every float could be decoded. Entries not decoded keep what they held.
    bool readFloat(int id, int reg, int count, QVector<double> &buffer, bool swap);

    void setTimings(const Timings &timings);

private:
    QSerialPort serialConnect;
    Transaction transaction;
    Timings timings;
    const quint16 accessCode;
};
