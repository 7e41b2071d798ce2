#pragma once

#include "device/livereading.h"
#include "line/connectinfo.h"
#include "line/linetap.h"
#include "model/devicemodel.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace prometheus {
class Exposer;
class Registry;
class Gauge;
class Counter;
template <typename T> class Family;
} // namespace prometheus

// The log's readings for Prometheus: /metrics in the text exposition format, served on threads
// of prometheus-cpp's own while the log polls. A gauge per quantity in a base unit
// (ruvi_temperature_celsius, ruvi_vapour_pressure_pascals, ...; a device set to imperial units
// is converted), the outputs as ruvi_output_<unit> with the quantity they carry, ruvi_up, the
// time of the last reading, and the MQTT queue of each device; every series of a device labelled
// with its serial number, ID, port and model. As the observer of the line's tap, it counts the
// transactions of each device ID by verdict (ruvi_line_exchanges_total).
class MetricsEndpoint : public LineTap::Observer
{
public:
    // port: the line's, as the log was given it, for the label of its requests.
    explicit MetricsEndpoint(const QString &port);
    ~MetricsEndpoint() override;
    MetricsEndpoint(const MetricsEndpoint &) = delete;
    MetricsEndpoint &operator=(const MetricsEndpoint &) = delete;

    // address: "HOST:PORT", "[::1]:PORT" or "PORT" (every interface). False, with the reason,
    // when it cannot listen there.
    bool start(const QString &address, QString *error);
    // The port it listens on, once started (the one the system chose for port 0).
    int port() const;

    // index: the device's place on the command line.
    void connected(int index, const ConnectInfo &line, const DeviceModel &device);
    void reading(int index, const LiveReading &reading, const QDateTime &time);
    void lost(int index);
    // The readings the device's MQTT queue holds and has dropped in all.
    void queue(const QString &serial, int held, qint64 dropped);
    void exchanged(const LineTap::Exchange &exchange) override;

private:
    struct Device;
    // The series of the named family with the labels, made on first use.
    prometheus::Gauge &gauge(const std::string &name, const std::string &help, const std::map<std::string, std::string> &labels);
    void forget(Device &device);

    std::shared_ptr<prometheus::Registry> registry;
    const std::string linePort;
    std::unique_ptr<prometheus::Exposer> exposer;
    std::map<std::string, prometheus::Family<prometheus::Gauge> *> gauges;
    std::map<int, std::unique_ptr<Device>> devices;
    prometheus::Family<prometheus::Counter> *drops = nullptr;
    prometheus::Family<prometheus::Counter> *exchanges = nullptr;
    std::map<QString, std::pair<prometheus::Counter *, qint64>> dropped; // by serial: its counter, the drops counted
};
