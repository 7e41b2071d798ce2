#include "line/linename.h"

#include "line/mbap.h"
#include "line/porterror.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

namespace {

struct Scheme
{
    const char *prefix;
    LineName::Kind kind;
    bool needsPort;
};

constexpr Scheme schemes[] = {
    {"tcp://", LineName::Kind::RtuOverTcp, true},
    {"rfc2217://", LineName::Kind::Rfc2217, true},
    {"modbus-tcp://", LineName::Kind::ModbusTcp, false},
};

} // namespace

QString LineName::forms()
{
    return "a serial port such as /dev/ttyUSB0, tcp://HOST:PORT, rfc2217://HOST:PORT or "
           "modbus-tcp://HOST[:PORT]; an IPv6 host in brackets, [::1]";
}

std::optional<LineName> LineName::parse(const QString &text, QString *error)
{
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = QString("\"%1\" %2: use %3").arg(text, why, forms());
        return std::nullopt;
    };
    if (text.isEmpty())
        return refuse("names no line");
    LineName name;
    if (!text.contains("://")) {
        name.path = text;
        return name;
    }
    for (const Scheme &scheme : schemes) {
        if (!text.startsWith(scheme.prefix))
            continue;
        QString why;
        const auto address = HostPort::parse(text.mid(int(qstrlen(scheme.prefix))), &why);
        if (!address)
            return refuse(why);
        if (!address->port && scheme.needsPort)
            return refuse("has no port");
        name.kind = scheme.kind;
        name.address = *address;
        if (!name.address.port)
            name.address.port = Mbap::defaultPort;
        return name;
    }
    return refuse("has an unknown kind of line before ://");
}

QString LineName::text() const
{
    for (const Scheme &scheme : schemes)
        if (scheme.kind == kind)
            return scheme.prefix + address.text();
    return path;
}

QString LineName::key() const
{
    if (!isNetwork()) {
        const QFileInfo node(PortError::location(path));
        // A node that is not there (yet) keeps the path it would have.
        const QString resolved = node.canonicalFilePath();
        return resolved.isEmpty() ? QDir::cleanPath(node.absoluteFilePath()) : resolved;
    }
    LineName same = *this;
    const QHostAddress ip(address.host);
    same.address.host = ip.isNull() ? address.host.toLower() : ip.toString();
    return same.text();
}

QString LineName::keyOf(const QString &text)
{
    const auto name = parse(text, nullptr);
    return name ? name->key() : text;
}

bool LineName::sameLine(const QString &one, const QString &other)
{
    return one == other || keyOf(one) == keyOf(other);
}
