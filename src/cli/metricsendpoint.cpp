#include "metricsendpoint.h"

#include "files/floattext.h"
#include "line/frametext.h"

#include <prometheus/counter.h>
#include <prometheus/exposer.h>
#include <prometheus/family.h>
#include <prometheus/gauge.h>
#include <prometheus/registry.h>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Labels = std::map<std::string, std::string>;

// A unit as the device shows it, in Prometheus's terms: the base unit the value is given in,
// and the conversion to it.
struct BaseUnit
{
    const char *suffix;
    std::function<double(double)> convert;
};

std::optional<BaseUnit> baseUnit(const QString &unit)
{
    const auto times = [](double factor) { return [factor](double v) { return v * factor; }; };
    static const std::map<QString, BaseUnit> units{
        {QString::fromUtf8("℃"), {"celsius", times(1)}},
        {QString::fromUtf8("℉"), {"celsius", [](double v) { return (v - 32) * 5 / 9; }}},
        {"%", {"percent", times(1)}},
        {"mbar", {"pascals", times(100)}},
        {"psi", {"pascals", times(6894.757293168)}},
        {"g/kg", {"grams_per_kilogram", times(1)}},
        // A grain is 64.79891 mg, a pound 453.59237 g, a cubic foot 0.028316846592 m³.
        {"gr/lb", {"grams_per_kilogram", times(64.79891 / 453.59237)}},
        {"g/m3", {"grams_per_cubic_meter", times(1)}},
        {"gr/ft3", {"grams_per_cubic_meter", times(0.06479891 / 0.028316846592)}},
        {"KJ/kg", {"joules_per_kilogram", times(1000)}},
        {"BTU/lb", {"joules_per_kilogram", times(2326)}},
        {"ppm", {"ppm", times(1)}}};
    const auto at = units.find(unit);
    return at == units.end() ? std::nullopt : std::optional<BaseUnit>(at->second);
}

// A value the device sent that is not a number stays so: Prometheus takes NaN as no value.
double converted(const BaseUnit &unit, float value)
{
    return std::isfinite(value) ? unit.convert(FloatText::asDecimal(value)) : std::nan("");
}

std::string text(const QString &s)
{
    return s.toStdString();
}

} // namespace

struct MetricsEndpoint::Device
{
    Labels labels;
    struct Series
    {
        prometheus::Gauge *gauge;
        BaseUnit unit;
    };
    std::vector<std::optional<Series>> measured; // in the order of the reading's values
    std::optional<Series> outputs[2];
    prometheus::Gauge *up = nullptr;
    prometheus::Gauge *lastReading = nullptr;
    std::vector<std::pair<std::string, prometheus::Gauge *>> all; // family name and series, to remove
};

MetricsEndpoint::MetricsEndpoint(const QString &port)
    : registry(std::make_shared<prometheus::Registry>()), linePort(text(port))
{
}

MetricsEndpoint::~MetricsEndpoint() = default;

bool MetricsEndpoint::start(const QString &address, QString *error)
{
    try {
        exposer = std::make_unique<prometheus::Exposer>(text(address), 2);
    } catch (const std::exception &e) {
        *error = QString("cannot listen on %1: %2").arg(address, QString::fromLocal8Bit(e.what()));
        return false;
    }
    exposer->RegisterCollectable(registry);
    drops = &prometheus::BuildCounter()
                 .Name("ruvi_mqtt_dropped_readings_total")
                 .Help("Readings the MQTT queue dropped to make room while the broker was away")
                 .Register(*registry);
    exchanges = &prometheus::BuildCounter()
                     .Name("ruvi_line_exchanges_total")
                     .Help("Requests to a device ID on the line, by what came back")
                     .Register(*registry);
    return true;
}

void MetricsEndpoint::exchanged(const LineTap::Exchange &exchange)
{
    if (!exchanges || exchange.request.isEmpty())
        return;
    // "No reply" as no_reply: the verdict's name as the line monitor shows it, as a label value.
    const QString verdict = FrameText::verdict(exchange.verdict).toLower().replace(' ', '_');
    const std::string id = std::to_string(quint8(exchange.rtuRequest().at(0)));
    exchanges->Add({{"port", linePort}, {"id", id}, {"verdict", text(verdict)}}).Increment();
}

