#include "listensocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

ListenSocket::~ListenSocket()
{
    if (fd >= 0)
        ::close(fd);
}

bool ListenSocket::open(const QString &host, int port, QString *error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    const QByteArray service = QByteArray::number(port);
    const int status = getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found);
    if (status != 0) {
        *error = QString("cannot listen on %1: %2").arg(host, QString::fromLocal8Bit(gai_strerror(status)));
        return false;
    }
    QString why;
    for (addrinfo *at = found; at && fd < 0; at = at->ai_next) {
        fd = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0)
            continue;
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, at->ai_addr, at->ai_addrlen) != 0 || ::listen(fd, 8) != 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) {
        *error = QString("cannot listen on %1 port %2: %3").arg(host).arg(port).arg(why);
        return false;
    }
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length);
    char text[INET6_ADDRSTRLEN] = {};
    int boundPort = 0;
    if (local.ss_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&local);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        boundPort = ntohs(v6->sin6_port);
        bound = QString("[%1]:%2").arg(text).arg(boundPort);
    } else {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(&local);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        boundPort = ntohs(v4->sin_port);
        bound = QString("%1:%2").arg(text).arg(boundPort);
    }
    return true;
}

int ListenSocket::accept()
{
    if (fd < 0)
        return -1;
    const int client = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client >= 0) {
        // Replies go out as they are due, not gathered by Nagle's algorithm.
        const int yes = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    }
    return client;
}
