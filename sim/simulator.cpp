#include "simulator.h"

#include "device.h"
#include "faultinjector.h"
#include "frameassembler.h"
#include "framelog.h"
#include "line/charactertime.h"
#include "line/frame.h"
#include "line/mbap.h"
#include "listensocket.h"
#include "pseudoterminal.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Bytes of one write reach the simulator together, but the thread may be woken late: a frame
// of unknown length is closed by a silence no shorter than this.
constexpr qint64 minimumSilenceUs = 5000;
constexpr qint64 idleWaitUs = 200000;
// How often a flood's bytes are put on the line.
constexpr qint64 floodTickUs = 5000;

struct Unit
{
    Device device;
    FaultInjector faults;
    std::optional<int> turnaroundMs;
    qint64 lastReplyUs = -1; // when its last reply's last piece left
};

// Where a reply goes: the pseudo-terminal, the RTU over TCP client, or the gateway, which
// answers its Modbus TCP client once the reply is whole.
enum class Sink { Line, Rtu, Mbap };

struct Outgoing
{
    int baud;
    QByteArray bytes;
    Sink sink;
    quint64 transaction; // the gateway's request it answers
};

// The request the gateway has put on its line and waits for the reply to.
struct GatewayRequest
{
    Mbap::Adu adu;
    QByteArray rtu;
    QByteArray reply;
    qint64 deadlineUs;
    quint64 transaction;
};

} // namespace

struct Simulator::Private
{
    Private(const QVector<DeviceConfig> &configs, const SimulatorOptions &options) : configs(configs), options(options)
    {
        clock.start();
    }

    void run();
    void serve(const QByteArray &frame, qint64 arrivalUs, const PseudoTerminal::Settings &settings, Sink sink);
    void sendDue(qint64 nowUs);
    // Puts the flood's bytes due by now on the line; how long until its next are due.
    qint64 flood(qint64 nowUs);
    void serveGateway(qint64 nowUs);
    void acceptClient(ListenSocket &socket, Sink sink);
    void readClient(qint64 nowUs);
    void closeClient();
    void sendToClient(const QByteArray &bytes);
    static qint64 silenceUs(int baud);
    qint64 transmissionUs(int bytes, int bitsPerCharacter, int baud) const;
    qint64 nowUs() const { return clock.nsecsElapsed() / 1000; }
    Unit *unitAt(int id);

    const QVector<DeviceConfig> configs;
    const SimulatorOptions options;
    PseudoTerminal line;
    FrameLog log;
    QElapsedTimer clock;
    std::thread worker;
    std::atomic<bool> running{false};
    int wakeFd = -1;

    // Guards the units against the test thread's look-ups; the worker alone uses the rest.
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<Unit>> units;
    FrameAssembler assembler;
    std::multimap<qint64, Outgoing> outgoing;

    // The network side: one client at a time, the others wait in the listen queue.
    PseudoTerminal::Settings networkLine{};
    ListenSocket rtuListen;
    ListenSocket mbapListen;
    int client = -1;
    Sink clientSink = Sink::Rtu;
    FrameAssembler clientAssembler;
    QByteArray mbapInput;
    std::optional<GatewayRequest> gatewayRequest;
    quint64 transactions = 0;

    QRandomGenerator floodRandom{20};
    qint64 floodBytes = 0;
};

Simulator::Simulator(const QVector<DeviceConfig> &devices, const SimulatorOptions &options)
    : d(std::make_unique<Private>(devices, options))
{
    for (const DeviceConfig &config : devices)
        d->units.push_back(std::make_unique<Unit>(Unit{Device(config, options.accessCode, options.lockTimeoutMs),
                                                       FaultInjector(config, quint32(config.id * 31 + config.baud)),
                                                       config.turnaroundMs}));
    // A server's line is set once, here to suit the first device.
    const Device &first = d->units.front()->device;
    d->networkLine = PseudoTerminal::Settings{first.baud(), first.frame() % 2 == 1, 8};
}

Simulator::~Simulator()
{
    stop();
    d->closeClient();
    if (d->wakeFd >= 0)
        ::close(d->wakeFd);
}