int MetricsEndpoint::port() const
{
    const std::vector<int> ports = exposer ? exposer->GetListeningPorts() : std::vector<int>{};
    return ports.empty() ? 0 : ports.front();
}

prometheus::Gauge &MetricsEndpoint::gauge(const std::string &name, const std::string &help, const Labels &labels)
{
    auto &family = gauges[name];
    if (!family)
        family = &prometheus::BuildGauge().Name(name).Help(help).Register(*registry);
    return family->Add(labels);
}

void MetricsEndpoint::forget(Device &device)
{
    for (const auto &[name, series] : device.all)
        gauges.at(name)->Remove(series);
    device.all.clear();
}

void MetricsEndpoint::connected(int index, const ConnectInfo &line, const DeviceModel &model)
{
    auto &slot = devices[index];
    if (slot)
        forget(*slot);
    slot = std::make_unique<Device>();
    Device &d = *slot;
    d.labels = {{"serial", text(model.info.serialNo)},
                {"id", std::to_string(line.id)},
                {"port", text(line.portName)},
                {"model", text(model.info.model)}};
    const auto add = [&](const std::string &name, const std::string &help, const Labels &labels) {
        prometheus::Gauge &series = gauge(name, help, labels);
        d.all.emplace_back(name, &series);
        return &series;
    };
    for (const QuantityLabel &label : LivePoll::measuredLabels(model)) {
        const auto unit = baseUnit(label.unit);
        d.measured.push_back(unit ? std::optional<Device::Series>(Device::Series{
                                        add("ruvi_" + text(label.key) + '_' + unit->suffix,
                                            "The transmitter's " + text(label.name), d.labels),
                                        *unit})
                                  : std::nullopt);
    }
    const int codes[] = {model.display.ch1Quantity, model.display.ch2Quantity};
    for (int output = 0; output < 2; ++output) {
        const auto label = LivePoll::outputLabel(model, codes[output]);
        const auto unit = label ? baseUnit(label->unit) : std::nullopt;
        if (!unit)
            continue;
        Labels labels = d.labels;
        labels["output"] = "out" + std::to_string(output + 1);
        labels["quantity"] = text(label->key);
        d.outputs[output] = Device::Series{
            add(std::string("ruvi_output_") + unit->suffix, "The value an analog output carries", labels), *unit};
    }
    d.up = add("ruvi_up", "1 while the transmitter answers, 0 after it stopped", d.labels);
    d.lastReading = add("ruvi_last_reading_timestamp_seconds", "When the last reading was taken", d.labels);
    d.up->Set(1);
}

void MetricsEndpoint::reading(int index, const LiveReading &reading, const QDateTime &time)
{
    const auto at = devices.find(index);
    if (at == devices.end())
        return;
    Device &d = *at->second;
    for (std::size_t i = 0; i < d.measured.size() && int(i) < reading.measured.size(); ++i)
        if (d.measured[i])
            d.measured[i]->gauge->Set(converted(d.measured[i]->unit, reading.measured.at(int(i))));
    const float outputs[] = {reading.out1, reading.out2};
    for (int output = 0; output < 2; ++output)
        if (d.outputs[output])
            d.outputs[output]->gauge->Set(converted(d.outputs[output]->unit, outputs[output]));
    d.lastReading->Set(double(time.toMSecsSinceEpoch()) / 1000);
    d.up->Set(1);
}

void MetricsEndpoint::lost(int index)
{
    const auto at = devices.find(index);
    if (at != devices.end())
        at->second->up->Set(0);
}

void MetricsEndpoint::queue(const QString &serial, int held, qint64 droppedNow)
{
    gauge("ruvi_mqtt_queue_readings", "Readings waiting in the MQTT queue or in flight", {{"serial", text(serial)}})
        .Set(held);
    if (!drops)
        return;
    auto &[counter, counted] = dropped[serial];
    if (!counter)
        counter = &drops->Add({{"serial", text(serial)}});
    if (droppedNow > counted)
        counter->Increment(double(droppedNow - counted));
    counted = std::max(counted, droppedNow);
}
