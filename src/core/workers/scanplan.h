#pragma once

#include "device/requests.h"
#include "line/lineoptions.h"
#include "line/modbusline.h"
#include "model/constant.h"
#include "model/deviceid.h"

#include <QByteArray>
#include <QSerialPort>
#include <QVector>
#include <optional>

// A line setting a scan tries: a baud rate and a parity. A scan always sends one stop bit; a
// device set to two stop bits takes that as well, as a receiver checks only the first.
struct ScanSetting
{
    int baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;

    // The setting that a baud-rate index and a data-frame index name; their stop bits do not count.
    static ScanSetting of(int baudRateIndex, int dataFrameIndex);
    // The data-frame index of this parity with one stop bit.
    int dataFrameIndex() const;

    bool operator==(const ScanSetting &other) const { return baudRate == other.baudRate && parity == other.parity; }
    bool operator!=(const ScanSetting &other) const { return !(*this == other); }
};

// The parities of the grid, in the full scan's order.
extern const QVector<QSerialPort::Parity> scanParities;

// The full scan's fixed waits: the probe and the information requests wait alike.
struct ScanTimings
{
    Timing probe{10, 80, 50};
    Timing info{10, 80, 50};
};

// The IDs of one line setting, tried in ascending order.
struct ScanPass
{
    ScanSetting setting;
    int firstId = DeviceId::first;
    int lastId = DeviceId::last;

    int probes() const { return lastId - firstId + 1; }
};

// What the technician chooses for a quick scan, and the turnaround allowance its line gives.
struct QuickScanOptions
{
    // The allowance on a line that keeps each request's own reply timeout.
    static constexpr int defaultTurnaroundMs = 20;

    int firstId = DeviceId::first;
    int lastId = DeviceId::last;
    QVector<int> baudRates = Constant::baudRate;
    QVector<QSerialPort::Parity> parities = scanParities;
    bool stopAtFirst = false;
    // The longest a device may take between the end of a request and the start of its reply,
    // within the line's reply timeout bounds (LineOptions).
    int turnaroundMs = defaultTurnaroundMs;

    // The options on a line with those options: the line's reply timeout is the allowance when it
    // is set, since both are the time a device has to begin its reply; else defaultTurnaroundMs.
    static QuickScanOptions on(const LineOptions &line);
};

// The waits of a request that gets no reply: its own time on the line, the turnaround allowance
// (as Timing::sleepMs, which a line's reply timeout replaces) and the time of the reply it asks for. The request goes
// with one stop bit; the reply is given the time of two, the most a device may use.
Timing lineTimedWait(const ScanSetting &setting, const QByteArray &request, int turnaroundMs);

// One scan: its line settings in order, each with its IDs, and how long each request waits.
class ScanPlan
{
public:
    // Every device ID at every baud rate, ascending, and within a baud rate no, even and
    // odd parity, with fixed waits: 3,705 probes.
    static ScanPlan full(const ScanTimings &timings = {});
    // First the current setting, then the last connection's, then 9600 with no parity, then the
    // rest of the full scan's grid; only the baud rates and parities the options allow, no
    // setting twice, each with the options' IDs. Waits follow the line time and the allowance.
    static ScanPlan quick(const QuickScanOptions &options, const ScanSetting &current,
                          const std::optional<ScanSetting> &last);
    // The options' IDs at one setting only, with the quick scan's waits: for a line whose
    // settings are its server's (tcp://), where no other setting can be tried.
    static ScanPlan idsOnly(const QuickScanOptions &options, const ScanSetting &setting);

    // The probe: one word that every transmitter holds.
    static constexpr int probeRegister = Constant::ch1_upperOutRange;
    static QByteArray probe(int id);

    const QVector<ScanPass> &passes() const { return passList; }
    bool stopsAtFirst() const { return stopAtFirst; }
    int probeCount() const;
    Timing probeWait(const ScanSetting &setting) const;
    Timing infoWait(const ScanSetting &setting, const QByteArray &request) const;
    // The same waits for the request layer: the probe's, and those of an information read of
    // that many words.
    RequestTimings probeTimings(const ScanSetting &setting) const;
    RequestTimings infoTimings(const ScanSetting &setting, int words) const;
    // How long the plan takes when no ID answers: the waits of all its probes.
    qint64 silentMs() const;

private:
    QVector<ScanPass> passList;
    std::optional<ScanTimings> fixedWaits; // none: waits by the line time
    int turnaroundMs = QuickScanOptions::defaultTurnaroundMs;
    bool stopAtFirst = false;
};