bool Simulator::start(QString *error)
{
    if (d->running)
        return true;
    // After a stop the line and the log stay open, so the port keeps its path.
    if (d->wakeFd < 0) {
        if (!checkDeviceSet(d->configs, error) || !d->line.open(error) || !d->log.open(d->options.logPath, error))
            return false;
        QString why;
        if ((d->options.listenRtu &&
             !d->rtuListen.open(d->options.listenRtu->host, d->options.listenRtu->port, &why)) ||
            (d->options.listenMbap &&
             !d->mbapListen.open(d->options.listenMbap->host, d->options.listenMbap->port, &why))) {
            if (error)
                *error = why;
            return false;
        }
        d->wakeFd = eventfd(0, EFD_NONBLOCK);
        if (d->wakeFd < 0) {
            if (error)
                *error = "cannot create the simulator's wake-up descriptor";
            return false;
        }
        d->clock.start();
    } else {
        // Nothing said to a stopped device is heard, and nothing it was about to say is sent.
        d->line.readAvailable();
        d->assembler = FrameAssembler();
        d->outgoing.clear();
        d->closeClient();
    }
    d->running = true;
    d->worker = std::thread([this] { d->run(); });
    return true;
}

void Simulator::stop()
{
    if (!d->running)
        return;
    d->running = false;
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t n = ::write(d->wakeFd, &one, sizeof one);
    d->worker.join();
}

QString Simulator::portPath() const
{
    return d->line.serialPath();
}

QString Simulator::rtuAddress() const
{
    return d->rtuListen.address();
}

QString Simulator::mbapAddress() const
{
    return d->mbapListen.address();
}

Unit *Simulator::Private::unitAt(int id)
{
    for (const auto &unit : units)
        if (unit->device.id() == id)
            return unit.get();
    return nullptr;
}

std::optional<quint16> Simulator::registerWord(int id, int address) const
{
    const auto words = registerWords(id, address, 1);
    return words ? std::optional<quint16>(words->first()) : std::nullopt;
}

std::optional<QVector<quint16>> Simulator::registerWords(int id, int address, int count) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    const Unit *unit = d->unitAt(id);
    if (!unit || count < 1 || !RegisterMap::covers(address, count))
        return std::nullopt;
    return unit->device.registers().block(address, count);
}

std::optional<bool> Simulator::isUnlocked(int id) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    const Unit *unit = d->unitAt(id);
    return unit ? std::optional<bool>(unit->device.isUnlocked(d->nowUs() / 1000)) : std::nullopt;
}

std::optional<bool> Simulator::inAnalogCalibration(int id) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    const Unit *unit = d->unitAt(id);
    return unit ? std::optional<bool>(unit->device.inAnalogCalibration()) : std::nullopt;
}

std::optional<QPair<int, int>> Simulator::lineSettings(int id) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    const Unit *unit = d->unitAt(id);
    return unit ? std::optional<QPair<int, int>>({unit->device.baud(), unit->device.frame()}) : std::nullopt;
}

bool Simulator::setWord(int id, int address, quint16 value)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    Unit *unit = d->unitAt(id);
    if (!unit || !RegisterMap::covers(address, 1))
        return false;
    unit->device.setWord(address, value);
    return true;
}

bool Simulator::setFault(int id, Fault fault, int every)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    Unit *unit = d->unitAt(id);
    if (!unit)
        return false;
    unit->faults.setFault(fault, every);
    return true;
}

qint64 Simulator::Private::transmissionUs(int bytes, int bitsPerCharacter, int baud) const
{
    if (!options.lineDelay || baud <= 0)
        return 0;
    return qint64(bytes) * bitsPerCharacter * 1000000 / baud;
}

