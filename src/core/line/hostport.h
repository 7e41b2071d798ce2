#pragma once

#include <QString>
#include <optional>

// HOST[:PORT] as a user writes a network address: a host name, an IPv4 address, or an IPv6
// address in brackets ([::1]:502). One reader for every such address the programs take.
struct HostPort
{
    QString host; // without the brackets of an IPv6 address
    std::optional<int> port;

    // The address in text, or nothing with why it is none ("has no host") in why.
    static std::optional<HostPort> parse(const QString &text, QString *why);
    // host:port, an IPv6 host in brackets; the host alone without a port.
    QString text() const;
};
