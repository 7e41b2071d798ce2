#pragma once

#include "transaction.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <atomic>
#include <optional>

class QSerialPort;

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

// The scan worker: probes every device ID at every baud rate and parity of the scan on one
// port, reads the settings, model and serial number of each device that answers, and reports
// by signals only. Lives on the scan thread; run() is one whole scan.
class SearchThread : public QObject
{
    Q_OBJECT

public:
    static constexpr int firstId = 1;
    static constexpr int lastId = 247;
    // 5 baud rates x 3 parities x 247 IDs, one probe each.
    static constexpr int probesPerScan = 3705;
    // The probe and the information requests wait alike; tests shorten the probe's waits to
    // scan the whole range quickly and keep room for the longer information replies.
    struct Timings
    {
        Timing probe{10, 80, 50};
        Timing info{10, 80, 50};
    };

    // The port is the caller's; before each scan it has the port name, 8 data bits and one
    // stop bit set. The scan sets baud rate and parity itself.
    explicit SearchThread(QSerialPort &port, QObject *parent = nullptr);

    // Only while no scan runs.
    void setTimings(const Timings &timings);

    // Asks a running scan to stop after its current probe (and the reads of a device that
    // probe found). Safe from any thread; harmless when idle, as each scan clears the request.
    void close();

public slots:
    void run();

signals:
    void progressSignal(int percent);
    void tableSignal(const SearchResult &record);
    // The port could not be opened, for the reason given (PortError::openFailure).
    void errorSignal(const QString &reason);
    void finishSignal();
    void finishThreadSignal();

private:
    void scan();
    // The three information requests of a device that answered the probe at id; nothing when
    // not all of them got a reply that parsed.
    std::optional<SearchResult> readDevice(int id);
    std::optional<QByteArray> request(int id, int reg, int words, const Timing &timing);

    QSerialPort &port;
    Transaction transaction;
    Timings timings;
    std::atomic<bool> closeFlag{false};
};