void Simulator::Private::serve(const QByteArray &frame, qint64 arrivalUs, const PseudoTerminal::Settings &settings,
                               Sink sink)
{
    const int baud = settings.baud;
    log.write(arrivalUs, FrameLog::Direction::Rx, baud, frame);
    if (frame.size() < 4 || !Frame::hasValidCrc(frame))
        return;
    const int id = quint8(frame.at(0));
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto &unit : units) {
        if (!unit->device.answersAt(id, baud))
            continue;
        // A device that needs rest after a reply does not hear a request that comes too soon.
        if (unit->lastReplyUs >= 0 && arrivalUs - unit->lastReplyUs < 1000LL * options.restMs)
            continue;
        if (!unit->device.awake(arrivalUs / 1000))
            continue;
        // The request goes with the master's stop bits, and with the parity the device expects
        // (the line cannot show the master's); the reply with the device's own frame.
        const int requestBits = Device::characterBits(unit->device.usesParity(), settings.twoStopBits);
        const QByteArray reply = unit->device.reply(frame, arrivalUs / 1000);
        const FaultInjector::Pieces shaped =
            unit->faults.shape(frame, reply, {options.slowReplyMs, options.splitGapMs});
        const int turnaroundMs = unit->turnaroundMs.value_or(options.turnaroundMs);
        qint64 due =
            arrivalUs + transmissionUs(frame.size(), requestBits, baud) + 1000LL * (turnaroundMs + shaped.delayMs);
        const int replyBits = unit->device.bitsPerCharacter();
        for (int i = 0; i < shaped.pieces.size(); ++i) {
            if (i > 0)
                due += 1000LL * shaped.gapMs;
            due += transmissionUs(shaped.pieces[i].size(), replyBits, baud);
            outgoing.emplace(due, Outgoing{baud, shaped.pieces[i], sink, transactions});
            unit->lastReplyUs = due;
        }
    }
}

void Simulator::Private::sendDue(qint64 now)
{
    while (!outgoing.empty() && outgoing.begin()->first <= now) {
        const Outgoing out = outgoing.begin()->second;
        outgoing.erase(outgoing.begin());
        if (out.sink == Sink::Line)
            line.write(out.bytes);
        else if (out.sink == Sink::Rtu)
            sendToClient(out.bytes);
        else if (gatewayRequest && gatewayRequest->transaction == out.transaction)
            gatewayRequest->reply += out.bytes;
        log.write(nowUs(), FrameLog::Direction::Tx, out.baud, out.bytes);
    }
}

qint64 Simulator::Private::flood(qint64 now)
{
    const qint64 from = 1000LL * options.floodFromMs;
    if (options.floodBaud <= 0 || (options.floodMs > 0 && now >= from + 1000LL * options.floodMs))
        return idleWaitUs;
    if (now < from)
        return std::min(from - now, idleWaitUs);
    const qint64 due = (now - from) * options.floodBaud / 10 / 1000000 - floodBytes;
    if (due <= 0)
        return floodTickUs;
    // The line runs at its rate whether or not anyone reads it: bytes a full terminal does not
    // take are gone.
    floodBytes += due;
    QByteArray bytes(int(std::min<qint64>(due, 4096)), Qt::Uninitialized);
    for (char &c : bytes)
        c = char(floodRandom.bounded(256));
    line.write(bytes);
    return floodTickUs;
}

qint64 Simulator::Private::silenceUs(int baud)
{
    return std::max<qint64>(minimumSilenceUs, CharacterTime::silenceMicroseconds(baud));
}

void Simulator::Private::sendToClient(const QByteArray &bytes)
{
    if (client >= 0 && ::send(client, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) < 0 && errno != EAGAIN)
        closeClient();
}

void Simulator::Private::closeClient()
{
    if (client < 0)
        return;
    ::close(client);
    client = -1;
    clientAssembler = FrameAssembler();
    mbapInput.clear();
    gatewayRequest.reset();
    for (auto it = outgoing.begin(); it != outgoing.end();)
        it = it->second.sink == Sink::Line ? std::next(it) : outgoing.erase(it);
}

void Simulator::Private::acceptClient(ListenSocket &socket, Sink sink)
{
    client = socket.accept();
    clientSink = sink;
}

void Simulator::Private::readClient(qint64 now)
{
    char buffer[4096];
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        closeClient();
        return;
    }
    if (n < 0)
        return;
    const QByteArray bytes(buffer, int(n));
    if (clientSink == Sink::Mbap) {
        mbapInput += bytes;
        return;
    }
    if (const auto rest = clientAssembler.takeAfterSilence(now, silenceUs(networkLine.baud)))
        serve(*rest, clientAssembler.lastByteUs(), networkLine, Sink::Rtu);
    clientAssembler.feed(bytes, now);
    while (const auto frame = clientAssembler.takeComplete())
        serve(*frame, now, networkLine, Sink::Rtu);
}

