#pragma once

#include "line/hostport.h"

#include <QString>
#include <optional>

// How the user names a line, wherever a port is taken (the Device Scan dialog, ruvi --port,
// ruvi-cli --port, profiles, the remembered connection):
//   /dev/ttyUSB0              a serial port (any text without "://")
//   tcp://HOST:PORT           Modbus RTU over a TCP connection (a serial device server's raw mode)
//   rfc2217://HOST:PORT       the same over telnet, with the remote port set (RFC 2217)
//   modbus-tcp://HOST[:PORT]  a Modbus TCP gateway, port 502 unless given
struct LineName
{
    enum class Kind { Serial, RtuOverTcp, Rfc2217, ModbusTcp };

    Kind kind = Kind::Serial;
    QString path;     // Serial: the port as the host names it
    HostPort address; // the others: host and port (always set once parsed)

    // The line text names, or nothing with a message that quotes it and shows the accepted forms.
    static std::optional<LineName> parse(const QString &text, QString *error);
    // The accepted forms, for messages and help texts.
    static QString forms();

    bool isNetwork() const { return kind != Kind::Serial; }
    // The line settings are the server's and cannot be set from here.
    bool hasFixedLine() const { return kind == Kind::RtuOverTcp || kind == Kind::ModbusTcp; }
    // As parse() takes it back.
    QString text() const;
    // What every name of this line has alike, to tell two names of one line from two lines: a
    // serial port's device node as its path resolves (a /dev/serial/by-id link, a symlink or a
    // path with .. lead to the node they name), a network line's text with its host in lower
    // case and an address written as the address reads.
    QString key() const;
    // The key of the line text names, or text itself when it names none.
    static QString keyOf(const QString &text);
    // Whether the two texts name one line.
    static bool sameLine(const QString &one, const QString &other);
};
