#include "line/hostport.h"

#include "model/numbertext.h"

#include <QHostAddress>

namespace {

std::optional<HostPort> refuse(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return std::nullopt;
}

bool isHostName(const QString &host)
{
    for (const QChar c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '.' && c != '-' && c != '_')
            return false;
    return !host.startsWith('-') && !host.startsWith('.');
}

} // namespace

std::optional<HostPort> HostPort::parse(const QString &text, QString *why)
{
    HostPort address;
    QString portText;
    bool hasPort = false;
    if (text.startsWith('[')) {
        const int close = text.indexOf(']');
        if (close < 0)
            return refuse(why, "has no closing ]");
        address.host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(':'))
            return refuse(why, "has something after ] that is not :PORT");
        if (QHostAddress(address.host).protocol() != QAbstractSocket::IPv6Protocol)
            return refuse(why, QString("has \"%1\" in brackets, not an IPv6 address").arg(address.host));
        hasPort = !rest.isEmpty();
        portText = rest.mid(1);
    } else {
        if (text.count(':') > 1)
            return refuse(why, "has several colons: put an IPv6 address in brackets");
        const int colon = text.indexOf(':');
        address.host = text.left(colon);
        hasPort = colon >= 0;
        portText = text.mid(colon + 1);
        if (!address.host.isEmpty() && !isHostName(address.host))
            return refuse(why, QString("has \"%1\", not a host name or address").arg(address.host));
    }
    if (address.host.isEmpty())
        return refuse(why, "has no host");
    if (hasPort) {
        const auto port = NumberText::digits(portText, 10, 65535);
        if (!port || *port < 1)
            return refuse(why, QString("has port \"%1\", not 1 to 65535").arg(portText));
        address.port = int(*port);
    }
    return address;
}

QString HostPort::text() const
{
    const QString name = host.contains(':') ? "[" + host + "]" : host;
    return port ? QString("%1:%2").arg(name).arg(*port) : name;
}
