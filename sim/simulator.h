#pragma once

#include "deviceconfig.h"
#include "model/accesscode.h"

#include <QString>
#include <QVector>
#include <memory>
#include <optional>

// Simulated transmitters on a pseudo-terminal (and on TCP, as RTU over TCP or behind a Modbus TCP
// gateway), for tests (in-process) and for ruvi-sim.
//
//     Simulator sim({config}, options);
//     if (!sim.start(&error)) ...
//     open sim.portPath() as the serial port, talk Modbus RTU to the devices ...
//     sim.registerWord(id, Constant::phyUnit)   // what a write changed
//
// The devices are served on the simulator's own thread from start() to stop() (or destruction).
// Every request is handled at the line settings the master has set on the port: a device answers
// only at its own baud rate (parity cannot be seen on a pseudo-terminal). Replies leave after the
// turnaround and, with the line delay, are held back by the transmission time of the request and
// of the reply (10 bits a byte, 11 with parity or two stop bits, 12 with both). All methods are
// thread-safe.
struct SimulatorOptions
{
    int turnaroundMs = 5;
    bool lineDelay = true;                        // false: no transmission time, for fast tests
    quint16 accessCode = AccessCode::defaultCode; // the code the unlock must carry
    QString logPath;                              // the frame log; empty: none
    int lockTimeoutMs = 60000;                    // the settings lock again after this long without a request
    int slowReplyMs = 1000;                       // extra delay of the slow fault
    int splitGapMs = 20;                          // between the two pieces of the split fault
    int restMs = 0;                               // a device ignores a request sooner than this after its reply
    // The network side: the devices served as RTU over TCP, and behind a Modbus TCP gateway,
    // each one client at a time, the line at the first device's baud rate and frame.
    struct Listen
    {
        QString host = "127.0.0.1";
        int port = 0; // 0: any free port
    };
    std::optional<Listen> listenRtu;
    std::optional<Listen> listenMbap;
    int gatewayTimeoutMs = 300; // the gateway answers "target failed to respond" after this
    // A talker that never stops: random bytes on the line at this baud rate's full rate (10 bits
    // a byte), from floodFromMs after the start for floodMs (0: until stop); 0: none. The devices
    // go on answering.
    int floodBaud = 0;
    int floodFromMs = 0;
    int floodMs = 0;
};

class Simulator
{
public:
    explicit Simulator(const QVector<DeviceConfig> &devices, const SimulatorOptions &options = {});
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Opens the pseudo-terminal and the log and starts serving. False, with a message, when the
    // devices cannot share a line (checkDeviceSet) or the pseudo-terminal or log cannot be opened.
    bool start(QString *error = nullptr);
    void stop();

    // The serial end: the path the program opens as its port.
    QString portPath() const;
    // HOST:PORT of the RTU over TCP and the Modbus TCP listener once started; empty without.
    QString rtuAddress() const;
    QString mbapAddress() const;

    // The devices are named by the id they answer at now (after 0x0501: the new one); with two
    // devices at one id, the first given. Nothing when no device answers at id.
    std::optional<quint16> registerWord(int id, int address) const;
    std::optional<QVector<quint16>> registerWords(int id, int address, int count) const;
    std::optional<bool> isUnlocked(int id) const;
    std::optional<bool> inAnalogCalibration(int id) const;
    // The baud rate and data-frame index the device answers at now.
    std::optional<QPair<int, int>> lineSettings(int id) const;
    // Sets a register as the device's own keys would (its unit system changed at the device);
    // false when no device has id or the address is outside the map.
    bool setWord(int id, int address, quint16 value);
    // Changes a device's fault while it runs (Fault::None clears it); false when no device has id.
    bool setFault(int id, Fault fault, int every = 1);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
