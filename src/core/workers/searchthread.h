#pragma once

#include "device/linescheduler.h"
#include "model/deviceid.h"
#include "workers/scanplan.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <atomic>
#include <optional>

// One device found by a scan, as it describes itself: the address, baud-rate index and
// data-frame index it stores (not the line settings or ID it answered at), its model name and
// its serial number. The indexes are the device's own words and are not checked here.
struct SearchResult
{
    int address = 0;
    int baudRateIndex = 0;
    int dataFrameIndex = 0;
    QString model;
    QString serialNo;
};
Q_DECLARE_METATYPE(SearchResult)

// What a scan is about to try, and how long the rest takes at most.
struct ScanStatus
{
    ScanSetting setting;
    int id = 0;
    int probe = 0;     // this probe's number, from 1
    int probes = 0;    // in the whole scan
    qint64 msLeft = 0; // the waits of this probe and all later ones, should none of them answer
};
Q_DECLARE_METATYPE(ScanStatus)

// The scan worker: probes the IDs of each line setting of its plan on one line, reads the
// settings, model and serial number of each device that answers, and reports by signals only.
// Each probe, with the reads of a device it found, is one group on the line's scheduler, so a
// line overview on the same line goes on between them. Lives on the scan thread; run() is one
// whole scan.
class SearchThread : public QObject
{
    Q_OBJECT

public:
    // The full scan: 5 baud rates x 3 parities x every device ID, one probe each.
    static constexpr int probesPerScan = 5 * 3 * DeviceId::count;

    // Scans follow the full plan until told otherwise, with 8 data bits and one stop bit; each
    // pass sets its baud rate and parity.
    explicit SearchThread(QObject *parent = nullptr);

    // Only while no scan runs: the plan, and the line it runs on (any name LineName takes).
    void setPlan(const ScanPlan &plan);
    void setPort(const QString &portName);
    // The scan's hold on the line: its options and tap may be set from any thread.
    LineClient &line() { return client; }

    // Asks a running scan to stop after its current probe (and the reads of a device that
    // probe found). Safe from any thread; harmless when idle, as each scan clears the request.
    void close();

public slots:
    void run();

signals:
    // Before each probe.
    void statusSignal(const ScanStatus &status);
    // After each probe: the share of the plan's probes made, in percent.
    void progressSignal(int percent);
    void tableSignal(const SearchResult &record);
    // The line could not be opened, or was lost, for the reason given (PortError::openFailure);
    // the scan ends there.
    void errorSignal(const QString &reason);
    void finishSignal();
    void finishThreadSignal();

private:
    void scan();
    // The three information requests of a device that answered the probe at id; nothing when
    // not all of them got a reply that parsed.
    std::optional<SearchResult> readDevice(ModbusLine &line, int id, const ScanSetting &setting);

    QString portName;
    LineClient client;
    ScanPlan plan = ScanPlan::full();
    std::atomic<bool> closeFlag{false};
};
