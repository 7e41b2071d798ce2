#pragma once

#include "deviceconfig.h"
#include "line/charactertime.h"
#include "line/frame.h"
#include "livevalues.h"
#include "registermap.h"

#include <QByteArray>

// One simulated transmitter as a Modbus RTU slave: functions 3, 6 and 16 over its register map,
// the standard exception replies, the settings lock, the command register and its live values.
// Not thread-safe; the simulator serialises access.
class Device
{
public:
    static constexpr quint8 illegalFunction = Frame::illegalFunction; // also: the settings are locked
    static constexpr quint8 illegalDataAddress = Frame::illegalDataAddress;
    static constexpr quint8 illegalDataValue = Frame::illegalDataValue;
    static constexpr quint8 serverDeviceFailure = Frame::serverDeviceFailure;

    Device(const DeviceConfig &config, quint16 accessCode, int lockTimeoutMs);

    // The line settings in force: those of the config until 0x0501 applies new ones.
    int id() const { return activeId; }
    int baud() const { return activeBaud; }
    int frame() const { return activeFrame; }
    bool answersAt(int id, int baud) const { return id == activeId && baud == activeBaud; }
    // Bits a character takes on the line: start, 8 data, parity, stop bits.
    static int characterBits(bool parity, bool twoStopBits)
    {
        return CharacterTime::bitsPerCharacter(parity ? QSerialPort::EvenParity : QSerialPort::NoParity,
                                               twoStopBits ? 2 : 1);
    }
    bool usesParity() const;
    int bitsPerCharacter() const { return characterBits(usesParity(), activeFrame % 2 == 1); }

    // The reply to a request with a right CRC that answersAt this device, at ms since start.
    QByteArray reply(const QByteArray &request, qint64 ms);
    // Whether it hears requests at ms: not while it starts up after a power cycle, which it goes
    // through every restart_every seconds, forgetting the unlock and keeping its settings.
    bool awake(qint64 ms);
    static constexpr int startUpMs = 1000;

    const RegisterMap &registers() const { return map; }
    // A register set at the device itself, not over the line.
    void setWord(int address, quint16 value) { map.setWord(address, value); }
    bool isUnlocked(qint64 ms) const;
    bool inAnalogCalibration() const { return analogCalibration; }

    static QByteArray exceptionReply(const QByteArray &request, quint8 code);

private:
    QByteArray readHolding(const QByteArray &request, qint64 ms);
    QByteArray writeSingle(const QByteArray &request);
    QByteArray writeMultiple(const QByteArray &request);
    // 0 when the words were written, else the exception code.
    quint8 write(int address, const QVector<quint16> &words);
    quint8 command(quint16 word, quint16 parameter);
    void refreshLiveRegisters(qint64 ms);

    const DeviceConfig cfg;
    const quint16 accessCode;
    const int lockTimeoutMs;
    RegisterMap map;
    LiveValues live;
    int activeId;
    int activeBaud;
    int activeFrame;
    bool unlocked = false;
    qint64 lastRequestMs = 0;
    bool analogCalibration = false;
    qint64 powerCycles = 0;
};
