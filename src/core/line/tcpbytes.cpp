#include "line/tcpbytes.h"

#include "line/linesettings.h"
#include "model/constant.h"

#include <QCoreApplication>

namespace {

QString reasonOf(QAbstractSocket::SocketError error, const QString &text)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QCoreApplication::translate("PortError", "connection refused");
    case QAbstractSocket::HostNotFoundError:
        return QCoreApplication::translate("PortError", "host name not found");
    case QAbstractSocket::NetworkError:
        return QCoreApplication::translate("PortError", "network unreachable (%1)").arg(text);
    case QAbstractSocket::SocketTimeoutError:
        return QCoreApplication::translate("PortError", "timed out");
    case QAbstractSocket::RemoteHostClosedError:
        return QCoreApplication::translate("PortError", "closed by the server");
    default:
        return text;
    }
}

} // namespace

bool TcpBytes::open(const LineName &name, const ConnectInfo &info, int timeoutMs, QString *error)
{
    close();
    lineName = name.text();
    settings = info;
    socket.connectToHost(name.address.host, quint16(name.address.port.value_or(0)));
    if (!socket.waitForConnected(timeoutMs)) {
        const bool timedOut = socket.error() == QAbstractSocket::SocketTimeoutError ||
                              socket.state() != QAbstractSocket::UnconnectedState;
        *error = timedOut ? failure(name, QAbstractSocket::SocketTimeoutError) : failure(name, socket.error());
        socket.abort();
        return false;
    }
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return true;
}

QString TcpBytes::failure(const LineName &name, QAbstractSocket::SocketError error) const
{
    return QCoreApplication::translate("PortError", "host %1 port %2: %3.")
        .arg(name.address.host)
        .arg(*name.address.port)
        .arg(reasonOf(error, socket.errorString()));
}

void TcpBytes::close()
{
    socket.abort();
}

bool TcpBytes::waitForWritten(int ms)
{
    return socket.bytesToWrite() == 0 || socket.waitForBytesWritten(ms);
}

int TcpBytes::baudRate() const
{
    return Constant::baudRate.value(settings.baudRateIndex);
}

QSerialPort::Parity TcpBytes::parity() const
{
    return LineSettings::parityOf(settings.dataFrameIndex);
}

QSerialPort::StopBits TcpBytes::stopBits() const
{
    return LineSettings::stopBitsOf(settings.dataFrameIndex);
}
