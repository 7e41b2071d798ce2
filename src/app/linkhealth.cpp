#include "linkhealth.h"

#include "line/linename.h"
#include "line/linesettings.h"
#include "model/constant.h"

#include <QStringList>
#include <utility>

namespace {

// "N81", "E82", ...
QString frameName(int dataFrameIndex)
{
    const QSerialPort::Parity parity = LineSettings::parityOf(dataFrameIndex);
    const char letter = parity == QSerialPort::EvenParity ? 'E' : parity == QSerialPort::OddParity ? 'O' : 'N';
    return QString("%1%2").arg(letter).arg(LineSettings::stopBitsOf(dataFrameIndex) == QSerialPort::TwoStop ? 82 : 81);
}

} // namespace

LinkHealth::LinkHealth(const LineTap &tap, QObject *parent) : QObject(parent), tap(tap)
{
    staleTimer.setSingleShot(true);
    staleTimer.setInterval(staleAfterMs);
    connect(&staleTimer, &QTimer::timeout, this, [this] { setStale(true); });
}

void LinkHealth::begin(const ConnectInfo &connection)
{
    info = connection;
    lineKey = LineName::keyOf(info.portName);
    lastPortName.clear();
    count = Counters();
    firstSequence = tap.lastSequence();
    lastSequence = std::numeric_limits<quint64>::max();
    shown = false;
    lost = false;
    setStale(false);
    emit summaryChanged(QString());
    if (!endMessage.isEmpty())
        emit withdrawn(std::exchange(endMessage, QString()));
}

void LinkHealth::end()
{
    lastSequence = tap.lastSequence();
    staleTimer.stop();
    setStale(false);
    if (std::exchange(shown, false)) {
        emit summaryChanged(QString());
        endMessage = tr("Disconnected from device %1 on %2").arg(info.id).arg(info.portName);
        emit message(endMessage);
    }
}

void LinkHealth::follow(const ConnectInfo &connection)
{
    info = connection;
    lineKey = LineName::keyOf(info.portName);
    lastPortName.clear();
    showSummary();
}

QString LinkHealth::lineName(const ConnectInfo &info)
{
    return QString("%1 %2").arg(Constant::baudRate.value(info.baudRateIndex)).arg(frameName(info.dataFrameIndex));
}

void LinkHealth::take(const QVector<LineTap::Exchange> &batch)
{
    bool changed = false;
    for (const LineTap::Exchange &e : batch) {
        if (e.sequence <= firstSequence || e.sequence > lastSequence || !isOurs(e))
            continue;
        changed = true;
        count.add(e.verdict, e.roundTripUs);
    }
    if (changed)
        showSummary();
}

bool LinkHealth::isOurs(const LineTap::Exchange &exchange)
{
    // The line's own name: the one its port was opened by, which may be another of its names.
    if (lastPortName.isNull() || exchange.portName != lastPortName) {
        lastPortName = exchange.portName;
        lastPortOurs = LineName::keyOf(exchange.portName) == lineKey;
    }
    const QByteArray request = exchange.rtuRequest();
    return lastPortOurs && (request.isEmpty() || quint8(request.at(0)) == info.id);
}

void LinkHealth::reading()
{
    lastGood = QDateTime::currentDateTime();
    if (polling)
        staleTimer.start();
    setStale(false);
}

void LinkHealth::pollingStarted()
{
    polling = true;
    if (!lastGood.isValid() || !shown)
        lastGood = QDateTime::currentDateTime();
    shown = true;
    staleTimer.start();
    showSummary();
}

void LinkHealth::pollingStopped()
{
    polling = false;
    staleTimer.stop();
}

void LinkHealth::portLost(const QString &reason)
{
    lost = true;
    emit message(tr("Port %1 lost: %2 Waiting for it to come back...").arg(info.portName, reason));
    showSummary();
}

void LinkHealth::portBack()
{
    lost = false;
    emit message(tr("Port %1 is back; polling again").arg(info.portName));
    showSummary();
}

QString LinkHealth::summary() const
{
    if (!shown)
        return QString();
    const QString roundTrip =
        count.lastRoundTripUs < 0 ? QString("-") : QString::number(count.lastRoundTripUs / 1000.0, 'f', 1) + " ms";
    QStringList connection{info.portName};
    QString error;
    const auto name = LineName::parse(info.portName, &error);
    // A network line's connection comes and goes apart from the device; a server's own line
    // settings are not this program's to name.
    if (name && name->isNetwork())
        connection << (lost ? tr("connection lost") : tr("connected"));
    QStringList parts{connection.join(' '), tr("ID %1").arg(info.id),
                      name && name->hasFixedLine() ? tr("server's line") : lineName(info),
                      tr("%1 req: %2 ok, %3 none, %4 bad, %5 exc")
                          .arg(count.requests)
                          .arg(count.valid)
                          .arg(count.noReply)
                          .arg(count.badFrames)
                          .arg(count.exceptions)};
    if (count.noise > 0)
        parts << tr("%1 noise").arg(count.noise);
    return (parts << roundTrip).join(QString::fromUtf8(" · "));
}

void LinkHealth::showSummary()
{
    if (shown)
        emit summaryChanged(summary());
}

void LinkHealth::setStale(bool value)
{
    if (value == stale)
        return;
    stale = value;
    emit staleChanged(stale);
    if (stale) {
        staleMessage = tr("No reply from device %1 since %2").arg(info.id).arg(lastGood.toString("HH:mm:ss"));
        // The port's loss says more than the silence that follows from it.
        if (!lost)
            emit message(staleMessage);
    } else if (!staleMessage.isEmpty()) {
        emit withdrawn(std::exchange(staleMessage, QString()));
    }
}
