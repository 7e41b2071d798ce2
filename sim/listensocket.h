#pragma once

#include <QString>

// A listening TCP socket for the simulator's network side, non-blocking, for its poll loop.
class ListenSocket
{
public:
    ListenSocket() = default;
    ~ListenSocket();
    ListenSocket(const ListenSocket &) = delete;
    ListenSocket &operator=(const ListenSocket &) = delete;

    // Listens on host (a name or an address) at port, 0 for any free port; false with why in error.
    bool open(const QString &host, int port, QString *error);
    int descriptor() const { return fd; }
    // HOST:PORT as bound, the port chosen when 0 was asked for; an IPv6 host in brackets.
    QString address() const { return bound; }
    // The next client, non-blocking; -1 when none is waiting.
    int accept();

private:
    int fd = -1;
    QString bound;
};