// As a gateway does: one request at a time on its line, the reply passed back once it is whole
// and right, "target failed to respond" when none came in time.
void Simulator::Private::serveGateway(qint64 now)
{
    while (client >= 0 && clientSink == Sink::Mbap) {
        if (gatewayRequest) {
            const Frame::ReplyState state = Frame::judgeReply(gatewayRequest->rtu, gatewayRequest->reply);
            QByteArray pdu;
            if (state == Frame::ReplyState::Valid || state == Frame::ReplyState::Exception)
                pdu = Mbap::pduOf(gatewayRequest->reply);
            else if (now >= gatewayRequest->deadlineUs) {
                pdu.append(char(quint8(gatewayRequest->adu.pdu.at(0)) | Frame::exceptionBit));
                pdu.append(char(Frame::gatewayTargetFailed));
            } else
                return;
            const QByteArray adu = Mbap::encode(gatewayRequest->adu.transaction, gatewayRequest->adu.unit, pdu);
            gatewayRequest.reset();
            sendToClient(adu);
            continue;
        }
        Mbap::Adu adu;
        const Mbap::Cut cut = Mbap::take(mbapInput, adu);
        if (cut == Mbap::Cut::Malformed)
            closeClient();
        if (cut != Mbap::Cut::Complete)
            return;
        // A frame of another protocol is no Modbus request: a gateway drops it.
        if (adu.protocol != Mbap::protocol)
            continue;
        const QByteArray rtu = Mbap::toRtu(adu.unit, adu.pdu);
        gatewayRequest = GatewayRequest{adu, rtu, {}, now + 1000LL * options.gatewayTimeoutMs, ++transactions};
        serve(rtu, now, networkLine, Sink::Mbap);
    }
}

void Simulator::Private::run()
{
    while (running) {
        qint64 now = nowUs();
        sendDue(now);
        serveGateway(now);
        const PseudoTerminal::Settings lineSettings = line.settings();
        const qint64 lineSilenceUs = silenceUs(lineSettings.baud);
        const qint64 clientSilenceUs = silenceUs(networkLine.baud);
        if (const auto rest = assembler.takeAfterSilence(now, lineSilenceUs))
            serve(*rest, assembler.lastByteUs(), lineSettings, Sink::Line);
        if (const auto rest = clientAssembler.takeAfterSilence(now, clientSilenceUs))
            serve(*rest, clientAssembler.lastByteUs(), networkLine, Sink::Rtu);

        qint64 waitUs = flood(now);
        if (!outgoing.empty())
            waitUs = std::min(waitUs, outgoing.begin()->first - now);
        if (assembler.hasPending())
            waitUs = std::min(waitUs, assembler.lastByteUs() + lineSilenceUs - now);
        if (clientAssembler.hasPending())
            waitUs = std::min(waitUs, clientAssembler.lastByteUs() + clientSilenceUs - now);
        if (gatewayRequest)
            waitUs = std::min(waitUs, gatewayRequest->deadlineUs - now);
        waitUs = std::max<qint64>(waitUs, 0);
        pollfd fds[4] = {{line.masterDescriptor(), POLLIN, 0}, {wakeFd, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
        if (client >= 0)
            fds[2].fd = client;
        else {
            fds[2].fd = rtuListen.descriptor();
            fds[3].fd = mbapListen.descriptor();
        }
        const timespec timeout{time_t(waitUs / 1000000), long(waitUs % 1000000) * 1000};
        if (ppoll(fds, 4, &timeout, nullptr) <= 0)
            continue;
        if (fds[1].revents & POLLIN) {
            quint64 wakeups;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd, &wakeups, sizeof wakeups);
        }
        if (fds[0].revents & POLLIN) {
            const QByteArray bytes = line.readAvailable();
            now = nowUs();
            // The settings the master has set by now, these bytes' own.
            const PseudoTerminal::Settings settings = line.settings();
            // A silence before these bytes ends what came before them.
            if (const auto rest = assembler.takeAfterSilence(now, lineSilenceUs))
                serve(*rest, assembler.lastByteUs(), settings, Sink::Line);
            assembler.feed(bytes, now);
            while (const auto frame = assembler.takeComplete())
                serve(*frame, now, settings, Sink::Line);
        }
        if (client >= 0 && fds[2].fd == client && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
            readClient(nowUs());
        else if (client < 0 && (fds[2].revents & POLLIN))
            acceptClient(rtuListen, Sink::Rtu);
        else if (client < 0 && (fds[3].revents & POLLIN))
            acceptClient(mbapListen, Sink::Mbap);
    }
}
